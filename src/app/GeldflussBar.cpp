/*
 * Draws a TMoneyFlow as a horizontal stacked bar with one caption row beneath it. setFlow stores
 * the flow and schedules a repaint. paintEvent then lays each positive part end to end on a euro
 * scale given by xAt, marks the end of the buyer's money with a line and hatches any uncovered
 * costs. captions places the result text at the right end first and fits the buyer text into the
 * room left of it; paintEvent draws exactly those texts. The static helpers work on any flow
 * passed to them, not only the stored one.
 */
#include "app/GeldflussBar.h"

#include "calc/NumberFormat.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QString euroText(double value)
{
    // The amount is formatted with the current locale's decimal separator, then the euro sign is
    // appended.
    return QString::fromStdString(FormatAmount(value, QLocale().decimalPoint().toStdString())) + QStringLiteral(" €");
}

} // namespace

const TGeldflussBar::PartInfo &TGeldflussBar::partInfo(int part)
{
    // The entries must stay in the order of the Part enum, because parts[part] is indexed by it.
    static const PartInfo parts[PartCount] = {
        {"Ware", QStringLiteral("Ware (Einkauf)"), QColor(0x4a, 0x7f, 0xc1)},
        {"Versand", QStringLiteral("Versand (Einkauf)"), QColor(0x7f, 0xb2, 0xe5)},
        {"Verpackung", QStringLiteral("Verpackung"), QColor(0x9a, 0x8a, 0xc8)},
        {"Sonstiges", QStringLiteral("Sonstige Kosten"), QColor(0xb8, 0xc2, 0xcc)},
        {"Gebuehren", QStringLiteral("eBay-Gebühren"), QColor(0xf0, 0xa0, 0x30)},
        {"Umsatzsteuer", QStringLiteral("Umsatzsteuer"), QColor(0xd8, 0xc8, 0x70)},
        {"Gewinn", QStringLiteral("Gewinn"), QColor(0x2e, 0x9b, 0x57)},
    };
    return parts[part];
}

double TGeldflussBar::partAmount(const TMoneyFlow &flow, int part)
{
    // The default branch maps PartGewinn, and any other value including PartCount, to the profit.
    switch (part) {
    case PartWare:
        return flow.Ware;
    case PartVersand:
        return flow.Versand;
    case PartVerpackung:
        return flow.Verpackung;
    case PartSonstiges:
        return flow.Sonstiges;
    case PartGebuehren:
        return flow.Gebuehren;
    case PartUmsatzsteuer:
        return flow.Umsatzsteuer;
    default:
        return flow.Gewinn;
    }
}

double TGeldflussBar::shownShare(const TMoneyFlow &flow, double amount)
{
    // The share follows the shown amount, not the raw one. For example, a shown 2,50 € on a base
    // of 10 gives 25; a zero base gives 0 instead of a division by zero.
    return flow.ShareBase != 0 ? 100 * DisplayedValue(amount) / flow.ShareBase : 0.0;
}

bool TGeldflussBar::isLoss(const TMoneyFlow &flow)
{
    return DisplayedValue(flow.Gewinn) < 0;
}

TGeldflussBar::TGeldflussBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TGeldflussBar::setFlow(const TMoneyFlow &flow)
{
    m_flow = flow;
    update();
}

QSize TGeldflussBar::sizeHint() const
{
    // Three text lines plus 6 pixels: with a font height of 16 the widget is 54 high, and barRect
    // leaves the bar 33 of them.
    return {fontMetrics().horizontalAdvance(QStringLiteral("0")) * 60, fontMetrics().height() * 3 + 6};
}

QSize TGeldflussBar::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("0")) * 30, sizeHint().height()};
}

QRect TGeldflussBar::barRect() const
{
    const QRect area = rect().adjusted(1, 1, -2, -2);
    // One font height plus 2 pixels below the bar is kept free for the caption row, which captions
    // starts at bar.bottom() + 2.
    return {area.left(), area.top(), area.width(), area.height() - fontMetrics().height() - 2};
}

QFont TGeldflussBar::resultFont() const
{
    QFont result = font();
    result.setBold(isLoss(m_flow));
    return result;
}

TGeldflussBar::Captions TGeldflussBar::captions() const
{
    Captions captions;
    // The negated comparison also rejects NaN; this condition matches the placeholder case in
    // paintEvent.
    if (!m_flow.Valid || !(m_flow.KaeuferSumme > 0))
        return captions;
    const QRect bar = barRect();
    const QRect row(bar.left(), bar.bottom() + 2, bar.width(), fontMetrics().height());

    // The profit or loss at the right end, in the words and amount of the legend.
    const bool loss = isLoss(m_flow);
    const QFontMetrics resultMetrics(resultFont());
    captions.resultText = resultMetrics.elidedText((loss ? QStringLiteral("Verlust ") : QStringLiteral("Gewinn ")) +
                                                       euroText(std::abs(DisplayedValue(m_flow.Gewinn))),
                                                   Qt::ElideRight, row.width());
    const int resultWidth = resultMetrics.horizontalAdvance(captions.resultText);
    captions.resultRect = QRect(row.right() + 1 - resultWidth, row.top(), resultWidth, row.height());

    // What the buyer pays, beside the end of the buyer's money and left of the result.
    const QFontMetrics metrics = fontMetrics();
    // Two digit widths are kept as a gap before the result; without any room, the buyer text stays
    // empty.
    const int room = captions.resultRect.left() - metrics.horizontalAdvance(QStringLiteral("00")) - row.left();
    if (room <= 0)
        return captions;
    captions.buyerText =
        metrics.elidedText(QStringLiteral("Käufer zahlt ") + euroText(m_flow.KaeuferSumme), Qt::ElideRight, room);
    const int width = metrics.horizontalAdvance(captions.buyerText);
    // elidedText may return an empty string or, when not even the ellipsis fits, a text wider than
    // room; either way nothing is shown.
    if (captions.buyerText.isEmpty() || width > room) {
        captions.buyerText.clear();
        return captions;
    }
    const int buyerEnd = xAt(m_flow.KaeuferSumme);
    // In the right half the text ends at the line; otherwise it starts 4 pixels after it. For
    // example, with row 0–400, room 250, width 120 and the end at 300: preferred is 180, clamped
    // to 130.
    const int preferred = buyerEnd > row.left() + row.width() / 2 ? buyerEnd - width : buyerEnd + 4;
    captions.buyerRect =
        QRect(std::clamp(preferred, row.left(), row.left() + room - width), row.top(), width, row.height());
    return captions;
}

double TGeldflussBar::scaleEuro() const
{
    // The bar spans what the buyer pays; costs beyond it (a loss) widen the scale so that nothing is cut off.
    return std::max(m_flow.KaeuferSumme, costs());
}

double TGeldflussBar::costs() const
{
    double costs = 0;
    // Every part before the profit counts, each negative amount as zero.
    for (int part = PartWare; part < PartGewinn; ++part)
        costs += std::max(0.0, partAmount(m_flow, part));
    return costs;
}

int TGeldflussBar::xAt(double euro) const
{
    const QRect bar = barRect();
    // For example, with bar left 1, width 400 and a scale of 50 €, 12,50 € maps to x = 101.
    return bar.left() + static_cast<int>(std::lround(euro * bar.width() / scaleEuro()));
}

void TGeldflussBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics = fontMetrics();
    const QRect bar = barRect();

    if (!m_flow.Valid || !(m_flow.KaeuferSumme > 0)) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawRect(bar);
        painter.drawText(bar, Qt::AlignCenter, QStringLiteral("Noch kein Verkaufspreis"));
        return;
    }

    // start accumulates, so each segment begins where the previous one ended. Each right edge is
    // one pixel short, so neighbouring segments never overlap.
    double start = 0;
    for (int part = PartWare; part < PartCount; ++part) {
        const double amount = partAmount(m_flow, part);
        // Non-positive parts, including a negative profit, take no room, so with a loss the costs
        // run past the buyer's end.
        if (!(amount > 0))
            continue;
        const QRect segment(QPoint(xAt(start), bar.top()), QPoint(xAt(start + amount) - 1, bar.bottom()));
        painter.fillRect(segment, partInfo(part).color);
        start += amount;
        // The value-added tax lies outside the base of the shares on the net basis.
        if (part == PartUmsatzsteuer)
            continue;
        const QString share = QString::number(shownShare(m_flow, amount), 'f', 0) + QStringLiteral(" %");
        // A share is only labelled where it fits with 6 pixels to spare.
        if (segment.width() > metrics.horizontalAdvance(share) + 6) {
            painter.setPen(part == PartGewinn || part == PartWare ? Qt::white : Qt::black);
            painter.drawText(segment, Qt::AlignCenter, share);
        }
    }

    const int buyerEnd = xAt(m_flow.KaeuferSumme);
    const bool loss = isLoss(m_flow);
    if (loss) {
        // The loss: the part of the costs that the buyer's money does not cover.
        const QRect lossRect(QPoint(buyerEnd, bar.top()), QPoint(xAt(costs()) - 1, bar.bottom()));
        // A translucent fill goes first, with the hatch pattern drawn over it.
        painter.fillRect(lossRect, QColor(LossColor.red(), LossColor.green(), LossColor.blue(), 110));
        painter.fillRect(lossRect, QBrush(LossColor, Qt::BDiagPattern));
        painter.setPen(QPen(LossColor, 2));
        painter.drawRect(lossRect);
    }
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawLine(buyerEnd, bar.top() - 1, buyerEnd, bar.bottom() + 3);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // Only the buyer's part gets the outline; the loss keeps its own red frame.
    painter.drawRect(QRect(QPoint(bar.left(), bar.top()), QPoint(buyerEnd - 1, bar.bottom())));

    const Captions texts = captions();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(texts.buyerRect, Qt::AlignLeft | Qt::AlignVCenter, texts.buyerText);
    // The bold font is set only after the buyer text has been drawn, so only the result can turn
    // bold.
    painter.setFont(resultFont());
    if (loss)
        painter.setPen(LossColor);
    painter.drawText(texts.resultRect, Qt::AlignLeft | Qt::AlignVCenter, texts.resultText);
}
