// Build-time helper for the delivered documents, run on the offscreen platform:
//
//   doctool icons <svg> <output folder> <name> <size>...
//       renders the SVG to <output folder>/<size>x<size>/apps/<name>.png for every size (hicolor layout)
//   doctool pdf <output pdf> <version> <page.html>...
//       sets the help pages (in this order) as an A4 manual with a title page and a table of contents

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "doctool: %s\n", qPrintable(message));
}

QImage renderSvg(const QString &path, int pixels)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return image;
}

int renderIcons(const QStringList &args)
{
    if (args.size() < 4) {
        fail(u"icons needs <svg> <output folder> <name> <size>..."_s);
        return 2;
    }
    const QString svg = args.at(0);
    const QDir root(args.at(1));
    const QString name = args.at(2);
    for (const QString &sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            fail(u"bad size "_s + sizeText);
            return 2;
        }
        const QImage image = renderSvg(svg, size);
        if (image.isNull()) {
            fail(u"cannot read "_s + svg);
            return 1;
        }
        const QString folder = u"%1x%1/apps"_s.arg(size);
        if (!root.mkpath(folder) || !image.save(root.filePath(folder + u'/' + name + u".png"_s))) {
            fail(u"cannot write the %1 pixel icon"_s.arg(size));
            return 1;
        }
    }
    return 0;
}

// --- The manual ---
//
// The manual is set page by page: every part (title, table of contents, one chapter per help page) is laid out
// once as an endless strip of the page's width, and each printed page shows one slice of such a strip. A slice
// ends only where nothing is cut: between paragraphs, between the lines of a longer paragraph or between table
// rows, never right after a heading or between a table's header row and its first row. A table that goes on
// over the page repeats its header row at the top of the next page. Every line of text is drawn once, on the
// page where it is seen: the painter draws only the lines inside the slice, not just clips away the others.

struct Heading
{
    int level = 1;
    QString text;
    int page = 0;
};

QString readUtf8(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

// The body of one help page prepared for print: links between the pages become plain text (the manual has
// no pages to jump to), pictures are looked up from the page's folder and rendered large enough for print, and a
// table's first row of header cells is marked as its header, which the manual repeats on every page of the table.
QString printableBody(const QString &html, const QString &pageFolder, QTextDocument &doc)
{
    static const QRegularExpression bodyPattern(u"<body[^>]*>(.*)</body>"_s,
                                                QRegularExpression::DotMatchesEverythingOption |
                                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch bodyMatch = bodyPattern.match(html);
    QString body = bodyMatch.hasMatch() ? bodyMatch.captured(1) : html;

    // The navigation bar, the page footer and blocks marked "nur-bildschirm" (such as a page's list of the other
    // pages, which the manual's table of contents replaces) belong to the browser view only.
    static const QRegularExpression screenOnly(
        u"<(nav|footer)\\b[^>]*>.*?</\\1>|<div class=\"nur-bildschirm\">.*?</div>"_s,
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    body.remove(screenOnly);

    static const QRegularExpression localLink(u"<a\\s+href=\"(?!https?:|mailto:)[^\"]*\"[^>]*>(.*?)</a>"_s,
                                              QRegularExpression::DotMatchesEverythingOption |
                                                  QRegularExpression::CaseInsensitiveOption);
    body.replace(localLink, u"\\1"_s);

    static const QRegularExpression headerRow(u"(<table\\b[^>]*>)\\s*(<tr\\b[^>]*>\\s*<th\\b.*?</tr>)"_s,
                                              QRegularExpression::DotMatchesEverythingOption |
                                                  QRegularExpression::CaseInsensitiveOption);
    body.replace(headerRow, u"\\1<thead>\\2</thead>"_s);

    static const QRegularExpression imgPattern(u"<img([^>]*)src=\"([^\"]+)\""_s,
                                               QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = imgPattern.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString file = QDir(pageFolder).absoluteFilePath(match.captured(2));
        const QUrl key = QUrl::fromLocalFile(file);
        if (doc.resource(QTextDocument::ImageResource, key).isNull()) {
            QImage image = file.endsWith(u".svg"_s, Qt::CaseInsensitive) ? renderSvg(file, 128) : QImage(file);
            if (image.isNull())
                fail(u"picture not found: "_s + file);
            doc.addResource(QTextDocument::ImageResource, key, image);
        }
        result += body.mid(last, match.capturedStart(0) - last);
        result += u"<img"_s + match.captured(1) + u"src=\""_s + key.toString() + u'"';
        last = match.capturedEnd(0);
    }
    result += body.mid(last);
    return result;
}

const QString printStyleSheet = uR"(
body { font-family: "Segoe UI", "Noto Sans", "DejaVu Sans", sans-serif; font-size: 10pt; color: #202020; }
h1 { font-size: 18pt; color: #12935d; margin-top: 0px; margin-bottom: 10px; }
h2 { font-size: 13pt; color: #1f5fa8; margin-top: 16px; margin-bottom: 4px; }
h3 { font-size: 11pt; color: #202020; margin-top: 12px; margin-bottom: 4px; }
p, li { margin-top: 3px; margin-bottom: 3px; }
table { border-collapse: collapse; margin-top: 5px; margin-bottom: 8px; }
th { background-color: #eef3f9; font-weight: bold; }
th, td { border: 1px solid #c8d0da; padding: 3px; }
code, kbd, .datei { font-family: "DejaVu Sans Mono", monospace; }
.titel { font-size: 32pt; color: #12935d; font-weight: bold; }
.untertitel { font-size: 16pt; color: #404a56; }
.inhalt { font-size: 18pt; color: #12935d; font-weight: bold; margin-top: 0px; margin-bottom: 8pt; }
.toc1 { font-weight: bold; }
.hinweis { color: #505a66; font-size: 9pt; }
)"_s;

// The table of contents. `spacing` 0 is the normal look; the higher steps set the entries closer together, so
// that a longer list still fits on one page.
QString tocHtml(const QList<Heading> &headings, int spacing)
{
    static constexpr int steps = 6;
    static const int padding[steps] = {3, 2, 1, 0, 0, 0};
    static const double fontSize[steps] = {10, 10, 9.5, 9, 8.5, 8};
    const int step = std::clamp(spacing, 0, steps - 1);
    QString html = u"<p class=\"inhalt\">Inhalt</p>\n"
                   u"<table width=\"100%\" cellspacing=\"0\" style=\"border-collapse: collapse; font-size: %1pt;\">\n"_s
                       .arg(fontSize[step]);
    const QString cellStyle = u"border: none; padding-top: %1px; padding-bottom: %1px;"_s.arg(padding[step]);
    for (const Heading &heading : headings) {
        // Placeholders of fixed width keep the layout of the first pass when the real numbers come in.
        const QString page = heading.page > 0 ? QString::number(heading.page) : u"000"_s;
        const QString indent = heading.level == 1 ? QString() : u" padding-left: 18px;"_s;
        html += u"<tr><td style=\"%1%2\" class=\"toc%3\">%4</td>"
                u"<td style=\"%1\" width=\"40\" align=\"right\" class=\"toc%3\">%5</td></tr>\n"_s.arg(
                    cellStyle, indent, QString::number(heading.level), heading.text.toHtmlEscaped(), page);
    }
    return html + u"</table>\n"_s;
}

// One part of the manual laid out as an endless strip of the page's width.
class Strip
{
public:
    Strip(QPaintDevice *device, qreal width)
    {
        m_doc.documentLayout()->setPaintDevice(device);
        m_doc.setDefaultStyleSheet(printStyleSheet);
        m_doc.setDocumentMargin(0);
        // Lines break between words only; a word is never split.
        QTextOption option = m_doc.defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        m_doc.setDefaultTextOption(option);
        m_doc.setTextWidth(width);
    }

    QTextDocument &document() { return m_doc; }
    const QTextDocument &document() const { return m_doc; }

    void setHtml(const QString &body) { m_doc.setHtml(u"<html><body>"_s + body + u"</body></html>"_s); }

    qreal height() const { return m_doc.documentLayout()->documentSize().height(); }
    qreal width() const { return m_doc.documentLayout()->documentSize().width(); }

    // The headings of levels 1 and 2 with the place of their first line.
    QList<std::pair<Heading, qreal>> headings() const
    {
        QList<std::pair<Heading, qreal>> result;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level >= 1 && level <= 2 && block.layout()->lineCount() > 0)
                result.append({Heading{level, block.text().simplified(), 0}, lineTop(block, 0)});
        }
        return result;
    }

    qreal lineTop(const QTextBlock &block, int line) const
    {
        return blockOrigin(block).y() + block.layout()->lineAt(line).y();
    }
    qreal lineBottom(const QTextBlock &block, int line) const
    {
        const QTextLine textLine = block.layout()->lineAt(line);
        return blockOrigin(block).y() + textLine.y() + textLine.height();
    }

    // Where the block's own coordinates start in the strip, also for blocks inside table cells.
    QPointF blockOrigin(const QTextBlock &block) const
    {
        const QRectF rect = m_doc.documentLayout()->blockBoundingRect(block);
        return rect.topLeft() - block.layout()->boundingRect().topLeft();
    }

private:
    QTextDocument m_doc;
};

// A place where a page may end. The page shows the strip down to `end`; the next page goes on at `next`. Inside
// a table the next page first repeats the header row, the strip from `headerTop` to `headerEnd`; the rows go on
// below it, placed so that the border under the header row and the one above the next row fall together.
struct Break
{
    qreal end = 0;
    qreal next = 0;
    bool preferred = true; // false: only when nothing better fits, such as between a heading and its text
    qreal headerTop = 0;
    qreal headerEnd = 0;
    qreal overlap = 0; // how far `end` and `next` reach past the border between two rows
    QTextBlock block;  // a paragraph that goes on over the page, from this line
    int line = 0;

    bool repeatsHeader() const { return headerEnd > headerTop; }
};

struct Slice
{
    const Strip *strip = nullptr;
    qreal top = 0; // the part of the strip shown
    qreal bottom = 0;
    qreal pageY = 0;     // where `top` lands on the page
    QTextBlock block;    // a paragraph begun on the page before, shown from this line
    int line = 0;
};

struct Page
{
    QList<Slice> slices;
    qreal contentTop = 0; // where the page's own part of the strip begins (below a repeated header)
};

// The lines of the blocks in a table cell, from the cell's first to its last block.
void cellExtent(const Strip &strip, const QTextTableCell &cell, qreal *top, qreal *bottom)
{
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const int lines = block.layout()->lineCount();
        if (lines > 0) {
            *top = std::min(*top, strip.lineTop(block, 0));
            *bottom = std::max(*bottom, strip.lineBottom(block, lines - 1));
        }
        if (block == last)
            break;
    }
}

struct Unit
{
    qreal top = 0;
    qreal bottom = 0;
    bool keepWithNext = false;
};

// The rows of a table as a unit, with a break between every two rows that no cell spans, except right below the
// header rows, so that a header never stands alone at the bottom of a page.
Unit tableUnit(const Strip &strip, QTextTable *table, QList<Break> &breaks)
{
    const int rows = table->rows();
    const int columns = table->columns();
    constexpr qreal none = std::numeric_limits<qreal>::max();
    QList<qreal> textTop(rows, none);
    QList<qreal> textBottom(rows, -none);
    QList<bool> spannedBelow(rows, false);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const int lastRow = r + cell.rowSpan() - 1;
            for (int s = r; s < lastRow; ++s)
                spannedBelow[s] = true;
            qreal top = none;
            qreal bottom = -none;
            cellExtent(strip, cell, &top, &bottom);
            textTop[r] = std::min(textTop[r], top);
            textBottom[lastRow] = std::max(textBottom[lastRow], bottom);
        }
    }
    // The border between two rows lies halfway between their text, with the cells' padding on either side; a slice
    // that ends or begins there takes in the whole border line and no text.
    const auto border = [&](int r) { return (textBottom[r] + textTop[r + 1]) / 2; };
    const auto overlap = [&](int r) { return (textTop[r + 1] - textBottom[r]) / 10; };

    const int headerRows = std::min(table->format().headerRowCount(), rows - 1);
    qreal headerTop = 0;
    qreal headerEnd = 0;
    if (headerRows > 0) {
        const int last = headerRows - 1;
        headerTop = textTop[0] - (border(last) - textBottom[last]) - overlap(last);
        headerEnd = border(last) + overlap(last);
    }
    for (int r = std::max(headerRows, 0); r + 1 < rows; ++r) {
        if (spannedBelow[r] || textTop[r + 1] < textBottom[r])
            continue;
        Break candidate;
        candidate.end = border(r) + overlap(r);
        candidate.next = border(r) - overlap(r);
        candidate.overlap = overlap(r);
        candidate.headerTop = headerTop;
        candidate.headerEnd = headerEnd;
        breaks.append(candidate);
    }
    // The table's outer border lies as far outside its text as the borders between its rows. (The layout's
    // frame rectangle of a table is no help here: Qt places it at the text of the first cell.)
    qreal outside = 0;
    for (int r = 0; r + 1 < rows; ++r) {
        if (textTop[r + 1] > textBottom[r])
            outside = std::max(outside, (textTop[r + 1] - textBottom[r]) * 0.7);
    }
    if (outside == 0) {
        const QRectF frame = strip.document().documentLayout()->frameBoundingRect(table);
        outside = (frame.height() - (textBottom[rows - 1] - textTop[0])) / 3;
    }
    return {textTop[0] - outside, textBottom[rows - 1] + outside, false};
}

// The break between two units; a table's border may reach into the space above or below it.
Break between(const Unit &above, const Unit &below)
{
    Break result;
    result.end = std::min(above.bottom, below.top);
    result.next = std::max(result.end, below.top);
    result.preferred = !above.keepWithNext;
    return result;
}

// Every place where a page of the strip may end, in order, and the extent of the strip's content.
QList<Break> breaksOf(const Strip &strip, qreal *contentTop, qreal *contentBottom)
{
    QList<Break> breaks;
    QList<Unit> units;
    const QTextDocument &doc = strip.document();
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            QList<Break> inside;
            const Unit unit = tableUnit(strip, table, inside);
            if (!units.isEmpty())
                breaks.append(between(units.last(), unit));
            breaks.append(inside);
            units.append(unit);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const int lines = block.isValid() ? block.layout()->lineCount() : 0;
        if (lines == 0 || block.text().trimmed().isEmpty())
            continue; // empty blocks (such as the one after a table) show nothing
        // A heading stays with what follows, and so does a line that introduces a list or table.
        const bool keepWithNext = block.blockFormat().headingLevel() > 0 || block.text().trimmed().endsWith(u':');
        const Unit unit{strip.lineTop(block, 0), strip.lineBottom(block, lines - 1), keepWithNext};
        if (!units.isEmpty())
            breaks.append(between(units.last(), unit));
        // A paragraph may go over the page with at least two of its lines on either page; a list item, whose
        // number stands at its first line, only when nothing else fits.
        const bool listItem = block.textList() != nullptr;
        for (int line = 1; line < lines; ++line) {
            const bool preferred = !listItem && line >= 2 && lines - line >= 2;
            // A line's height is rounded up, so it may reach a hair into the next line: the page ends where the
            // next line begins.
            const qreal at = strip.lineTop(block, line);
            Break inside;
            inside.end = inside.next = at;
            inside.preferred = preferred;
            inside.block = block;
            inside.line = line;
            breaks.append(inside);
        }
        units.append(unit);
    }
    *contentTop = units.isEmpty() ? 0 : units.first().top;
    *contentBottom = units.isEmpty() ? 0 : units.last().bottom;
    return breaks;
}

// The strip cut into pages of the given height.
QList<Page> paginate(const Strip &strip, qreal pageHeight)
{
    qreal top = 0;
    qreal bottom = 0;
    const QList<Break> breaks = breaksOf(strip, &top, &bottom);
    const Strip *doc = &strip;

    QList<Page> pages;
    Page page;
    page.contentTop = top;
    qreal pageY = 0;
    QTextBlock block;
    int line = 0;
    for (;;) {
        const qreal room = pageHeight - pageY;
        if (bottom - top <= room) {
            page.slices.append({doc, top, bottom, pageY, block, line});
            pages.append(page);
            return pages;
        }
        const Break *best = nullptr;
        const Break *fallback = nullptr;
        for (const Break &candidate : breaks) {
            if (candidate.next <= top || candidate.end <= top || candidate.end - top > room)
                continue;
            (candidate.preferred ? best : fallback) = &candidate;
        }
        if (best == nullptr)
            best = fallback;
        Break cut;
        if (best != nullptr) {
            cut = *best;
        } else {
            // Nothing fits between two breaks (a picture or table row taller than a page): cut where the page ends.
            fail(u"a part of the manual is taller than a page and is cut"_s);
            cut.end = cut.next = top + room;
        }
        page.slices.append({doc, top, cut.end, pageY, block, line});
        pages.append(page);

        page = Page();
        pageY = 0;
        if (cut.repeatsHeader() && cut.headerEnd - cut.headerTop < pageHeight / 3) {
            page.slices.append({doc, cut.headerTop, cut.headerEnd, 0, {}, 0});
            // The header's lower border and the border above the next row are the same line on the page.
            pageY = (cut.headerEnd - cut.headerTop) - 2 * cut.overlap;
        }
        top = cut.next;
        block = cut.block;
        line = cut.line;
        page.contentTop = top;
    }
}

// The page of the strip on which a place of it is shown.
int pageOf(const QList<Page> &pages, qreal y)
{
    int index = 0;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).contentTop <= y)
            index = i;
    }
    return index;
}

void drawSlice(QPainter &painter, const Slice &slice, qreal width)
{
    // The painter clips pictures and borders to the slice; text lines are drawn only when they lie within it,
    // which the layout decides from the paint context's clip, held a hair (two dots at 300 dpi) inside the slice.
    const qreal hair = 2;
    const QRectF shown(-2 * hair, slice.top, width + 4 * hair, slice.bottom - slice.top);
    painter.save();
    painter.translate(0, slice.pageY - slice.top);
    painter.setClipRect(shown);
    qreal textTop = slice.top;
    if (slice.block.isValid()) {
        // The layout would draw a paragraph's line above the clip as well (Qt draws from the last line that lies
        // wholly above it): the rest of a paragraph begun on the page before is drawn line by line here, and the
        // layout draws only what follows it.
        const QTextLayout *layout = slice.block.layout();
        const QPointF origin = slice.strip->blockOrigin(slice.block);
        for (int i = slice.line; i < layout->lineCount(); ++i) {
            const QTextLine textLine = layout->lineAt(i);
            if (origin.y() + textLine.y() >= slice.bottom - hair)
                break;
            textLine.draw(&painter, origin);
        }
        textTop = std::max(textTop, origin.y() + layout->boundingRect().bottom());
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(shown.left(), textTop + hair), QPointF(shown.right(), slice.bottom - hair));
    if (context.clip.height() > 0)
        slice.strip->document().documentLayout()->draw(&painter, context);
    painter.restore();
}

int writeManual(const QStringList &args)
{
    if (args.size() < 3) {
        fail(u"pdf needs <output pdf> <version> <page.html>..."_s);
        return 2;
    }
    const QString output = args.at(0);
    const QString version = args.at(1);

    QPdfWriter writer(output);
    writer.setResolution(300);
    writer.setTitle(u"Marvento – Handbuch"_s);
    writer.setCreator(u"Marvento"_s);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 14),
                                     QPageLayout::Millimeter));
    const int footerHeight = writer.resolution() / 3; // a third of an inch below the text for the page number
    const qreal pageWidth = writer.width();
    const qreal pageHeight = writer.height() - footerHeight;

    // The chapters, one for each help page, each beginning on a page of its own.
    std::vector<std::unique_ptr<Strip>> chapters;
    for (const QString &pagePath : args.mid(2)) {
        bool ok = false;
        const QString html = readUtf8(pagePath, &ok);
        if (!ok) {
            fail(u"cannot read "_s + pagePath);
            return 1;
        }
        auto chapter = std::make_unique<Strip>(&writer, pageWidth);
        chapter->setHtml(printableBody(html, QFileInfo(pagePath).absolutePath(), chapter->document()));
        if (chapter->width() > pageWidth + 0.5) {
            // A table whose words do not fit side by side: rather break a word than cut off the table.
            fail(u"%1 is too wide for the page; its words are broken where needed"_s.arg(pagePath));
            QTextOption option = chapter->document().defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            chapter->document().setDefaultTextOption(option);
            chapter->setHtml(printableBody(html, QFileInfo(pagePath).absolutePath(), chapter->document()));
        }
        chapters.push_back(std::move(chapter));
    }
    QList<QList<Page>> chapterPages;
    QList<Heading> headings;
    QList<std::pair<int, int>> headingPlaces; // chapter and page within it
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        chapterPages.append(paginate(*chapters[c], pageHeight));
        for (const auto &[heading, y] : chapters[c]->headings()) {
            headings.append(heading);
            headingPlaces.append({static_cast<int>(c), pageOf(chapterPages.last(), y)});
        }
    }

    // The title page with the application icon from the pictures beside the first page.
    Strip title(&writer, pageWidth);
    const QString iconFile = QDir(QFileInfo(args.at(2)).absolutePath()).filePath(u"bilder/app.svg"_s);
    const QUrl titlePicture = QUrl::fromLocalFile(iconFile);
    title.document().addResource(QTextDocument::ImageResource, titlePicture, renderSvg(iconFile, 512));
    title.setHtml(u"<p style=\"margin-top: 160px;\"><img src=\"%2\" width=\"128\" height=\"128\"></p>"
                  u"<p class=\"titel\" style=\"margin-top: 24px;\">Marvento</p>"
                  u"<p class=\"untertitel\">Gebühren- und Gewinnrechner für eBay-Verkäufer</p>"
                  u"<p class=\"untertitel\">Handbuch zu Version %1</p>"_s.arg(version.toHtmlEscaped(),
                                                                               titlePicture.toString()));

    // The table of contents on one page, set closer where the headings need it. Its page count decides where
    // the chapters begin; the numbers have a fixed width, so filling them in changes nothing else.
    Strip toc(&writer, pageWidth);
    int spacing = 0;
    for (;; ++spacing) {
        toc.setHtml(tocHtml(headings, spacing));
        if (toc.height() <= pageHeight || spacing >= 5)
            break;
    }
    QList<Page> tocPages = paginate(toc, pageHeight);
    const auto fillInPages = [&] {
        int first = 1 + static_cast<int>(tocPages.size()) + 1;
        QList<int> chapterStart;
        for (const QList<Page> &pages : chapterPages) {
            chapterStart.append(first);
            first += static_cast<int>(pages.size());
        }
        for (qsizetype i = 0; i < headings.size(); ++i)
            headings[i].page = chapterStart.at(headingPlaces.at(i).first) + headingPlaces.at(i).second;
        toc.setHtml(tocHtml(headings, spacing));
        tocPages = paginate(toc, pageHeight);
    };
    const qsizetype placeholderPages = tocPages.size();
    fillInPages();
    if (tocPages.size() != placeholderPages)
        fillInPages();

    QList<Page> pages;
    pages.append(paginate(title, pageHeight).first());
    pages.append(tocPages);
    for (const QList<Page> &chapter : chapterPages)
        pages.append(chapter);

    QPainter painter(&writer);
    if (!painter.isActive()) {
        fail(u"cannot write "_s + output);
        return 1;
    }
    const qsizetype pageCount = pages.size();
    QFont footerFont(u"DejaVu Sans"_s);
    footerFont.setPointSizeF(8);
    for (qsizetype page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        for (const Slice &slice : pages.at(page).slices)
            drawSlice(painter, slice, pageWidth);
        if (page > 0) {
            painter.setFont(footerFont);
            painter.setPen(QColor(0x70, 0x78, 0x84));
            const QRectF footer(0, writer.height() - footerHeight * 0.6, pageWidth, footerHeight * 0.6);
            painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, u"Marvento %1 – Handbuch"_s.arg(version));
            painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                             u"Seite %1 von %2"_s.arg(page + 1).arg(pageCount));
        }
    }
    painter.end();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        fail(u"usage: doctool icons|pdf ..."_s);
        return 2;
    }
    if (args.first() == u"icons"_s)
        return renderIcons(args.mid(1));
    if (args.first() == u"pdf"_s)
        return writeManual(args.mid(1));
    fail(u"unknown command "_s + args.first());
    return 2;
}
