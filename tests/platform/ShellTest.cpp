#include "TestSupport.h"

#include "platform/Shell.h"

#include <gtest/gtest.h>

namespace {

// Only web pages and mail addresses are handed to the desktop: an address that came from outside never opens a
// local file, a folder or a program.
TEST(Shell, OpensWebAndMailAddressesOnly)
{
    const std::pair<const char *, bool> cases[] = {
        {"https://www.marvento.de/download/marvento-setup.exe", true},
        {"http://www.marvento.de/", true},
        {"mailto:support@marvento.de?subject=Marvento%201.00", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"/etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://www.marvento.de/marvento.exe", false},
        {"smb://server/share/marvento.exe", false},
        {"http:///etc/passwd", false},
        {"https:", false},
        {"", false},
    };
    for (const auto &[address, opens] : cases) {
        ShellRecorder shell;
        const QUrl url(QString::fromUtf8(address));
        EXPECT_EQ(Shell::openUrl(url), opens) << address;
        EXPECT_EQ(shell.urls().size(), opens ? 1 : 0) << address;
        EXPECT_EQ(Shell::isWebAddress(url), opens && url.scheme() != u"mailto") << address;
    }
}

TEST(Shell, OpensTheProgramsOwnFilesByPath)
{
    ShellRecorder shell;
    Shell::openPath(QStringLiteral("/opt/marvento/Marvento.pdf"));
    ASSERT_EQ(shell.urls().size(), 1);
    EXPECT_EQ(shell.urls().front(), QUrl::fromLocalFile(QStringLiteral("/opt/marvento/Marvento.pdf")));
}

} // namespace
