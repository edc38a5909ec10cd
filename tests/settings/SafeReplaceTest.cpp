/*
 * Tests for replacing whole files: streaming with TSafeReplaceFile (Open, then Write in any number
 * of pieces, then Commit), one-call ReplaceFileContents, ReadFileContents, and TIniDocument Load
 * and Save. Each test gets a fresh temporary folder from the fixture, which removes it again
 * afterwards. The data should reach the file only on success, with no temporary file left behind
 * and the old bytes kept on failure. The POSIX-only tests use RunInChild so that a changed umask,
 * a byte limit or lowered rights never touch the test process. The child's result comes back as a
 * report string, "saved" or the error message.
 */
#include "settings/SafeReplace.h"
#include "settings/IniDocument.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path &path)
{
    // A missing file gives an empty string, because the first read fails with a gcount of zero.
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    char buffer[4096];
    // Loops until a read fails, and still appends the last partial chunk that gcount reports.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    return bytes;
}

void writeBytes(const fs::path &path, const std::string &bytes)
{
    // Binary mode with truncation, so the bytes land exactly as given and replace any older
    // content.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

std::vector<std::string> entriesOf(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so that comparisons do not depend on the order the directory lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

// A settings file of about `size` bytes: the keys, then comment lines as padding.
std::string settingsOfSize(std::size_t size)
{
    // The keys come first and the padding comments follow until the size is reached. The result
    // can be up to one comment line longer than size.
    std::string content = "[FrmMain]\nEdtStart=1\nEdtEnd=2\n";
    for (int line = 0; content.size() < size; ++line)
        content += "; Kommentarzeile " + std::to_string(line) +
                   " mit etwas Text, damit die Datei w\xC3\xA4"
                   "chst\n";
    return content;
}

class SafeReplaceTest : public ::testing::Test
{
protected:
    SafeReplaceTest()
    {
        // A random number plus the test name keeps concurrent runs from sharing a folder.
        // remove_all clears anything left by an earlier run.
        m_folder = fs::temp_directory_path() / ("marvento-settings-" + std::to_string(std::random_device{}()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    ~SafeReplaceTest() override
    {
        // Folders a case made read-only are opened again, so that everything can go.
        std::error_code error;
        // The error_code overloads keep the destructor from throwing when a folder cannot be read.
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(m_folder, error)) {
            if (entry.is_directory(error))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(m_folder, error);
    }

    // Returns a string because the functions under test take their paths as strings.
    std::string pathOf(const std::string &name) const { return (m_folder / name).string(); }
    std::vector<std::string> entries() const { return entriesOf(m_folder); }

    fs::path m_folder;
};

TEST_F(SafeReplaceTest, StreamedDataTakesThePlaceOfTheFileOnlyOnCommit)
{
    const std::string path = pathOf("ergebnis.csv");
    // Runs once with Commit and once without, and before each run the old content is put back.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        writeBytes(path, "alter Inhalt\n");
        {
            TSafeReplaceFile file;
            ASSERT_TRUE(file.Open(path)) << file.Error();
            for (int chunk = 0; chunk < 1000; ++chunk) {
                ASSERT_TRUE(file.Write("Zeile " + std::to_string(chunk) + "\n"));
            }
            // Streamed data stays out of the target until Commit.
            EXPECT_EQ(readBytes(path), "alter Inhalt\n") << "not before the commit";
            if (commit) {
                // Without Commit, leaving the scope drops the written data and the old file
                // remains.
                ASSERT_TRUE(file.Commit()) << file.Error();
                EXPECT_FALSE(file.Commit()) << "once";
            }
        }
        const std::string content = readBytes(path);
        if (commit) {
            EXPECT_EQ(content.size(), 9890u);
            EXPECT_TRUE(content.starts_with("Zeile 0\nZeile 1\n")) << content.substr(0, 20);
        } else {
            EXPECT_EQ(content, "alter Inhalt\n");
        }
        // In both runs nothing but the target remains, so no temporary file is left behind.
        EXPECT_EQ(entries(), std::vector<std::string>{"ergebnis.csv"});
    }
    EXPECT_EQ(ReadFileContents(pathOf("fehlt.csv")), std::nullopt);
    // A folder reads as nullopt, just like a missing file.
    EXPECT_EQ(ReadFileContents(m_folder.string()), std::nullopt) << "a folder";
}

TEST_F(SafeReplaceTest, SymbolicLinksAreWrittenThrough)
{
    writeBytes(m_folder / "ziel.ini", "alt");
    std::error_code error;
    // A relative link, which resolves against the folder it is in.
    fs::create_symlink("ziel.ini", m_folder / "verweis.ini", error);
    // Skipped wherever a link cannot be created.
    if (error)
        GTEST_SKIP() << "no symbolic links here";
    // kette.ini points at a link, so replacing it must follow two links. ins-leere.ini points at a
    // file that does not exist yet.
    fs::create_symlink(m_folder / "verweis.ini", m_folder / "kette.ini");
    fs::create_symlink("neu.ini", m_folder / "ins-leere.ini");

    ASSERT_TRUE(ReplaceFileContents(pathOf("verweis.ini"), "eins"));
    EXPECT_EQ(readBytes(m_folder / "ziel.ini"), "eins");
    ASSERT_TRUE(ReplaceFileContents(pathOf("kette.ini"), "zwei"));
    EXPECT_EQ(readBytes(m_folder / "ziel.ini"), "zwei");
    ASSERT_TRUE(ReplaceFileContents(pathOf("ins-leere.ini"), "drei")) << "a link to a file not yet there";
    EXPECT_EQ(readBytes(m_folder / "neu.ini"), "drei");
    // Each link is still a link afterwards, so only the final target was replaced.
    for (const char *link : {"verweis.ini", "kette.ini", "ins-leere.ini"})
        EXPECT_TRUE(fs::is_symlink(m_folder / link)) << link;
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"ins-leere.ini", "kette.ini", "neu.ini", "verweis.ini", "ziel.ini"}));
}

TEST_F(SafeReplaceTest, OnlyTheLeftoversOfThisFileAreRemoved)
{
    writeBytes(m_folder / "Marvento.ini", "alt");
    // Only the leftover with exactly six characters between the file name and the temporary suffix
    // is removed. Suffix names with seven or five characters, another file's leftover, a backup
    // and a folder stay.
    for (const char *name :
         {"Marvento.ini.Ab3dEf.marvento-tmp", "Marvento.ini.backup", "Andere.ini.Ab3dEf.marvento-tmp",
          "Marvento.ini.Ab3dEf7.marvento-tmp", "Marvento.ini.Ab3dE.marvento-tmp"})
        writeBytes(m_folder / name, "liegt herum");
    fs::create_directory(m_folder / "Marvento.ini.Ordnr.marvento-tmp");
    ASSERT_TRUE(ReplaceFileContents(pathOf("Marvento.ini"), "neu"));
    EXPECT_EQ(readBytes(m_folder / "Marvento.ini"), "neu");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Andere.ini.Ab3dEf.marvento-tmp", "Marvento.ini",
                                        "Marvento.ini.Ab3dE.marvento-tmp", "Marvento.ini.Ab3dEf7.marvento-tmp",
                                        "Marvento.ini.Ordnr.marvento-tmp", "Marvento.ini.backup"}));
}

#ifndef _WIN32

std::string replaceReport(const std::string &path, const std::string &data)
{
    std::string error;
    // "saved" on success, otherwise the text ReplaceFileContents puts into error.
    return ReplaceFileContents(path, data, &error) ? "saved" : error;
}

// Open, the data in chunks of 1000 bytes, commit: "saved" or the first error.
std::string streamReport(const std::string &path, const std::string &data)
{
    TSafeReplaceFile file;
    if (!file.Open(path))
        return file.Error();
    // The data goes in chunks of 1000 bytes, so larger data takes several Write calls.
    for (std::size_t at = 0; at < data.size(); at += 1000) {
        if (!file.Write(std::string_view(data).substr(at, 1000)))
            return file.Error();
    }
    return file.Commit() ? "saved" : file.Error();
}

fs::perms modeOf(const fs::path &path)
{
    return fs::status(path).permissions();
}

TEST_F(SafeReplaceTest, TheReplacementKeepsTheModeAndANewFileGetsTheUsualOne)
{
    const fs::path path = m_folder / "Marvento.ini";
    writeBytes(path, "alt");
    ::chmod(path.c_str(), 0604);
    ASSERT_TRUE(ReplaceFileContents(path.string(), "neu"));
    EXPECT_EQ(modeOf(path), fs::perms(0604));

    // The umask is changed only in the child. A new file gets 0666 minus the umask: 0666 & ~027 =
    // 0640.
    const std::optional<std::string> report = RunInChild([&] {
        ::umask(027);
        return streamReport(pathOf("neu.csv"), "a;b\n") + " " + replaceReport(pathOf("neu.ini"), "[S]\n");
    });
    EXPECT_EQ(report, "saved saved");
    EXPECT_EQ(modeOf(m_folder / "neu.csv"), fs::perms(0640));
    EXPECT_EQ(modeOf(m_folder / "neu.ini"), fs::perms(0640));
}

TEST_F(SafeReplaceTest, RefusedFilesAndMissingFoldersFailWithTheReasonAndChangeNothing)
{
    const fs::path readOnly = m_folder / "schreibgeschuetzt.ini";
    writeBytes(readOnly, "alt");
    ::chmod(readOnly.c_str(), 0444);
    const fs::path plainFile = m_folder / "Datei-\xC3\x84";
    writeBytes(plainFile, "kein Ordner");
    fs::create_directory(m_folder / "ordner.ini");

    struct Case
    {
        const char *name;
        std::string path;
        std::string error;
    };
    // Each message names the refused path, or for a missing or non-folder parent the parent
    // itself, and then gives the cause.
    const Case cases[] = {
        {"read-only file (refused also for the administrator)", readOnly.string(),
         "In " + readOnly.string() + " kann nicht geschrieben werden: Zugriff verweigert"},
        {"a folder in place of the file", pathOf("ordner.ini"),
         "In " + pathOf("ordner.ini") + " kann nicht geschrieben werden: Das ist ein Ordner"},
        {"missing folder", pathOf("fehlt/Marvento.ini"),
         "In " + pathOf("fehlt") + " kann keine Datei angelegt werden: Datei oder Ordner nicht gefunden"},
        {"parent is a file", plainFile.string() + "/Marvento.ini",
         "In " + plainFile.string() + " kann keine Datei angelegt werden: Ein Teil des Pfades ist kein Ordner"},
    };
    const std::vector<std::string> before = entries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both the one-call and the streamed replacement give the same message.
        EXPECT_EQ(replaceReport(c.path, "neu"), c.error);
        EXPECT_EQ(streamReport(c.path, "neu"), c.error);
        TIniDocument document;
        document.Write("S", "A", "1");
        // A failed Save keeps the document marked as modified and creates no entry in the folder.
        EXPECT_FALSE(document.Save(c.path));
        EXPECT_TRUE(document.Modified());
        EXPECT_EQ(entries(), before);
    }
    EXPECT_EQ(readBytes(readOnly), "alt");
    EXPECT_EQ(readBytes(plainFile), "kein Ordner");
}

TEST_F(SafeReplaceTest, AFullDiskKeepsTheOldFileByteForByte)
{
    struct Case
    {
        const char *name;
        std::size_t oldSize;
        std::size_t newSize;
        long long limit;
    };
    // Each case runs its children with the given byte limit. Some old files are already larger
    // than the limit, and some grow past it.
    const Case cases[] = {
        {"10 KB file, 4 KB free", 10 * 1024, 10 * 1024, 4096},
        {"3 KB file growing past 4 KB", 3 * 1024, 5 * 1024, 4096},
        {"40 KB file, 32 KB free", 40 * 1024, 40 * 1024, 32 * 1024},
        {"20 KB file growing past 64 KB", 20 * 1024, 80 * 1024, 64 * 1024},
    };
    const std::string path = pathOf("Marvento.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = settingsOfSize(c.oldSize);
        const std::string replacement = std::string(c.newSize, 'n');
        writeBytes(path, original);
        // The one-call and the streamed replacement both fail with the too-large message. The old
        // bytes stay, and no temporary file is left.
        for (const auto &report : {replaceReport, streamReport}) {
            EXPECT_EQ(RunInChild([&] { return report(path, replacement); }, ChildOptions{c.limit, false}),
                      "In " + path + " kann nicht geschrieben werden: Die Datei ist zu gro\xC3\x9F");
            EXPECT_EQ(readBytes(path), original);
            EXPECT_EQ(entries(), std::vector<std::string>{"Marvento.ini"}) << "no temporary file left";
        }
        // With a limit 4096 bytes above the new size, the same replacement goes through.
        EXPECT_EQ(RunInChild([&] { return replaceReport(path, replacement); },
                             ChildOptions{static_cast<long long>(c.newSize) + 4096, false}),
                  "saved");
        EXPECT_EQ(readBytes(path), replacement);
    }
}

TEST_F(SafeReplaceTest, AFolderThatTakesNoNewFileGetsItsWritableFileWrittenInPlace)
{
    // If the child cannot run, value_or gives "0", which is treated like still having
    // administrator rights.
    if (RunInChild([] { return std::to_string(::geteuid()); }, ChildOptions{-1, true}).value_or("0") == "0")
        GTEST_SKIP() << "cannot give up the administrator's rights here";
    // The test's folders open to the unprivileged child; the data folder takes no new file, its file is writable.
    ::chmod(m_folder.c_str(), 0755);
    const fs::path folder = m_folder / "Daten";
    fs::create_directory(folder);
    const std::string path = (folder / "Marvento.ini").string();
    const std::string original = settingsOfSize(3000);
    writeBytes(path, original);
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    const std::vector<std::string> justTheFile{"Marvento.ini"};

    // The tool's streamed output needs a new file.
    EXPECT_EQ(RunInChild([&] { return streamReport(path, "neu"); }, ChildOptions{-1, true}),
              "In " + folder.string() + " kann keine Datei angelegt werden: Zugriff verweigert");

    // Growing past the size limit fails before an old byte is touched: the file is cut back to its old length.
    const std::string longer = original + std::string(2000, 'x');
    // The in-place write fails before changing an old byte, and the file is cut back to its
    // original length.
    EXPECT_EQ(RunInChild([&] { return replaceReport(path, longer); }, ChildOptions{4096, true}),
              "In " + path + " kann nicht geschrieben werden: Die Datei ist zu gro\xC3\x9F");
    EXPECT_EQ(readBytes(path), original);

    // Both growing and shrinking in place work, and leave no extra entry in the folder.
    for (const std::string &data : {longer, std::string("kurz")}) {
        EXPECT_EQ(RunInChild([&] { return replaceReport(path, data); }, ChildOptions{-1, true}), "saved");
        EXPECT_EQ(readBytes(path), data);
        EXPECT_EQ(entriesOf(folder), justTheFile);
    }
    EXPECT_EQ(RunInChild([&] { return replaceReport((folder / "Neu.ini").string(), "1"); }, ChildOptions{-1, true}),
              "In " + folder.string() + " kann keine Datei angelegt werden: Zugriff verweigert");
    EXPECT_EQ(entriesOf(folder), justTheFile);

    // A shared folder (sticky bit) takes the temporary file but refuses to let it replace another user's file.
    const fs::path shared = m_folder / "Geteilt";
    fs::create_directory(shared);
    const std::string sharedFile = (shared / "Angebot.mvs").string();
    writeBytes(sharedFile, original);
    ::chmod(sharedFile.c_str(), 0666);
    ::chmod(shared.c_str(), 01777);
    EXPECT_EQ(RunInChild([&] { return streamReport(sharedFile, "gestreamt"); }, ChildOptions{-1, true}),
              sharedFile + " kann nicht ersetzt werden: Zugriff verweigert");
    EXPECT_EQ(readBytes(sharedFile), original);
    EXPECT_EQ(entriesOf(shared), std::vector<std::string>{"Angebot.mvs"});
    EXPECT_EQ(RunInChild([&] { return replaceReport(sharedFile, "geteilt"); }, ChildOptions{-1, true}), "saved");
    EXPECT_EQ(readBytes(sharedFile), "geteilt");
    EXPECT_EQ(entriesOf(shared), std::vector<std::string>{"Angebot.mvs"});
}

#endif

TEST_F(SafeReplaceTest, ADocumentSavesInTheEncodingItWrote)
{
    const std::string path = pathOf("Marvento.ini");
    writeBytes(path, "; f\xFCr den Shop\r\n[Shop]\r\nName=Gr\xF6\xDF"
                     "e\r\n");
    // The bytes are not valid UTF-8, so Load detects the code page.
    TIniDocument document = TIniDocument::Load(path);
    EXPECT_EQ(document.Encoding(), TIniEncoding::Cp1252);
    // The check mark is missing from the code page, so Save writes UTF-16. After that, Encoding
    // reports UTF-16 and Modified is false.
    document.Write("Shop", "Name", "\xE2\x9C\x93");
    ASSERT_TRUE(document.Save(path));
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.Encoding(), TIniEncoding::Utf16LittleEndian);
    EXPECT_EQ(readBytes(path), document.Bytes());

    // Further writes stay in UTF-16, also where the code page would do.
    document.Write("Shop", "Preis", "5");
    ASSERT_TRUE(document.Save(path));
    const TIniDocument again = TIniDocument::Load(path);
    EXPECT_EQ(again.Encoding(), TIniEncoding::Utf16LittleEndian);
    EXPECT_EQ(again.Value("Shop", "Name"), "\xE2\x9C\x93");
    EXPECT_EQ(again.Value("Shop", "Preis"), "5");

    // A missing file, a folder and an empty path all load as an empty document instead of failing.
    EXPECT_FALSE(TIniDocument::Load(pathOf("fehlt.ini")).HasSection("Shop"));
    EXPECT_FALSE(TIniDocument::Load(m_folder.string()).HasSection("Shop")) << "a folder reads as empty";
    EXPECT_FALSE(TIniDocument::Load("").HasSection("Shop"));
}

} // namespace
