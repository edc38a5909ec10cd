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
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cstdio>
#include <memory>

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

struct Heading
{
    int level = 1;
    QString text;
};

QString readUtf8(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().simplified();
}

// The body of one help page prepared for print: links between the pages become plain text (the manual has
// no pages to jump to), pictures are looked up from the page's folder and rendered large enough for print.
QString printableBody(const QString &html, const QString &pageFolder, QTextDocument &doc, QList<Heading> &headings)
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

    static const QRegularExpression headingPattern(u"<h([12])[^>]*>(.*?)</h\\1>"_s,
                                                   QRegularExpression::DotMatchesEverythingOption |
                                                       QRegularExpression::CaseInsensitiveOption);
    for (auto it = headingPattern.globalMatch(result); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        headings.append({match.captured(1).toInt(), plainText(match.captured(2))});
    }
    return result;
}

const QString printStyleSheet = uR"(
body { font-family: "Segoe UI", "Noto Sans", "DejaVu Sans", sans-serif; font-size: 10pt; color: #202020; }
h1 { font-size: 18pt; color: #12935d; page-break-before: always; margin-top: 0px; margin-bottom: 10px; }
h2 { font-size: 13pt; color: #1f5fa8; margin-top: 16px; margin-bottom: 4px; }
h3 { font-size: 11pt; color: #202020; margin-top: 12px; margin-bottom: 4px; }
p, li { margin-top: 3px; margin-bottom: 3px; }
table { border-collapse: collapse; margin-top: 5px; margin-bottom: 8px; }
th { background-color: #eef3f9; font-weight: bold; }
th, td { border: 1px solid #c8d0da; padding: 3px; }
code, kbd, .datei { font-family: "DejaVu Sans Mono", monospace; }
.titel { font-size: 32pt; color: #12935d; font-weight: bold; }
.untertitel { font-size: 16pt; color: #404a56; }
.inhalt { font-size: 18pt; color: #12935d; font-weight: bold; margin-bottom: 8pt; }
.toc1 { font-weight: bold; }
.toc-page { text-align: right; }
.hinweis { color: #505a66; font-size: 9pt; }
)"_s;

QString tocHtml(const QList<Heading> &headings, const QList<int> &pages)
{
    QString html = u"<p class=\"inhalt\" style=\"page-break-before: always;\">Inhalt</p>\n"
                   u"<table width=\"100%\" cellspacing=\"0\" style=\"border-collapse: collapse;\">\n"_s;
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const Heading &heading = headings.at(i);
        // Placeholders of fixed width keep the layout of the first pass when the real numbers come in.
        const QString page = i < pages.size() ? QString::number(pages.at(i)) : u"000"_s;
        const QString indent = heading.level == 1 ? QString() : u"padding-left: 18px;"_s;
        html += u"<tr><td style=\"border: none; %1\" class=\"toc%2\">%3</td>"
                u"<td style=\"border: none;\" width=\"40\" align=\"right\" class=\"toc%2\">%4</td></tr>\n"_s.arg(
                    indent, QString::number(heading.level), heading.text.toHtmlEscaped(), page);
    }
    return html + u"</table>\n"_s;
}

// The page on which every heading of the chapters starts, in document order.
QList<int> headingPages(const QTextDocument &doc)
{
    QList<int> pages;
    const qreal pageHeight = doc.pageSize().height();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 2)
            continue;
        const QTextLayout *layout = block.layout();
        qreal top = doc.documentLayout()->blockBoundingRect(block).top();
        if (layout != nullptr && layout->lineCount() > 0)
            top = layout->position().y() + layout->lineAt(0).y();
        pages.append(static_cast<int>(top / pageHeight) + 1);
    }
    return pages;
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

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultStyleSheet(printStyleSheet);
    doc.setDocumentMargin(0);

    QList<Heading> headings;
    QString chapters;
    for (const QString &pagePath : args.mid(2)) {
        bool ok = false;
        const QString html = readUtf8(pagePath, &ok);
        if (!ok) {
            fail(u"cannot read "_s + pagePath);
            return 1;
        }
        chapters += printableBody(html, QFileInfo(pagePath).absolutePath(), doc, headings);
    }

    // The application icon from the pictures beside the first page.
    const QString iconFile = QDir(QFileInfo(args.at(2)).absolutePath()).filePath(u"bilder/app.svg"_s);
    const QUrl titlePicture = QUrl::fromLocalFile(iconFile);
    doc.addResource(QTextDocument::ImageResource, titlePicture, renderSvg(iconFile, 512));
    const QString title =
        u"<p style=\"margin-top: 160px;\"><img src=\"%2\" width=\"128\" height=\"128\"></p>"
        u"<p class=\"titel\" style=\"margin-top: 24px;\">Marvento</p>"
        u"<p class=\"untertitel\">Gebühren- und Gewinnrechner für eBay-Verkäufer</p>"
        u"<p class=\"untertitel\">Handbuch zu Version %1</p>"_s.arg(version.toHtmlEscaped(), titlePicture.toString());

    const int footerHeight = writer.resolution() / 3; // a third of an inch below the text for the page number
    const QRectF paintRect(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    doc.setPageSize(QSizeF(paintRect.width(), paintRect.height() - footerHeight));

    QList<int> pages;
    for (int pass = 0; pass < 3; ++pass) {
        doc.setHtml(u"<html><body>"_s + title + tocHtml(headings, pages) + chapters + u"</body></html>"_s);
        const QList<int> found = headingPages(doc);
        if (found.size() != headings.size()) {
            fail(u"the headings of the pages could not be found in the layout"_s);
            return 1;
        }
        if (found == pages)
            break;
        pages = found;
    }

    QPainter painter(&writer);
    if (!painter.isActive()) {
        fail(u"cannot write "_s + output);
        return 1;
    }
    const int pageCount = doc.pageCount();
    QFont footerFont(u"DejaVu Sans"_s);
    footerFont.setPointSizeF(8);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        const qreal height = doc.pageSize().height();
        painter.save();
        painter.translate(0, -page * height);
        doc.drawContents(&painter, QRectF(0, page * height, doc.pageSize().width(), height));
        painter.restore();
        if (page > 0) {
            painter.setFont(footerFont);
            painter.setPen(QColor(0x70, 0x78, 0x84));
            const QRectF footer(0, paintRect.height() - footerHeight * 0.6, paintRect.width(), footerHeight * 0.6);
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
