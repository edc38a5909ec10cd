#include "app/Application.h"

#include "BuildConfig.h"
#include "app/FrmMain.h"
#include "app/Pictures.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int RunMarvento(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvento"));
    QApplication::setApplicationDisplayName(QStringLiteral("Marvento"));
    QApplication::setApplicationVersion(QStringLiteral(MARVENTO_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(MARVENTO_APP_ID));
    QApplication::setWindowIcon(Pictures::applicationIcon());
    Look::installApplicationLook();

    // The program speaks German whatever the system's language: standard buttons read "Ja", "Nein", "Abbrechen".
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    TFrmMain window;
    window.show();
    return QApplication::exec();
}
