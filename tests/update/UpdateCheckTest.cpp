/*
 * Drives the update check end to end against a loopback HTTP server. Each test serves a
 * description, runs the check with the program's own version pinned to 9.20, and inspects the task
 * dialogs and shell opens that the recorders caught instead of showing or opening them.
 * Parameterised suites cover version comparison, release-date fallbacks and a list of failure
 * cases, the failure cases both with and without messages. The fixture is built afresh for every
 * test, so routes, dialogs and opened addresses never carry over between tests; TearDown lifts the
 * version override and restores the transfer time limit.
 */
#include "TestSupport.h"
#include "TinyHttpServer.h"

#include "platform/velGlobals.h"
#include "update/velUpdateCheck.h"

#include <QApplication>
#include <QCursor>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

using namespace std::chrono_literals;

namespace {

// These are the texts the check is expected to show, compared character for character with the
// dialog contents.
const QString NotLoaded = QStringLiteral("Die Versionsinformationen konnten nicht geladen werden.");
const QString Incomplete = QStringLiteral("Die Versionsinformationen sind unvollständig.");
const QString OwnVersionUnknown = QStringLiteral("Lokale Version konnte nicht ermittelt werden.");
const QString DescribedVersionUnknown = QStringLiteral("Die aktuelle Version konnte nicht ermittelt werden.");
const QString InvalidDate = QStringLiteral("Ungültiges Argument zum Codieren des Datums");
const QString InvalidDownload = QStringLiteral("Die Download-Adresse ist ungültig.");
const QString DownloadUrl = QStringLiteral("https://www.marvento.de/download/marvento-setup.exe");

// The defaults describe a valid release that is newer than 9.20. Each test changes only the fields
// its case needs.
struct PadFields
{
    QString name = QStringLiteral("Marvento");
    QString version = QStringLiteral("9.21");
    QString year = QStringLiteral("2024");
    QString month = QStringLiteral("3");
    QString day = QStringLiteral("3");
    QString downloadUrl = DownloadUrl;
    // An element whose tag equals omit is left out of the document entirely, rather than written
    // out empty.
    QString omit; // name of an element left out
};

QByteArray padXml(const PadFields &fields)
{
    // The omitted element becomes an empty string, so the rest of the document stays well formed.
    // Texts are HTML-escaped, so a value holding < or & cannot break the XML.
    const auto element = [&fields](const QString &name, const QString &text) {
        return name == fields.omit ? QString() : QStringLiteral("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
    };
    // The failure cases rename the root element or drop a closing tag from this exact text, so a
    // change here changes what those cases exercise.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>%1%2%3%4%5</Program_Info>"
            "<Web_Info><Download_URLs>%6</Download_URLs></Web_Info></XML_DIZ_INFO>\n")
            .arg(element(QStringLiteral("Program_Name"), fields.name),
                 element(QStringLiteral("Program_Version"), fields.version),
                 element(QStringLiteral("Program_Release_Year"), fields.year),
                 element(QStringLiteral("Program_Release_Month"), fields.month),
                 element(QStringLiteral("Program_Release_Day"), fields.day),
                 element(QStringLiteral("Primary_Download_URL"), fields.downloadUrl));
    return xml.toUtf8();
}

QByteArray testData(const QString &name)
{
    // If the file is missing, the test records a failure but still gets empty bytes, so it runs on
    // and fails on its own expectations too.
    QFile file(QStringLiteral(MARVENTO_TEST_DATA_DIR "/update/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test data " << name.toStdString();
    return file.readAll();
}

QByteArray paddedTo(QByteArray xml, qint64 size)
{
    // Spaces appended after the closing root element keep the XML valid while the byte count
    // reaches exactly size. For example, padding to MaxPadFileSize + 1 makes the body one byte too
    // large.
    xml.append(size - xml.size(), ' ');
    return xml;
}

// The own version is written into the text as 9.20 to match the override in SetUp, so only the
// described version, the date and the name vary.
std::string questionText(const QString &version, const QString &date, const QString &name = QStringLiteral("Marvento"))
{
    return QStringLiteral("Sie verwenden derzeit %1 9.20.\nEs ist eine neue Version %2 vom %3 erhältlich.\n\n"
                          "Möchten Sie die neue Version herunterladen?")
        .arg(name, version, date)
        .toStdString();
}

// Checks every part of the question except its content, which callers compare separately.
void expectQuestion(const TaskDialogRequest &request)
{
    EXPECT_EQ(request.kind, TaskDialogKind::Confirmation);
    EXPECT_EQ(request.icon, TaskDialogIcon::Question);
    EXPECT_EQ(request.instruction, QStringLiteral("Neue Programmversion verfügbar"));
    EXPECT_EQ(request.buttons, (QList<TaskDialogButton>{TaskDialogButton::Yes, TaskDialogButton::No}));
    EXPECT_EQ(request.defaultButton, TaskDialogButton::Yes);
}

void expectNoUpdateInformation(const TaskDialogRequest &request)
{
    EXPECT_EQ(request.kind, TaskDialogKind::Information);
    EXPECT_EQ(request.icon, TaskDialogIcon::Information);
    EXPECT_EQ(request.instruction, QStringLiteral("Keine neue Programmversion verfügbar"));
    EXPECT_EQ(request.content.toStdString(), "Sie verwenden bereits die aktuelle Programmversion.");
    EXPECT_EQ(request.buttons, QList<TaskDialogButton>{TaskDialogButton::Ok});
}

// Failures appear as plain dialogs with only an OK button; the icon and instruction are not
// checked here.
void expectFailureMessage(const TaskDialogRequest &request, const QString &message)
{
    EXPECT_EQ(request.kind, TaskDialogKind::Plain);
    EXPECT_EQ(request.content.toStdString(), message.toStdString());
    EXPECT_EQ(request.buttons, QList<TaskDialogButton>{TaskDialogButton::Ok});
}

// The program's own version is 9.20 in every check; each test serves its own description.
class UpdateCheckTest : public ::testing::Test
{
protected:
    // Pins the ProductVersion that the check reads, so every comparison runs against 9.20.
    void SetUp() override { OverrideVersionInfo(QStringLiteral("ProductVersion"), QStringLiteral("9.20")); }
    void TearDown() override
    {
        // nullopt lifts the override. The transfer timeout is a static setting that some tests
        // shorten, so it goes back to 15 s before it can leak into later tests.
        OverrideVersionInfo(QStringLiteral("ProductVersion"), std::nullopt);
        TvelUpdateCheck::SetTransferTimeout(15s);
    }

    QString serve(const QByteArray &body)
    {
        server.serve("/pad/marvento.xml", HttpResponse::ok(body));
        return server.url(QStringLiteral("/pad/marvento.xml"));
    }

    // Each test gets a new server and new recorders, and the recorders' destructors hand the real
    // presenter and opener back when the test ends.
    TinyHttpServer server;
    TaskDialogRecorder dialogs;
    ShellRecorder shell;
};

TEST_F(UpdateCheckTest, NewerVersionAsksAndYesOpensTheDownload)
{
    // No answer is queued, so the recorder returns the question's default button, Yes, and that is
    // what opens the download. The question appears even with messages turned off.
    TvelUpdateCheck::Check(serve(testData(QStringLiteral("marvento.xml"))), false);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectQuestion(dialogs.requests().front());
    EXPECT_EQ(dialogs.requests().front().content.toStdString(),
              "Sie verwenden derzeit Marvento 9.20.\nEs ist eine neue Version 9.21 vom 03.03.2024 "
              "erhältlich.\n\nMöchten Sie die neue Version herunterladen?");
    EXPECT_EQ(shell.urls(), QList<QUrl>{QUrl(DownloadUrl)});
    // A single entry shows that the check fetches the description only once.
    EXPECT_EQ(server.requestedPaths(), QList<QByteArray>{"/pad/marvento.xml"});
}

TEST_F(UpdateCheckTest, NoOpensNothing)
{
    dialogs.answerNext(TaskDialogButton::No);
    TvelUpdateCheck::Check(serve(padXml({})), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectQuestion(dialogs.requests().front());
    EXPECT_TRUE(shell.urls().isEmpty());
}

TEST_F(UpdateCheckTest, ClosingTheQuestionOpensNothing)
{
    // None stands for a dialog closed without a button; like No, it must open nothing.
    dialogs.answerNext(TaskDialogButton::None);
    TvelUpdateCheck::Check(serve(padXml({})), true);

    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_TRUE(shell.urls().isEmpty());
}

// Versions compare as decimal numbers, not as texts or dotted parts.
struct VersionCase
{
    const char *described;
    bool newer;
};

void PrintTo(const VersionCase &version, std::ostream *out)
{
    *out << '"' << version.described << '"' << (version.newer ? " newer" : " not newer");
}

class VersionComparisonTest : public UpdateCheckTest, public ::testing::WithParamInterface<VersionCase>
{};

// Both settings run against the same route. The recorders created in the loop replace the
// fixture's recorders until the end of each iteration, which keeps the two runs' dialogs apart.
TEST_P(VersionComparisonTest, OnlyANewerVersionIsReportedUnasked)
{
    const VersionCase &param = GetParam();
    PadFields fields;
    fields.version = QString::fromUtf8(param.described);
    const QString url = serve(padXml(fields));

    for (const bool showMessages : {true, false}) {
        SCOPED_TRACE(showMessages ? "with messages" : "without messages");
        TaskDialogRecorder recorder;
        ShellRecorder opened;
        TvelUpdateCheck::Check(url, showMessages);

        if (param.newer) {
            ASSERT_EQ(recorder.requests().size(), 1);
            expectQuestion(recorder.requests().front());
            // The version is trimmed because the question shows it without the surrounding blanks
            // of the padded case.
            EXPECT_EQ(recorder.requests().front().content.toStdString(),
                      questionText(fields.version.trimmed(), QStringLiteral("03.03.2024")));
            EXPECT_EQ(opened.urls(), QList<QUrl>{QUrl(DownloadUrl)});
        } else if (showMessages) {
            ASSERT_EQ(recorder.requests().size(), 1);
            expectNoUpdateInformation(recorder.requests().front());
            EXPECT_TRUE(opened.urls().isEmpty());
        } else {
            EXPECT_TRUE(recorder.requests().isEmpty());
            EXPECT_TRUE(opened.urls().isEmpty());
        }
        // The request count does not change after this call: IsUpdateAvailable adds neither a
        // question nor a no-update notice of its own.
        EXPECT_EQ(TvelUpdateCheck::IsUpdateAvailable(url, showMessages), param.newer);
        EXPECT_EQ(recorder.requests().size(), param.newer || showMessages ? 1 : 0) << "IsUpdateAvailable shows nothing";
    }
}

// These cases read versions as decimal numbers: 9.3 is 9.30 and so above 9.20, while 9.2 and
// 09.200 both equal 9.20. 1e1 reads as 10, -9.21 lies below, and surrounding blanks are ignored.
INSTANTIATE_TEST_SUITE_P(AgainstOwn920, VersionComparisonTest,
                         ::testing::Values(VersionCase{"9.21", true}, VersionCase{"9.20", false},
                                           VersionCase{"9.19", false}, VersionCase{"9.3", true},
                                           VersionCase{"10.00", true}, VersionCase{"9.2", false},
                                           VersionCase{"09.200", false}, VersionCase{"1e1", true},
                                           VersionCase{"-9.21", false}, VersionCase{"  9.21  ", true}));

// The release date: texts that are not integers take 1980, 1 and 1; the date shows four year digits.
struct ReleaseDateCase
{
    const char *year;
    const char *month;
    const char *day;
    const char *shown;
};

void PrintTo(const ReleaseDateCase &date, std::ostream *out)
{
    *out << '"' << date.year << "\" \"" << date.month << "\" \"" << date.day << '"';
}

class ReleaseDateTest : public UpdateCheckTest, public ::testing::WithParamInterface<ReleaseDateCase>
{};

TEST_P(ReleaseDateTest, IsShownInTheQuestion)
{
    PadFields fields;
    fields.year = QString::fromUtf8(GetParam().year);
    fields.month = QString::fromUtf8(GetParam().month);
    fields.day = QString::fromUtf8(GetParam().day);
    TvelUpdateCheck::Check(serve(padXml(fields)), false);

    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().content.toStdString(),
              questionText(QStringLiteral("9.21"), QString::fromUtf8(GetParam().shown)));
}

// Only whole integers count: "3.0" falls back to month 1, while a leading zero and "+4" still
// parse. 29 February passes only because the year given is a leap year.
INSTANTIATE_TEST_SUITE_P(Texts, ReleaseDateTest,
                         ::testing::Values(ReleaseDateCase{"", "", "", "01.01.1980"},
                                           ReleaseDateCase{"2024", "", "x", "01.01.2024"},
                                           ReleaseDateCase{"2024", "03", "3", "03.03.2024"},
                                           ReleaseDateCase{"2024", "2", "29", "29.02.2024"},
                                           ReleaseDateCase{"1999", "12", "31", "31.12.1999"},
                                           ReleaseDateCase{"2024", "3.0", "3", "03.01.2024"},
                                           ReleaseDateCase{"zweitausend", "7", "+4", "04.07.1980"}));

// Every failure ends the check: no version dialog, no download; its message only when asked to report.
struct FailureCase
{
    const char *name;
    std::function<QString(TinyHttpServer &)> setUp; // serves what the case needs and returns the address
    QString message;
    // The default matches SetUp. A case that sets its own value has it applied before the check
    // runs.
    QString ownVersion = QStringLiteral("9.20");
};

QString servePad(TinyHttpServer &server, const QByteArray &body)
{
    server.serve("/pad/marvento.xml", HttpResponse::ok(body));
    return server.url(QStringLiteral("/pad/marvento.xml"));
}

// The returned setup starts from the valid fields and applies one change, so each case differs
// from a passing description in a single place.
std::function<QString(TinyHttpServer &)> servingFields(const std::function<void(PadFields &)> &change)
{
    return [change](TinyHttpServer &server) {
        PadFields fields;
        change(fields);
        return servePad(server, padXml(fields));
    };
}

std::function<QString(TinyHttpServer &)> servingBody(const QByteArray &body)
{
    return [body](TinyHttpServer &server) {
        return servePad(server, body);
    };
}

std::function<QString(TinyHttpServer &)> serving(const QByteArray &path, const HttpResponse &response)
{
    return [path, response](TinyHttpServer &server) {
        server.serve(path, response);
        // The address is built from the same path as the route, so the check requests exactly what
        // was served.
        return server.url(QString::fromLatin1(path));
    };
}

std::function<QString(TinyHttpServer &)> omitting(const char *element)
{
    return servingFields([element](PadFields &fields) { fields.omit = QString::fromLatin1(element); });
}

std::function<QString(TinyHttpServer &)> downloadingFrom(const char *url)
{
    return servingFields([url](PadFields &fields) { fields.downloadUrl = QString::fromUtf8(url); });
}

std::function<QString(TinyHttpServer &)> describing(const char *version)
{
    return servingFields([version](PadFields &fields) { fields.version = QString::fromUtf8(version); });
}

std::vector<FailureCase> failureCases()
{
    // A decimal comma is rejected even under the German default locale. The date cases need a date
    // that does not exist in the calendar, since non-integer texts only fall back to defaults.
    std::vector<FailureCase> cases = {
        {"DescribedVersionWithTwoDots", describing("9.2.1"), DescribedVersionUnknown},
        {"DescribedVersionWithDecimalComma", describing("9,21"), DescribedVersionUnknown},
        {"DescribedVersionEmpty", describing(""), DescribedVersionUnknown},
        {"OwnVersionNotANumber", describing("9.21"), OwnVersionUnknown, QStringLiteral("Undefiniert")},
        {"ReleaseMonth13", servingFields([](PadFields &f) { f.month = QStringLiteral("13"); }), InvalidDate},
        {"ThirtiethOfFebruary", servingFields([](PadFields &f) {
             // February with day 30 passes the integer check for each field, but the three fields
             // together form no real date.
             f.month = QStringLiteral("2");
             f.day = QStringLiteral("30");
         }),
         InvalidDate},
        {"ReleaseYear10000", servingFields([](PadFields &f) { f.year = QStringLiteral("10000"); }), InvalidDate},
        {"MissingProgramName", omitting("Program_Name"), Incomplete},
        {"MissingProgramVersion", omitting("Program_Version"), Incomplete},
        {"MissingReleaseYear", omitting("Program_Release_Year"), Incomplete},
        {"MissingReleaseMonth", omitting("Program_Release_Month"), Incomplete},
        {"MissingReleaseDay", omitting("Program_Release_Day"), Incomplete},
        {"MissingDownloadUrl", omitting("Primary_Download_URL"), Incomplete},
        {"OtherRootElement", servingBody(padXml({}).replace("XML_DIZ_INFO", "PAD_INFO")), Incomplete},
        {"MalformedXml", servingBody(padXml({}).replace("</Program_Info>", "")), NotLoaded},
        {"EmptyBody", servingBody(QByteArray()), NotLoaded},
        {"NotFound",
         [](TinyHttpServer &server) {
             // The description sits at another path, so the requested path gets the server's 404.
             server.serve("/elsewhere.xml", HttpResponse::ok(padXml({})));
             return server.url(QStringLiteral("/pad/marvento.xml"));
         },
         NotLoaded},
        {"ServerErrorWithAValidBody",
         serving("/pad/marvento.xml",
                 [] {
                     // A 500 status with a well-formed, newer description still fails, so the
                     // status is checked and not only the body.
                     HttpResponse response = HttpResponse::ok(padXml({}));
                     response.status = 500;
                     return response;
                 }()),
         NotLoaded},
        {"RedirectLoop", serving("/loop", HttpResponse::redirect("/loop")), NotLoaded},
        {"OneByteOverTheSizeLimit", servingBody(paddedTo(padXml({}), TvelUpdateCheck::MaxPadFileSize + 1)), NotLoaded},
        {"AddressNotHttp",
         [](TinyHttpServer &) { return QStringLiteral("file://" MARVENTO_TEST_DATA_DIR "/update/marvento.xml"); },
         NotLoaded},
        {"DownloadFromFile", downloadingFrom("file:///etc/passwd"), InvalidDownload},
        {"DownloadJavascript", downloadingFrom("javascript:alert(1)"), InvalidDownload},
        {"DownloadLocalPath", downloadingFrom("/tmp/marvento-setup.exe"), InvalidDownload},
        {"DownloadWindowsPath", downloadingFrom("C:\\Temp\\marvento-setup.exe"), InvalidDownload},
        {"DownloadEmpty", downloadingFrom(""), InvalidDownload},
        {"DownloadWithoutHost", downloadingFrom("https://"), InvalidDownload},
        {"DownloadFtp", downloadingFrom("ftp://www.marvento.de/marvento-setup.exe"), InvalidDownload},
    };
    return cases;
}

void PrintTo(const FailureCase &failure, std::ostream *out)
{
    *out << failure.name;
}

class FailureTest : public UpdateCheckTest, public ::testing::WithParamInterface<std::tuple<FailureCase, bool>>
{};

TEST_P(FailureTest, EndsTheCheckWithItsMessageWhenAsked)
{
    // Combine with Bool runs each case twice; showMessages decides only whether the message
    // appears.
    const auto &[failure, showMessages] = GetParam();
    // This runs after SetUp, so the case's version replaces 9.20 for this one test, and TearDown
    // lifts it again.
    OverrideVersionInfo(QStringLiteral("ProductVersion"), failure.ownVersion);
    const QString url = failure.setUp(server);

    TvelUpdateCheck::Check(url, showMessages);

    // No failure may open a download, whether messages are shown or not.
    EXPECT_TRUE(shell.urls().isEmpty());
    if (showMessages) {
        ASSERT_EQ(dialogs.requests().size(), 1);
        expectFailureMessage(dialogs.requests().front(), failure.message);
    } else {
        EXPECT_TRUE(dialogs.requests().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureTest, ::testing::Combine(::testing::ValuesIn(failureCases()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<FailureTest::ParamType> &caseInfo) {
                             // A name such as MissingProgramName_Silent comes from the case name,
                             // so every case name must be a valid identifier and unique within the
                             // list.
                             return std::string(std::get<0>(caseInfo.param).name) +
                                    (std::get<1>(caseInfo.param) ? "_WithMessages" : "_Silent");
                         });

TEST_F(UpdateCheckTest, IsUpdateAvailableReportsOnlyFailures)
{
    // No route exists at this path, so the server answers with a 404.
    const QString missing = server.url(QStringLiteral("/missing.xml"));

    EXPECT_FALSE(TvelUpdateCheck::IsUpdateAvailable(missing, false));
    EXPECT_TRUE(dialogs.requests().isEmpty());

    // With messages on, the failure is shown the same way Check shows it, while a negative answer
    // with messages off shows nothing at all.
    EXPECT_FALSE(TvelUpdateCheck::IsUpdateAvailable(missing, true));
    ASSERT_EQ(dialogs.requests().size(), 1);
    expectFailureMessage(dialogs.requests().front(), NotLoaded);
    EXPECT_TRUE(shell.urls().isEmpty());
}

TEST_F(UpdateCheckTest, ADescriptionOfExactlyTheSizeLimitIsRead)
{
    // A body of exactly MaxPadFileSize bytes is still read, and the case one byte over fails, so
    // the limit is inclusive.
    TvelUpdateCheck::Check(serve(paddedTo(padXml({}), TvelUpdateCheck::MaxPadFileSize)), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectQuestion(dialogs.requests().front());
}

TEST_F(UpdateCheckTest, AnEndlessBodyIsCutOffSoonAfterTheSizeLimit)
{
    // The server streams filler until the check drops the connection, so the check must stop
    // reading at its size limit rather than wait for an end.
    server.serve("/pad/marvento.xml", HttpResponse::endless());
    TvelUpdateCheck::Check(server.url(QStringLiteral("/pad/marvento.xml")), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectFailureMessage(dialogs.requests().front(), NotLoaded);
    // What the connection can still hold in its buffers, not the whole stream.
    EXPECT_LT(server.endlessBytesSent(), 32 * TvelUpdateCheck::MaxPadFileSize);
}

TEST_F(UpdateCheckTest, AServerThatNeverAnswersEndsWithTheTimeLimit)
{
    // 300 ms keeps the test short; with the 15 s default, a silent server would hold up the check
    // for the full default.
    TvelUpdateCheck::SetTransferTimeout(300ms);
    server.serve("/pad/marvento.xml", HttpResponse::silent());

    TvelUpdateCheck::Check(server.url(QStringLiteral("/pad/marvento.xml")), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectFailureMessage(dialogs.requests().front(), NotLoaded);
}

TEST_F(UpdateCheckTest, TheTimeLimitBoundsTheWholeFetchNotOnlySilence)
{
    // One byte every 20 ms keeps the connection busy for seconds: a valid, newer description that comes too
    // slowly is still a failure.
    TvelUpdateCheck::SetTransferTimeout(300ms);
    server.serve("/pad/marvento.xml", HttpResponse::trickle(padXml({})));

    // The padded document is several hundred bytes long, so at one byte every 20 ms it needs
    // seconds, far beyond the 300 ms limit.
    TvelUpdateCheck::Check(server.url(QStringLiteral("/pad/marvento.xml")), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectFailureMessage(dialogs.requests().front(), NotLoaded);
}

TEST_F(UpdateCheckTest, RedirectsWithinHttpAreFollowed)
{
    // The relative Location is resolved against the first address. Both paths appear in order,
    // which shows the check followed exactly one hop.
    server.serve("/pad/marvento.xml", HttpResponse::redirect("/pad/marvento-9.xml"));
    server.serve("/pad/marvento-9.xml", HttpResponse::ok(padXml({})));

    TvelUpdateCheck::Check(server.url(QStringLiteral("/pad/marvento.xml")), true);

    ASSERT_EQ(dialogs.requests().size(), 1);
    expectQuestion(dialogs.requests().front());
    EXPECT_EQ(server.requestedPaths(), (QList<QByteArray>{"/pad/marvento.xml", "/pad/marvento-9.xml"}));
}

TEST_F(UpdateCheckTest, EntityDeclarationsAreNeverExpanded)
{
    TvelUpdateCheck::Check(serve(testData(QStringLiteral("entity_bomb.xml"))), true);

    // The references stay as written: no billion laughs, no local file read.
    ASSERT_EQ(dialogs.requests().size(), 1);
    expectQuestion(dialogs.requests().front());
    EXPECT_EQ(dialogs.requests().front().content.toStdString(),
              questionText(QStringLiteral("9.21"), QStringLiteral("03.03.2024"), QStringLiteral("&lol9;&local;")));
}

TEST_F(UpdateCheckTest, TheWaitCursorShowsOnlyWhileFetching)
{
    std::optional<Qt::CursorShape> duringFetch;
    // onRequest fires while the check is waiting for its fetch, so it sees the cursor shown during
    // fetching. With no override cursor it records ArrowCursor, which fails the expectation.
    server.onRequest = [&duringFetch] {
        duringFetch = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    };
    const QString found = serve(padXml({}));
    const QString missing = server.url(QStringLiteral("/missing.xml"));

    // The check runs once with a found description and once with a missing one, so the cursor must
    // also be restored on the failure path.
    for (const QString &url : {found, missing}) {
        SCOPED_TRACE(url.toStdString());
        duringFetch.reset();
        TvelUpdateCheck::Check(url, true);
        EXPECT_EQ(duringFetch, Qt::WaitCursor);
        // No override cursor may remain after Check returns; a leftover one would also stay on for
        // the tests that follow.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
