// The documents delivered beside the program: the postage overview must show what the shipping table holds,
// the manual must be a real multi-page PDF a seller can print and search, and the help pages the program opens,
// and every link between them, must exist.

#include "platform/Help.h"
#include "shipping/Shipping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Folder of the built program and its delivered documents, fixed at build time by a compile
// definition.
const QString binDir = QStringLiteral(MARVENTO_BIN_DIR);

// An unreadable or missing file gives empty bytes, so callers test for emptiness instead of an
// error.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

// Uses the view's explicit length, so the text need not end in a null character.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption as the window shows it: "&&" is one ampersand.
QString shownCaption(std::string_view caption)
{
    return qs(caption).replace(u"&&"_s, u"&"_s);
}

// Formats with the default locale and two decimals, as the tests expect the pages to print
// amounts. Under a German locale, 1.6 becomes "1,60 €".
QString euro(double amount)
{
    return QLocale().toString(amount, 'f', 2) + u" €"_s;
}

// Renders HTML to the text a reader sees, so tags and entities do not disturb the containment
// checks.
QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

class PostageOverview : public ::testing::Test
{
protected:
    // An empty string means the overview is missing or unreadable, and every test of the suite
    // stops there.
    void SetUp() override
    {
        m_html = readText(binDir + u"/Porto.htm"_s);
        ASSERT_FALSE(m_html.isEmpty()) << "Porto.htm missing in " << binDir.toStdString();
    }

    // The visible text of the table row with this id, empty when there is none.
    QString row(const QString &id) const
    {
        // The id is escaped before it goes into the pattern. The non-greedy match ends at the
        // first closing tag of the row. The captured cells are wrapped in a table again so that
        // plainText lays them out as one row.
        const QRegularExpression pattern(u"<tr id=\"%1\">(.*?)</tr>"_s.arg(QRegularExpression::escape(id)),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(m_html);
        return match.hasMatch() ? plainText(u"<table><tr>"_s + match.captured(1) + u"</tr></table>"_s) : QString();
    }

    // Offset of the row's opening tag, or -1 when there is none; the order test compares these
    // offsets.
    qsizetype rowPosition(const QString &id) const { return m_html.indexOf(u"<tr id=\"%1\">"_s.arg(id)); }

    QString m_html;
};

TEST_F(PostageOverview, ShowsEveryMethodWithItsCaptionRateAndInfo)
{
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        // Methods with no carrier have no row in the overview and are skipped.
        if (info.Carrier == crNone)
            continue;
        const QString text = row(qs(info.RadioName));
        SCOPED_TRACE(qs(info.RadioName).toStdString());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(shownCaption(info.Caption))) << text.toStdString();
        EXPECT_TRUE(text.contains(euro(info.Rate))) << text.toStdString();
        // An info text may hold several lines separated by CRLF. Each line is checked alone,
        // because the page may set them differently.
        for (const QString &line : qs(info.Info).split(u"\r\n"_s))
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}

TEST_F(PostageOverview, ShowsTheSurchargesWhereTheyApply)
{
    // The priority surcharge is shown with a leading plus. EXPECT_EQ checks both ways: letters
    // must show it, and nothing else may.
    const QString prio = u"+"_s + euro(PrioSurcharge);
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.Carrier == crNone)
            continue;
        const QString text = row(qs(info.RadioName));
        SCOPED_TRACE(qs(info.RadioName).toStdString());
        EXPECT_EQ(text.contains(prio), IsLetter(info.Method)) << text.toStdString();
        // Rows of this carrier must carry this phrase instead of a surcharge; all others must show
        // their carrier's surcharge with a plus.
        if (IsHermes(info.Method)) {
            EXPECT_TRUE(text.contains(u"nicht möglich"_s)) << text.toStdString();
        } else {
            const double nachnahme = IsDhl(info.Method) ? NachnahmeSurchargeDhl : NachnahmeSurchargeOther;
            EXPECT_TRUE(text.contains(u"+"_s + euro(nachnahme))) << text.toStdString();
        }
    }
}

TEST_F(PostageOverview, ListsTheSuggestionLimitsInTheOrderTheyAreTried)
{
    // Despite its name, this is the default locale, the same one euro() uses.
    const QLocale german;
    qsizetype previous = -1;
    for (const TSuggestionCandidate &candidate : SuggestionCandidates()) {
        const TShippingMethodInfo &info = ShippingMethodInfo(candidate.Method);
        const QString id = u"vorschlag-"_s + qs(info.RadioName);
        SCOPED_TRACE(id.toStdString());
        const QString text = row(id);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(german.toString(candidate.MaxWeight) + u" g"_s)) << text.toStdString();
        // A limit of zero is not printed, so it is not looked for.
        for (std::int32_t limit : {candidate.MaxLaenge, candidate.MaxBreite, candidate.MaxHoehe, candidate.MaxSumme}) {
            if (limit != 0) {
                EXPECT_TRUE(text.contains(german.toString(limit) + u" mm"_s)) << text.toStdString();
            }
        }
        EXPECT_TRUE(text.contains(euro(info.Rate))) << text.toStdString();
        // previous starts at -1, so the first row only has to exist. Each later row must stand
        // after the one before, in the order SuggestionCandidates returns.
        EXPECT_GT(rowPosition(id), previous);
        previous = rowPosition(id);
    }
}

TEST(Manual, IsAPdfOfSeveralPages)
{
    const QByteArray pdf = readBytes(QStringLiteral(MARVENTO_MANUAL_FILE));
    ASSERT_TRUE(pdf.startsWith("%PDF")) << MARVENTO_MANUAL_FILE;
    // The negative lookahead excludes "/Type /Pages", the page tree node, so only single pages are
    // counted and more than one is required.
    static const QRegularExpression pageObject(u"/Type\\s*/Page(?!s)"_s);
    EXPECT_GT(QString::fromLatin1(pdf).count(pageObject), 1);
    // The manual must lie in the program folder itself, not in a subfolder.
    EXPECT_EQ(QFileInfo(QStringLiteral(MARVENTO_MANUAL_FILE)).absolutePath(), QFileInfo(binDir).absoluteFilePath());
}

// --- The manual as printed: the words on every page with their places, read back by poppler's pdftotext ---

struct Word
{
    QString text;
    QRectF box; // in points, from the page's top left
};

struct Line
{
    QList<Word> words;
    // Union of the boxes of its words, grown as words join.
    QRectF box;

    QString text() const
    {
        QStringList texts;
        for (const Word &word : words)
            texts << word.text;
        return texts.join(u' ');
    }
};

struct PdfPage
{
    QSizeF size;
    QList<Word> words;
    QList<Line> lines; // top to bottom, the words of each left to right
};

// "&amp;" is replaced last. That way "&amp;lt;" becomes "&lt;" and not "<".
QString unescapeXml(QString text)
{
    return text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&apos;"_s, u"'"_s)
        .replace(u"&amp;"_s, u"&"_s);
}

// Words side by side whose heights overlap by more than half form a line.
QList<Line> linesOf(QList<Word> words)
{
    // Words are taken top first. Each joins the last line, in list order, whose vertical overlap
    // with it exceeds half the smaller height; otherwise it starts a new line. Example: a line
    // spanning 100–110 pt and a word spanning 104–114 pt overlap by 6, which is more than 5, so
    // the word joins and the box becomes 100–114. Later words are compared with that union. The
    // pointer into lines stays valid, because lines only grows when no line was found.
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.box.top() < b.box.top(); });
    QList<Line> lines;
    for (const Word &word : words) {
        Line *line = nullptr;
        for (Line &candidate : lines) {
            const qreal overlap =
                std::min(candidate.box.bottom(), word.box.bottom()) - std::max(candidate.box.top(), word.box.top());
            if (overlap > 0.5 * std::min(candidate.box.height(), word.box.height()))
                line = &candidate;
        }
        if (line == nullptr) {
            lines.append({{word}, word.box});
        } else {
            line->words.append(word);
            line->box |= word.box;
        }
    }
    // Words are put left to right and lines top to bottom only after grouping, since grouping
    // itself needs the top-first order.
    for (Line &line : lines) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.box.top() < b.box.top(); });
    return lines;
}

QList<PdfPage> readPdfPages(const QString &pdf, QString *error)
{
#ifdef MARVENTO_PDFTOTEXT
    QProcess process;
    // With -bbox, pdftotext writes XHTML with each page's size and each word's box to standard
    // output ("-"). That output is read with regular expressions.
    process.start(QStringLiteral(MARVENTO_PDFTOTEXT), {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    // Waits at most 60 seconds. Every error text set here contains "pdftotext", which the fixture
    // takes as a reason to skip.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = u"pdftotext failed: "_s + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pagePattern(u"<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">(.*?)</page>"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression wordPattern(
        u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">(.*?)</word>"_s);
    QList<PdfPage> pages;
    for (auto pageIt = pagePattern.globalMatch(xml); pageIt.hasNext();) {
        const QRegularExpressionMatch pageMatch = pageIt.next();
        PdfPage page;
        page.size = QSizeF(pageMatch.captured(1).toDouble(), pageMatch.captured(2).toDouble());
        const QString content = pageMatch.captured(3);
        for (auto wordIt = wordPattern.globalMatch(content); wordIt.hasNext();) {
            const QRegularExpressionMatch match = wordIt.next();
            const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
            const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
            // Ligatures such as "fi" come back as one character; a search treats them as their letters.
            const QString text = unescapeXml(match.captured(5)).normalized(QString::NormalizationForm_KC);
            page.words.append({text, QRectF(topLeft, bottomRight)});
        }
        // Lines are built per page, so words never join across pages.
        page.lines = linesOf(page.words);
        pages.append(page);
    }
    return pages;
#else
    // Without the tool, every printed-manual test is skipped rather than failed, through the error
    // text.
    Q_UNUSED(pdf);
    *error = u"pdftotext (poppler-utils) is not installed"_s;
    return {};
#endif
}

// The pieces of a text a line may break between: after blanks, hyphens, slashes, colons and backslashes, with
// punctuation removed, so that "eBay-Verkäufer" at the end of a line reads the same as in the source.
QStringList pieces(const QString &text)
{
    // Worked case: "A/B-Test, 3:" gives "A", "B", "Test" and "3", the comma being dropped. A word
    // hyphenated by the PDF, such as "Verkäu-" then "fer", gives pieces that no source contains,
    // which is what the line-break test looks for.
    QStringList result;
    QString current;
    const auto flush = [&] {
        QString kept;
        for (QChar c : std::as_const(current)) {
            if (c.isLetterOrNumber())
                kept += c;
        }
        if (!kept.isEmpty())
            result << kept;
        current.clear();
    };
    // The text is normalized the same way as the PDF words, so both sides compare alike.
    for (QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (c.isSpace()) {
            flush();
            continue;
        }
        current += c;
        if (c == u'-' || c == u'/' || c == u':' || c == u'\\' || c == u'–')
            flush();
    }
    flush();
    return result;
}

// The help pages of the manual and the postage overview, as the manual prints them: without the navigation, the
// page footer and what is marked for the screen only.
QStringList manualSources()
{
    QStringList documents;
    const QDir helpDir(binDir + u"/hilfe"_s);
    for (const QString &page : helpDir.entryList({u"*.html"_s}, QDir::Files))
        documents << readText(helpDir.filePath(page));
    documents << readText(binDir + u"/Porto.htm"_s);
    // Non-greedy and case-insensitive. Each match runs from an opening tag to its first matching
    // closing tag.
    static const QRegularExpression screenOnly(
        u"<(nav|footer)\\b[^>]*>.*?</\\1>|<div class=\"nur-bildschirm\">.*?</div>|<head>.*?</head>"_s,
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    for (QString &document : documents)
        document.remove(screenOnly);
    return documents;
}

// A further chapter as another help page might bring it: a long table whose rows differ in height, many
// sections and paragraphs of every length, so that the contents grow and every kind of break is needed.
QString furtherChapter()
{
    // Rows repeat their description 1 + row % 4 times, giving 1 to 4 sentences and so different
    // row heights. Section paragraphs repeat 2 + (5·section) % 11 times: section 1 gets 7, section
    // 2 gets 12, section 3 gets 6. Sections 4 and 8 each add a list.
    QString html = u"<!DOCTYPE html>\n<html lang=\"de\">\n<head><meta charset=\"utf-8\"><title>Zusatz</title></head>\n"
                   u"<body>\n<main>\n<h1 id=\"zusatz\">Ein weiteres Werkzeug</h1>\n"
                   u"<p>Dieses Kapitel prüft, wie das Handbuch mit einem längeren Kapitel umgeht.</p>\n"
                   u"<h2 id=\"tabelle\">Eine lange Tabelle</h2>\n<p>Die Tabelle zeigt Preisstufen:</p>\n"
                   u"<table>\n<tr><th>Stufe</th><th>Beschreibung der Stufe</th><th>Betrag</th></tr>\n"_s;
    for (int row = 1; row <= 45; ++row) {
        html += u"<tr><td>Stufe %1</td><td>%2</td><td class=\"zahl\">%1,00 €</td></tr>\n"_s.arg(row).arg(
            u"Eine Beschreibung, die in der Zelle umbricht und Pluspäckchen nennt. "_s.repeated(1 + row % 4));
    }
    html += u"</table>\n"_s;
    for (int section = 1; section <= 8; ++section) {
        html += u"<h2 id=\"abschnitt%1\">Abschnitt %1</h2>\n<p>%2</p>\n"_s.arg(section).arg(
            u"Ein Absatz mit gewöhnlichem Text, der über mehrere Zeilen läuft. "_s.repeated(2 + (section * 5) % 11));
        if (section % 4 == 0) {
            html += u"<ul><li>Ein Punkt einer Liste, der etwas länger ist und deshalb über zwei Zeilen reicht, "
                    u"wenn die Seite schmal ist.</li><li>Ein kurzer Punkt.</li></ul>\n"_s;
        }
    }
    return html + u"</main>\n</body>\n</html>\n"_s;
}

struct PrintedCopy
{
    QList<PdfPage> pages;
    QStringList sources;
    QString error;
};

// The manual as delivered, and the manual set by the same tool with one more chapter.
PrintedCopy printedCopy(bool furtherChapterAdded)
{
    PrintedCopy copy;
    copy.sources = manualSources();
    QString pdf = QStringLiteral(MARVENTO_MANUAL_FILE);
    // Static, so the written page and the newly set PDF stay in place for the rest of the test
    // run.
    static QTemporaryDir folder;
    if (furtherChapterAdded) {
        const QString page = folder.filePath(u"zusatz.html"_s);
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly) || file.write(furtherChapter().toUtf8()) < 0) {
            copy.error = u"cannot write "_s + page;
            return copy;
        }
        file.close();
        // The same deterministic HTML is added to the sources, so the checks look for the new
        // chapter's words.
        copy.sources << furtherChapter();
        pdf = folder.filePath(u"Marvento.pdf"_s);
        // The tool receives the mode, the output path and the version text, then the help pages in
        // the listed order, then the new chapter, and the postage overview last.
        QStringList args{u"pdf"_s, pdf, u"1.00"_s};
        for (const QString &help : QStringLiteral(MARVENTO_HELP_PAGES).split(u','))
            args << binDir + u"/hilfe/"_s + help;
        args << page << binDir + u"/Porto.htm"_s;
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the tool run without a display.
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(MARVENTO_DOCTOOL), args);
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
            copy.error = u"the manual could not be set: "_s + QString::fromLocal8Bit(tool.readAllStandardError());
            return copy;
        }
    }
    // The delivered manual takes this path directly; a failed read leaves pages empty and fills
    // error.
    copy.pages = readPdfPages(pdf, &copy.error);
    return copy;
}

class PrintedManual : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Each parameter's copy is set and read once, then shared by all tests of that parameter.
        // std::map never moves its nodes, so m_copy stays valid.
        auto found = s_copies.find(GetParam());
        if (found == s_copies.end())
            found = s_copies.emplace(GetParam(), printedCopy(GetParam())).first;
        m_copy = &found->second;
        if (m_copy->error.contains(u"pdftotext"_s))
            GTEST_SKIP() << m_copy->error.toStdString();
        ASSERT_TRUE(m_copy->error.isEmpty()) << m_copy->error.toStdString();
        // Besides a title and a contents page, at least one chapter page is needed.
        ASSERT_GT(pages().size(), 2);
    }

    const QList<PdfPage> &pages() const { return m_copy->pages; }
    const QStringList &sources() const { return m_copy->sources; }

    // The footer "Marvento 1.00 – Handbuch … Seite 3 von 20" on every page after the title.
    static bool isFooter(const Line &line)
    {
        // Anchored on the whole text of a line. A footer whose words were grouped into another
        // line does not match and counts as body text.
        static const QRegularExpression footer(u"^Marvento \\S+ – Handbuch Seite \\d+ von \\d+$"_s);
        return footer.match(line.text()).hasMatch();
    }

    static QList<Line> bodyLines(const PdfPage &page)
    {
        QList<Line> lines;
        for (const Line &line : page.lines) {
            if (!isFooter(line))
                lines << line;
        }
        return lines;
    }

    // The text area of an A4 page with the manual's margins (20 mm at the sides, 18 mm above, 14 mm below and a
    // third of an inch above that for the footer), in points.
    static QRectF textArea(const PdfPage &page)
    {
        // 72 points per inch over 25.4 mm gives about 2.835 pt per mm. The 24 points are a third
        // of an inch. On a 595 × 842 pt page, the area runs from about (56.7, 51.0) to (538.6,
        // 778.3).
        const qreal mm = 72 / 25.4;
        return QRectF(QPointF(20 * mm, 18 * mm),
                      QPointF(page.size.width() - 20 * mm, page.size.height() - 14 * mm - 24));
    }

    struct TocEntry
    {
        QString heading;
        int page = 0;
        qreal indent = 0;
    };

    // The entries of the table of contents on the second page: a heading and its page number on every line.
    QList<TocEntry> tableOfContents() const
    {
        QList<TocEntry> entries;
        const QList<Line> lines = bodyLines(pages().at(1));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const Line &line = lines.at(i);
            TocEntry entry;
            bool ok = false;
            entry.page = line.words.last().text.toInt(&ok);
            // Lines not ending in a number are skipped, such as the first part of a wrapped
            // heading, and so is a line that holds only a number.
            if (!ok || line.words.size() < 2)
                continue;
            QStringList words;
            for (qsizetype w = 0; w + 1 < line.words.size(); ++w)
                words << line.words.at(w).text;
            entry.heading = words.join(u' ');
            // The left edge is kept so that chapters can be told from sections by their indent.
            entry.indent = line.box.left();
            entries << entry;
        }
        return entries;
    }

    static QStringList pagePieces(const PdfPage &page)
    {
        QStringList result;
        for (const Line &line : bodyLines(page))
            result << pieces(line.text());
        return result;
    }

    static inline std::map<bool, PrintedCopy> s_copies;
    const PrintedCopy *m_copy = nullptr;
};

TEST_P(PrintedManual, TableOfContentsFillsOnePageAndNamesEveryHeadingWithItsPage)
{
    EXPECT_EQ(bodyLines(pages().at(1)).first().text(), u"Inhalt"_s);
    const QList<TocEntry> entries = tableOfContents();
    ASSERT_FALSE(entries.isEmpty());

    // Every heading of the chapters is listed on this one page.
    QStringList expected;
    static const QRegularExpression heading(u"<h([12])\\b[^>]*>(.*?)</h\\1>"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    for (const QString &source : sources()) {
        for (auto it = heading.globalMatch(source); it.hasNext();)
            expected << plainText(it.next().captured(2)).simplified().normalized(QString::NormalizationForm_KC);
    }
    QStringList listed;
    for (const TocEntry &entry : entries)
        listed << entry.heading;
    QStringList sortedExpected = expected;
    QStringList sortedListed = listed;
    sortedExpected.sort();
    sortedListed.sort();
    // Sorted and joined lists are compared, so a failure prints both sides. A heading listed twice
    // must also appear twice in the sources.
    EXPECT_EQ(sortedListed.join(u" | "_s).toStdString(), sortedExpected.join(u" | "_s).toStdString());

    // The first chapter begins right after the contents, and every heading stands on the page given, and nowhere
    // else (two chapters may have a section of the same name).
    EXPECT_EQ(entries.first().page, 3);
    QMap<QString, QList<int>> listedPages;
    for (const TocEntry &entry : entries)
        listedPages[entry.heading] << entry.page;
    for (auto it = listedPages.cbegin(); it != listedPages.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QList<int> foundOn;
        for (qsizetype p = 2; p < pages().size(); ++p) {
            for (const Line &line : bodyLines(pages().at(p))) {
                if (line.text() == it.key())
                    foundOn << static_cast<int>(p + 1);
            }
        }
        EXPECT_EQ(foundOn, it.value());
    }

    // No heading stands at the bottom of a page, apart from what it heads.
    for (qsizetype p = 2; p < pages().size(); ++p) {
        const QList<Line> lines = bodyLines(pages().at(p));
        ASSERT_FALSE(lines.isEmpty()) << "page " << p + 1 << " is empty";
        // If the last body line of a page is a heading, the heading is cut off from its text.
        EXPECT_FALSE(listedPages.contains(lines.last().text()))
            << "page " << p + 1 << " ends with the heading " << lines.last().text().toStdString();
    }
}

TEST_P(PrintedManual, ShowsTextOnlyInsideThePrintedAreaAndNumbersItsPages)
{
    // Text beyond the visible part of a page would still be found by a search, at the wrong place.
    for (qsizetype p = 0; p < pages().size(); ++p) {
        const PdfPage &page = pages().at(p);
        // Word boxes may lie up to 2 points outside the computed area.
        const QRectF area = textArea(page).adjusted(-2, -2, 2, 2);
        SCOPED_TRACE("page " + std::to_string(p + 1));
        qsizetype footers = 0;
        for (const Line &line : page.lines) {
            if (isFooter(line)) {
                ++footers;
                EXPECT_TRUE(line.text().endsWith(u"Seite %1 von %2"_s.arg(p + 1).arg(pages().size())))
                    << line.text().toStdString();
                // The footer must lie below the text area, in the space kept for it.
                EXPECT_GT(line.box.top(), area.bottom()) << line.text().toStdString();
                continue;
            }
            for (const Word &word : line.words) {
                EXPECT_TRUE(area.contains(word.box))
                    << "\"" << word.text.toStdString() << "\" at " << word.box.left() << ", " << word.box.top();
            }
        }
        // The title page carries no footer, and every other page exactly one.
        EXPECT_EQ(footers, p == 0 ? 0 : 1);
    }
}

TEST_P(PrintedManual, BreaksLinesBetweenWordsOnly)
{
    // Pieces without letters, such as page numbers or amounts, are exempt from the check below.
    QSet<QString> known;
    for (const QString &source : sources()) {
        for (const QString &piece : pieces(plainText(source)))
            known.insert(piece);
    }
    for (qsizetype p = 2; p < pages().size(); ++p) {
        for (const QString &piece : pagePieces(pages().at(p))) {
            const bool hasLetter = std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetter(); });
            EXPECT_TRUE(!hasLetter || known.contains(piece))
                << "page " << p + 1 << ": \"" << piece.toStdString() << "\" is no word of the help pages";
        }
    }
}

TEST_P(PrintedManual, KeepsEveryTableRowOnOnePageUnderItsHeader)
{
    static const QRegularExpression tablePattern(u"<table\\b[^>]*>(.*?)</table>"_s,
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rowPattern(u"<tr\\b[^>]*>(.*?)</tr>"_s,
                                               QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> pageTexts;
    for (qsizetype p = 2; p < pages().size(); ++p) {
        QStringList sorted = pagePieces(pages().at(p));
        sorted.sort();
        pageTexts << sorted;
    }
    // std::includes on sorted lists checks containment with repeats counted. Page [a, a, b] holds
    // [a, b] and [a, a], but not [b, b]. This checks that the pieces are present on the page, not
    // where they stand.
    const auto holds = [](const QStringList &sortedPage, QStringList wanted) {
        wanted.sort();
        return std::includes(sortedPage.begin(), sortedPage.end(), wanted.begin(), wanted.end());
    };
    int rowsChecked = 0;
    for (const QString &source : sources()) {
        for (auto tableIt = tablePattern.globalMatch(source); tableIt.hasNext();) {
            QStringList header;
            for (auto rowIt = rowPattern.globalMatch(tableIt.next().captured(1)); rowIt.hasNext();) {
                const QString rowHtml = rowIt.next().captured(1);
                const QStringList row = pieces(plainText(u"<table><tr>"_s + rowHtml + u"</tr></table>"_s));
                // A header row replaces the one before. Rows seen before any header are checked
                // against an empty header.
                if (rowHtml.contains(u"<th"_s)) {
                    header = row;
                    EXPECT_TRUE(std::any_of(pageTexts.begin(), pageTexts.end(),
                                            [&](const auto &page) { return holds(page, row); }))
                        << "the header row " << row.join(u' ').toStdString() << " is split over two pages";
                    continue;
                }
                SCOPED_TRACE(row.join(u' ').toStdString());
                ++rowsChecked;
                bool whole = false;
                bool underHeader = false;
                for (const QStringList &page : std::as_const(pageTexts)) {
                    if (holds(page, row)) {
                        whole = true;
                        // It is enough for one page to hold both the whole row and the header's
                        // pieces.
                        underHeader = underHeader || holds(page, row + header);
                    }
                }
                EXPECT_TRUE(whole) << "the row is split over two pages";
                EXPECT_TRUE(underHeader) << "the row's page does not show the table's header";
            }
        }
    }
    // Guards against the patterns finding no tables at all, which would pass trivially.
    EXPECT_GT(rowsChecked, 50);
}

TEST_P(PrintedManual, FillsEveryPageThatDoesNotEndAChapter)
{
    const QList<TocEntry> entries = tableOfContents();
    ASSERT_FALSE(entries.isEmpty());
    // The smallest indent marks chapter headings. Entries within 1 point of it count as chapter
    // starts.
    const qreal chapterIndent = std::min_element(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
                                    return a.indent < b.indent;
                                })->indent;
    QSet<int> chapterStarts{2}; // the contents begin a page of their own
    for (const TocEntry &entry : entries) {
        if (entry.indent < chapterIndent + 1)
            chapterStarts.insert(entry.page);
    }
    // Index p is page p + 1. The page is exempt when page p + 2, the next one, starts a chapter.
    // Including page 2 in the set exempts the title page's successor rule nowhere, but the loop
    // starts at the contents page and never checks the last page.
    for (qsizetype p = 1; p + 1 < pages().size(); ++p) {
        if (chapterStarts.contains(static_cast<int>(p + 2)))
            continue; // the last page of a chapter
        const QList<Line> lines = bodyLines(pages().at(p));
        ASSERT_FALSE(lines.isEmpty()) << "page " << p + 1 << " is empty";
        const QRectF area = textArea(pages().at(p));
        // Distance from the area's top to the last line's bottom, as a share of the area's height.
        // For example, 600 of 727 points gives 0.83.
        const qreal filled = (lines.last().box.bottom() - area.top()) / area.height();
        EXPECT_GT(filled, 0.75) << "page " << p + 1 << " is filled to " << filled * 100 << " %";
    }
}

// Every PrintedManual test runs twice, named by whether the chapter is added.
INSTANTIATE_TEST_SUITE_P(AsDeliveredAndWithAFurtherChapter, PrintedManual, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                             return param.param ? "WithAFurtherChapter" : "AsDelivered";
                         });

TEST(HelpPages, EveryContextOpensAnExistingPage)
{
    const QDir helpDir(binDir + u"/hilfe"_s);
    // 0 and 42 are not named contexts here, yet they must also give a page that exists.
    for (int context : {Help::MainWindowContext, Help::SettingsDialogContext, Help::PreisrechnerContext, 0, 42}) {
        const QString page = QFileInfo(Help::pageForContext(context)).fileName();
        EXPECT_TRUE(helpDir.exists(page)) << "context " << context << ": " << page.toStdString();
    }
}

TEST(HelpPages, LinksAndPicturesResolve)
{
    const QDir helpDir(binDir + u"/hilfe"_s);
    QStringList documents;
    for (const QString &page : helpDir.entryList({u"*.html"_s}, QDir::Files))
        documents << helpDir.filePath(page);
    ASSERT_FALSE(documents.isEmpty());
    documents << binDir + u"/Porto.htm"_s;

    // Only double-quoted href and src attributes are found.
    static const QRegularExpression reference(u"(?:href|src)=\"([^\"]+)\""_s);
    QStringList broken;
    for (const QString &document : documents) {
        const QString html = readText(document);
        const QDir folder = QFileInfo(document).absoluteDir();
        const QString name = QFileInfo(document).fileName();
        // No text starting with this marker may remain in a delivered page.
        EXPECT_FALSE(html.contains(u"@MARVENTO_"_s)) << name.toStdString() << " still holds a placeholder";
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            // External targets are skipped; only local files are checked.
            if (target.startsWith(u"http:"_s) || target.startsWith(u"https:"_s) || target.startsWith(u"mailto:"_s))
                continue;
            // "seite.html#x" splits into "seite.html" and "x". A bare "#x" refers to the document
            // itself.
            const QString path = target.section(u'#', 0, 0);
            const QString fragment = target.section(u'#', 1);
            const QString file = path.isEmpty() ? document : folder.absoluteFilePath(path);
            if (!QFileInfo::exists(file)) {
                broken << name + u" → "_s + target;
                continue;
            }
            // An anchor counts only as a double-quoted id attribute with exactly that value.
            if (!fragment.isEmpty() && !readText(file).contains(u"id=\"%1\""_s.arg(fragment)))
                broken << name + u" → "_s + target + u" (no such anchor)"_s;
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u"\n"_s).toStdString();
}

} // namespace
