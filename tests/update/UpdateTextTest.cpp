// Text from the update description is text: it reaches the question as written, whatever encoding the
// description declares, and it is shown as plain text that opens nothing.

#include "TestSupport.h"
#include "TinyHttpServer.h"

#include "platform/Cp1252.h"
#include "platform/velGlobals.h"
#include "update/velUpdateCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds a minimal description document around the given declaration line and program name. The
// name is HTML-escaped so that markup characters in it stay text in the XML and read back as
// written after XML decoding. An empty declaration leaves only a blank first line. Version 9.21 is
// above the 9.20 pinned in SetUp, so the check finds an update and asks its question.
QString padXml(const QString &declaration, const QString &programName)
{
    return QStringLiteral("%1\n<XML_DIZ_INFO><Program_Info><Program_Name>%2</Program_Name>"
                          "<Program_Version>9.21</Program_Version><Program_Release_Year>2024</Program_Release_Year>"
                          "<Program_Release_Month>3</Program_Release_Month><Program_Release_Day>3</Program_Release_Day>"
                          "</Program_Info><Web_Info><Download_URLs><Primary_Download_URL>"
                          "https://www.marvento.de/download/marvento-setup.exe</Primary_Download_URL></Download_URLs>"
                          "</Web_Info></XML_DIZ_INFO>\n")
        .arg(declaration, programName.toHtmlEscaped());
}

// Every address the desktop services are asked to open, whoever asks (a label opening a link by itself too).
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    // Routes each of the four schemes to this object, so any QDesktopServices::openUrl for them
    // calls open instead of leaving the process. open is declared under public slots because the
    // handler is looked up by that name. The destructor unregisters the same list.
    DesktopRecorder()
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopRecorder() override
    {
        for (const char *scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Addresses in order of arrival; an empty list means nothing was opened.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class UpdateTextTest : public ::testing::Test
{
protected:
    // Pins the running version to 9.20 so the served 9.21 counts as newer. TearDown clears the
    // override with nullopt so later tests see the real version info.
    void SetUp() override { OverrideVersionInfo(QStringLiteral("ProductVersion"), QStringLiteral("9.20")); }
    void TearDown() override { OverrideVersionInfo(QStringLiteral("ProductVersion"), std::nullopt); }

    // Every call registers its body at the same path, so a test serves one document at a time and
    // passes the returned full address to Check.
    QString serve(const QByteArray &body)
    {
        m_server.serve("/pad/marvento.xml", HttpResponse::ok(body));
        return m_server.url(QStringLiteral("/pad/marvento.xml"));
    }

    TinyHttpServer m_server;
};

TEST_F(UpdateTextTest, HostileProgramNameIsShownAsPlainTextAndOpensNothing)
{
    const QString hostile = QStringLiteral("<a href=\"file:///etc/passwd\">Neu</a>");
    const QString url = serve(padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), hostile).toUtf8());

    DesktopRecorder desktop;
    struct Seen
    {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        bool opensLinks = true;
        bool linksByMouse = true;
    };
    // Filled by the timer from the label that shows the name. It stays empty if no message box
    // with the name appeared, which the ASSERT after the check reports.
    std::optional<Seen> seen;
    // Check shows a modal box and blocks inside its event loop, so the box can only be inspected
    // from a timer firing within that loop. The timer stops and deletes itself once it has acted.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&seen, &hostile, poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks before the box exists or is visible do nothing and keep polling.
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // Only labels whose text contains the hostile string are recorded and clicked; the other
        // labels of the box are skipped.
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->text().contains(hostile))
                continue;
            seen = Seen{label->text(), label->textFormat(), label->openExternalLinks(),
                        label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse)};
            // Click along the line that holds the name, where a link would be.
            const int y = label->contentsRect().top() + label->fontMetrics().height() / 2;
            // Clicks every 6 pixels along the label's first line, so a link rendered from the name
            // would be hit and reach DesktopRecorder.
            for (int x = 2; x < label->width(); x += 6)
                QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
        }
        // Answering No declines the update, so Check returns without opening the download address.
        box->button(QMessageBox::No)->click();
    });
    poll->start();
    {
        ShellRecorder shell;
        TvelUpdateCheck::Check(url, true);
        // No address may have been opened through the shell during the whole check, clicks on the
        // label included.
        EXPECT_TRUE(shell.urls().isEmpty());
    }
    ASSERT_TRUE(seen.has_value()) << "the question with the name as written";
    // The name must appear verbatim, angle brackets and quotes included, in front of the pinned
    // version 9.20.
    EXPECT_TRUE(seen->text.startsWith(QStringLiteral("Sie verwenden derzeit %1 9.20.").arg(hostile)));
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_FALSE(seen->opensLinks);
    EXPECT_FALSE(seen->linksByMouse);
    // On failure the first address that was opened is printed.
    EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
}

TEST_F(UpdateTextTest, DeclaredEncodingIsDecoded)
{
    const QString name = QStringLiteral("Marvento Gebührenrechner");
    const QString euroName = QStringLiteral("Marvento Gebührenrechner € – „neu“");
    // Writes a byte order mark before the text, so the byte order can be read from the first bytes
    // even though the declaration only says UTF-16.
    const auto utf16 = [](const QString &text, QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    struct Case
    {
        const char *what;
        QByteArray body;
        QString expected;
    };
    // euroName holds €, an en dash and German quotes, which windows-1252 encodes and Latin-1 does
    // not. The cp1252 rows would therefore show wrong characters if read as Latin-1. The Latin-1
    // rows use name, whose ü has the same byte in both encodings.
    const Case cases[] = {
        {"windows-1252",
         *EncodeCp1252(padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"), euroName)),
         euroName},
        {"Windows-1252 in single quotes",
         *EncodeCp1252(
             padXml(QStringLiteral("<?xml version='1.0' encoding='Windows-1252' standalone='yes'?>"), euroName)),
         euroName},
        {"cp1252", *EncodeCp1252(padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"cp1252\"?>"), euroName)),
         euroName},
        {"ISO-8859-1", padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), name).toLatin1(),
         name},
        {"latin1", padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"latin1\"?>"), name).toLatin1(), name},
        {"UTF-8", padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), euroName).toUtf8(), euroName},
        {"UTF-8 with byte order mark",
         "\xEF\xBB\xBF" + padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), euroName).toUtf8(),
         euroName},
        {"UTF-8 undeclared", padXml(QString(), euroName).toUtf8(), euroName},
        {"UTF-16 little-endian with byte order mark",
         utf16(padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), euroName),
               QStringConverter::Utf16LE),
         euroName},
        {"UTF-16 big-endian with byte order mark",
         utf16(padXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), euroName),
               QStringConverter::Utf16BE),
         euroName},
    };
    // Each row gets a fresh TaskDialogRecorder that answers the single question with No, so the
    // check ends after one dialog and the next row starts with no recorded requests.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TaskDialogRecorder dialogs;
        dialogs.answerNext(TaskDialogButton::No);
        TvelUpdateCheck::Check(serve(c.body), true);
        // ASSERT stops at the first row that shows no dialog or several; SCOPED_TRACE names that
        // row in the failure.
        ASSERT_EQ(dialogs.requests().size(), 1);
        EXPECT_EQ(dialogs.requests().front().instruction, u"Neue Programmversion verfügbar");
        EXPECT_TRUE(dialogs.requests().front().content.startsWith(
            QStringLiteral("Sie verwenden derzeit %1 9.20.").arg(c.expected)))
            << dialogs.requests().front().content.toStdString();
    }
}

} // namespace

#include "UpdateTextTest.moc"
