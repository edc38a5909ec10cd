#pragma once

#include "calc/Pricing.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A horizontal stacked bar of what the buyer pays: purchase costs, fees, VAT (net basis) and profit. A loss
// reaches beyond the end of the buyer's money and is drawn in red there.
class TGeldflussBar : public QWidget
{
    Q_OBJECT

public:
    // The parts of the money flow, in the order of the bar and its legend.
    enum Part
    {
        PartWare,
        PartVersand,
        PartVerpackung,
        PartSonstiges,
        PartGebuehren,
        PartUmsatzsteuer,
        PartGewinn,
        PartCount
    };
    struct PartInfo
    {
        const char *name; // the legend's object names are built from it
        QString caption;
        QColor color;
    };
    static const PartInfo &partInfo(int part);
    static double partAmount(const TMoneyFlow &flow, int part);
    // A part's share of what the buyer pays, from the shown amounts of both (as the main window would show them).
    static double shownShare(const TMoneyFlow &flow, double amount);
    // A loss reads in this red wherever it is shown.
    static constexpr QColor LossColor{0xd3, 0x2f, 0x2f};

    explicit TGeldflussBar(QWidget *parent = nullptr);

    void setFlow(const TMoneyFlow &flow);
    const TMoneyFlow &flow() const { return m_flow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TMoneyFlow m_flow;
};
