/*
 * Checks MinimizeName against tables of shortening stages. For every path, a room exactly as wide
 * as a stage must return that stage, one pixel less must give the next stage, ample room must give
 * the full path and zero room the last stage. Widths are measured with the application font's
 * metrics, the same ones passed to MinimizeName, so the checks do not depend on which font the
 * platform picks.
 */
#include "controls/PathMinimizer.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ShorteningCase
{
    const char *name;
    // This is the separator MinimizeName splits on; the drive-with-forward-slashes case shows it
    // need not be the platform's.
    QChar separator;
    // The full path first, then each shorter form the path takes as the room shrinks.
    std::vector<QString> stages;
};

class PathMinimizerTest : public ::testing::Test
{
protected:
    QFontMetrics m_fm{QApplication::font()};

    int width(const QString &text) const { return m_fm.horizontalAdvance(text); }
};

TEST_F(PathMinimizerTest, ShortensStageByStageAsTheRoomShrinks)
{
    // Folders end with a separator and shrink to an empty string, while files keep their name to
    // the end. A drive prefix or the POSIX root stays in front of "..." until the prefix itself
    // must go.
    const std::vector<ShorteningCase> cases = {
        {"program folder on a drive",
         u'\\',
         {QStringLiteral(u"C:\\Program Files (x86)\\Marvento\\"), QStringLiteral(u"C:\\...\\Marvento\\"),
          QStringLiteral(u"C:\\...\\"), QStringLiteral(u"...\\"), QString()}},
        {"settings file on a drive keeps its name",
         u'\\',
         {QStringLiteral(u"C:\\Users\\Anna\\AppData\\Roaming\\Marvento\\Marvento.ini"),
          QStringLiteral(u"C:\\...\\Anna\\AppData\\Roaming\\Marvento\\Marvento.ini"),
          QStringLiteral(u"C:\\...\\AppData\\Roaming\\Marvento\\Marvento.ini"),
          QStringLiteral(u"C:\\...\\Roaming\\Marvento\\Marvento.ini"),
          QStringLiteral(u"C:\\...\\Marvento\\Marvento.ini"), QStringLiteral(u"C:\\...\\Marvento.ini"),
          QStringLiteral(u"...\\Marvento.ini"), QStringLiteral(u"Marvento.ini")}},
        {"relative folder",
         u'\\',
         {QStringLiteral(u"Marvento\\Daten\\"), QStringLiteral(u"...\\Daten\\"), QStringLiteral(u"...\\"), QString()}},
        // Without a drive the root separator stays in front of "..." until only "..." is left.
        {"POSIX program folder",
         u'/',
         {QStringLiteral("/usr/lib/marvento/"), QStringLiteral("/.../lib/marvento/"), QStringLiteral("/.../marvento/"),
          QStringLiteral("/.../"), QStringLiteral(".../"), QString()}},
        {"POSIX settings file below a hidden folder",
         u'/',
         {QStringLiteral("/home/anna/.config/Marvento/Marvento.ini"),
          QStringLiteral("/.../anna/.config/Marvento/Marvento.ini"),
          QStringLiteral("/.../.config/Marvento/Marvento.ini"), QStringLiteral("/.../Marvento/Marvento.ini"),
          QStringLiteral("/.../Marvento.ini"), QStringLiteral(".../Marvento.ini"), QStringLiteral("Marvento.ini")}},
        {"drive with forward slashes",
         u'/',
         {QStringLiteral("C:/Tools/Marvento/"), QStringLiteral("C:/.../Marvento/"), QStringLiteral("C:/.../"),
          QStringLiteral(".../"), QString()}},
    };

    for (const ShorteningCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString &full = c.stages.front();
        // 100 pixels of slack leaves the path whole.
        EXPECT_EQ(MinimizeName(full, m_fm, width(full) + 100, c.separator), full) << "room to spare";
        for (std::size_t i = 0; i + 1 < c.stages.size(); ++i) {
            const QString &stage = c.stages[i];
            // A path exactly as wide as the room still fits.
            EXPECT_EQ(MinimizeName(full, m_fm, width(stage), c.separator), stage) << "exactly wide enough";
            EXPECT_EQ(MinimizeName(full, m_fm, width(stage) - 1, c.separator), c.stages[i + 1])
                << "one pixel short of " << stage.toStdString();
        }
        // Zero room gives the last stage: an empty string for a folder, or the bare name for a
        // file.
        EXPECT_EQ(MinimizeName(full, m_fm, 0, c.separator), c.stages.back()) << "no room at all";
    }
}

TEST_F(PathMinimizerTest, SeparatorDefaultsToThePlatformOne)
{
    const QString path = QStringLiteral("%1usr%1lib%1marvento%1").arg(QDir::separator());
    // The room fits the root, "..." and the last folder, which is narrower than the full path. The
    // default call must therefore shorten the path and must match the call with the explicit
    // platform separator.
    const int room = width(QStringLiteral("%1...%1marvento%1").arg(QDir::separator()));
    EXPECT_EQ(MinimizeName(path, m_fm, room), MinimizeName(path, m_fm, room, QDir::separator()));
    EXPECT_NE(MinimizeName(path, m_fm, room), path);
}

} // namespace
