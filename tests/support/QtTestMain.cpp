#include "update/velUpdateCheck.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Test entry for every program that needs Qt: one QApplication, a German default locale and an isolated
// settings folder, so no test ever touches the real user's files.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvento"));
    QApplication::setOrganizationName(QStringLiteral("Marvento"));
    // The update check's network module lies beside the program in the build folder, not beside the tests.
    TvelUpdateCheck::SetFetchModuleFolder(QStringLiteral(MARVENTO_FETCH_MODULE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
