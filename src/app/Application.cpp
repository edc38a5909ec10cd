#include "app/Application.h"

#include "BuildConfig.h"
#include "app/FrmMain.h"
#include "app/Pictures.h"
#include "platform/Look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Marvento"));
    QApplication::setApplicationVersion(QStringLiteral(MARVENTO_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(MARVENTO_APP_ID));
    QApplication::setWindowIcon(Pictures::applicationIcon());
    Look::installApplicationLook();

    // The program speaks German whatever the system's language: standard buttons read "Ja", "Nein", "Abbrechen".
    auto *qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

int RunMarvento(int argc, char **argv)
{
    QApplication app(argc, argv);
    ConfigureApplication();
    TFrmMain window;
    window.show();
    return QApplication::exec();
}
