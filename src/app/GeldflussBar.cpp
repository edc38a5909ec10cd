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
    return QString::fromStdString(FormatAmount(value, QLocale().decimalPoint().toStdString())) + QStringLiteral(" €");
}

} // namespace

const TGeldflussBar::PartInfo &TGeldflussBar::partInfo(int part)
{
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
    const double total = DisplayedValue(flow.KaeuferSumme);
    return total != 0 ? 100 * DisplayedValue(amount) / total : 0.0;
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
    return {fontMetrics().horizontalAdvance(QStringLiteral("0")) * 60, fontMetrics().height() * 3 + 6};
}

QSize TGeldflussBar::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("0")) * 30, sizeHint().height()};
}

void TGeldflussBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    const QRect area = rect().adjusted(1, 1, -2, -2);
    const QRect bar(area.left(), area.top(), area.width(), area.height() - textHeight - 2);

    if (!m_flow.Valid || !(m_flow.KaeuferSumme > 0)) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawRect(bar);
        painter.drawText(bar, Qt::AlignCenter, QStringLiteral("Noch kein Verkaufspreis"));
        return;
    }

    // The bar spans what the buyer pays; costs beyond it (a loss) widen the scale so that nothing is cut off.
    double costs = 0;
    for (int part = PartWare; part < PartGewinn; ++part)
        costs += std::max(0.0, partAmount(m_flow, part));
    const double scale = std::max(m_flow.KaeuferSumme, costs);
    const double pixelsPerEuro = bar.width() / scale;
    const auto xAt = [&](double euro) {
        return bar.left() + static_cast<int>(std::lround(euro * pixelsPerEuro));
    };

    double start = 0;
    for (int part = PartWare; part < PartCount; ++part) {
        const double amount = partAmount(m_flow, part);
        if (!(amount > 0))
            continue;
        const QRect segment(QPoint(xAt(start), bar.top()), QPoint(xAt(start + amount) - 1, bar.bottom()));
        painter.fillRect(segment, partInfo(part).color);
        const QString share = QString::number(shownShare(m_flow, amount), 'f', 0) + QStringLiteral(" %");
        if (segment.width() > metrics.horizontalAdvance(share) + 6) {
            painter.setPen(part == PartGewinn || part == PartWare ? Qt::white : Qt::black);
            painter.drawText(segment, Qt::AlignCenter, share);
        }
        start += amount;
    }

    const int buyerEnd = xAt(m_flow.KaeuferSumme);
    if (m_flow.Gewinn < 0) {
        // The loss: the part of the costs that the buyer's money does not cover.
        const QRect loss(QPoint(buyerEnd, bar.top()), QPoint(xAt(costs) - 1, bar.bottom()));
        painter.fillRect(loss, QColor(LossColor.red(), LossColor.green(), LossColor.blue(), 110));
        painter.fillRect(loss, QBrush(LossColor, Qt::BDiagPattern));
        painter.setPen(QPen(LossColor, 2));
        painter.drawRect(loss);
    }
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawLine(buyerEnd, bar.top() - 1, buyerEnd, bar.bottom() + 3);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(QRect(QPoint(bar.left(), bar.top()), QPoint(buyerEnd - 1, bar.bottom())));

    // Caption under the end of the buyer's money, and the loss in words beside it.
    const QRect captionRow(area.left(), bar.bottom() + 2, area.width(), textHeight);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString buyerText = QStringLiteral("Käufer zahlt ") + euroText(m_flow.KaeuferSumme);
    const Qt::Alignment buyerAlignment = buyerEnd > area.left() + area.width() / 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                                                   : Qt::AlignLeft | Qt::AlignVCenter;
    QRect buyerRect = captionRow;
    if (buyerAlignment & Qt::AlignRight)
        buyerRect.setRight(buyerEnd);
    else
        buyerRect.setLeft(buyerEnd + 4);
    painter.drawText(buyerRect, static_cast<int>(buyerAlignment), buyerText);
    if (m_flow.Gewinn < 0) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(LossColor);
        painter.drawText(captionRow, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Verlust ") + euroText(-DisplayedValue(m_flow.Gewinn)));
    }
}
