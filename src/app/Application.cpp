#include "app/Application.h"

#include "BuildConfig.h"
#include "app/FrmMain.h"
#include "app/Pictures.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cstdio>

TStartupArguments ParseStartupArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Marvento – Gebühren- und Gewinnrechner für eBay-Verkäufer"));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Version an."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("DATEI.mvs"),
                                 QStringLiteral("Gespeicherte Einstellungen, die nach dem Start geladen werden."),
                                 QStringLiteral("[DATEI.mvs]"));

    TStartupArguments result;
    const QString hint = QStringLiteral("\nMit --help erhalten Sie eine Übersicht der Optionen.\n");
    if (!parser.parse(arguments)) {
        result.ExitCode = 2;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Named as typed: "-hv" and "--hv" both reach the parser as the long option "hv".
            const QString name = unknown.constFirst();
            QString typed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            for (const QString &argument : arguments.mid(1)) {
                const QString option = argument.section(u'=', 0, 0);
                if (option == u'-' + name || option == QStringLiteral("--") + name) {
                    typed = option;
                    break;
                }
            }
            result.Message = QStringLiteral("Marvento: Unbekannte Option „%1“.").arg(typed) + hint;
        } else {
            result.Message = QStringLiteral("Marvento: %1").arg(parser.errorText()) + hint;
        }
        return result;
    }
    if (parser.isSet(help)) {
        result.ExitCode = 0;
        result.Message = parser.helpText();
        // The usage line names the program as it is called, not the whole path it was started from.
        const QString program = QCoreApplication::instance() ? QCoreApplication::arguments().value(0) : QString();
        if (const qsizetype at = program.isEmpty() ? -1 : result.Message.indexOf(program); at >= 0)
            result.Message.replace(at, program.size(), QFileInfo(program).fileName());
        return result;
    }
    if (parser.isSet(version)) {
        result.ExitCode = 0;
        result.Message = QStringLiteral("Marvento %1\n").arg(GetVersionInfo(QStringLiteral("ProductVersion")));
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.ExitCode = 2;
        result.Message = QStringLiteral("Marvento: Es kann nur eine Einstellungsdatei geöffnet werden.") + hint;
        return result;
    }
    if (!files.isEmpty())
        result.ScenarioFile = QFileInfo(files.constFirst()).absoluteFilePath();
    return result;
}

void ShowMainWindow(TFrmMain &window, const QString &scenarioFile)
{
    window.show();
    if (scenarioFile.isEmpty())
        return;
    // Loaded once the window is on screen, so an error message has the window behind it.
    QMetaObject::invokeMethod(
        &window, [&window, scenarioFile] { window.OpenSettingsFile(scenarioFile); }, Qt::QueuedConnection);
}

namespace {

// The program speaks German whatever the system's language: standard buttons read "Ja", "Nein", "Abbrechen",
// the command line's help "Aufruf:" and "Optionen:".
void installGermanQtTexts()
{
    auto *qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

} // namespace

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Marvento"));
    QApplication::setApplicationVersion(QStringLiteral(MARVENTO_PRODUCT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(MARVENTO_APP_ID));
    QApplication::setWindowIcon(Pictures::applicationIcon());
    Look::installApplicationLook();

    installGermanQtTexts();
}

int RunMarvento(int argc, char **argv)
{
    // --help, --version and a mistyped option are answered without a window system, so they work on a terminal
    // without a display: a command line with options is read by a console application first.
    const bool hasOptions = std::any_of(argv + 1, argv + argc,
                                        [](const char *argument) { return argument[0] == '-' && argument[1] != '\0'; });
    if (hasOptions) {
        QCoreApplication console(argc, argv);
        installGermanQtTexts();
        const TStartupArguments arguments = ParseStartupArguments(QCoreApplication::arguments());
        if (arguments.ExitCode) {
            std::fputs(arguments.Message.toLocal8Bit().constData(), *arguments.ExitCode == 0 ? stdout : stderr);
            return *arguments.ExitCode;
        }
    }

    QApplication app(argc, argv);
    ConfigureApplication();
    const TStartupArguments arguments = ParseStartupArguments(QApplication::arguments());
    if (arguments.ExitCode) {
        std::fputs(arguments.Message.toLocal8Bit().constData(), *arguments.ExitCode == 0 ? stdout : stderr);
        return *arguments.ExitCode;
    }

    // A second start with a file opens a second window; each one writes the main settings file when it closes.
    TFrmMain window;
    ShowMainWindow(window, arguments.ScenarioFile);
    return QApplication::exec();
}
