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
    // A part's share, from the shown amount, of the base of the main window's "Prozentuale …" fields.
    static double shownShare(const TMoneyFlow &flow, double amount);
    // The profit reads as a loss where its shown amount is below 0,00 €, in the bar and the legend alike.
    static bool isLoss(const TMoneyFlow &flow);
    // A loss reads in this red wherever it is shown.
    static constexpr QColor LossColor{0xd3, 0x2f, 0x2f};

    explicit TGeldflussBar(QWidget *parent = nullptr);

    void setFlow(const TMoneyFlow &flow);
    const TMoneyFlow &flow() const { return m_flow; }

    // The texts under the bar and their places: what the buyer pays under the end of the buyer's money, and the
    // profit or loss at the right end. They never overlap; the first is shortened where the bar is too narrow.
    struct Captions
    {
        QString buyerText;
        QRect buyerRect;
        QString resultText; // "Gewinn 12,34 €" or "Verlust 0,01 €"
        QRect resultRect;
    };
    Captions captions() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect barRect() const;
    QFont resultFont() const;
    double costs() const;
    double scaleEuro() const;
    int xAt(double euro) const;

    TMoneyFlow m_flow;
};
