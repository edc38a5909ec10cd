#pragma once

#include "calc/Calculation.h"
#include "calc/Pricing.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <optional>
#include <vector>

class IniFile;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class TFrmMain;

// The shipping comparison as a table: one row per method in the main window's order.
class TVersandvergleichModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColVersandart,
        ColPorto,
        ColGebuehren,
        ColGewinnProArtikel,
        ColGewinn,
        ColHinweis,
        ColumnCount
    };
    // Sorting reads this role: numbers as numbers, the method column in the main window's order.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<TShippingComparisonRow> rows, TShippingMethod current);
    const std::vector<TShippingComparisonRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The method's caption with the surcharges that count for it, e.g. "Brief Standard + PRIO".
    static QString methodText(const TShippingComparisonRow &row);
    static QString hintText(const TShippingComparisonRow &row);

private:
    std::vector<TShippingComparisonRow> m_rows;
    TShippingMethod m_current = smNone;
};

// A horizontal stacked bar of what the buyer pays: purchase costs, fees, VAT (net basis) and profit. A loss
// reaches beyond the end of the buyer's money and is drawn in red there.
class TGeldflussBar : public QWidget
{
    Q_OBJECT

public:
    explicit TGeldflussBar(QWidget *parent = nullptr);

    void setFlow(const TMoneyFlow &flow);
    const TMoneyFlow &flow() const { return m_flow; }

    // The colour of each part, shared with the legend.
    static QColor partColor(int part);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TMoneyFlow m_flow;
};

// The tool window "Preisrechner": the price for a wanted profit and the break-even price, every shipping method
// side by side, and where the buyer's money goes. It follows every recalculation of the main window and writes
// back only through the main window's own controls (the price field, the shipping choice).
class TFrmPreisrechner : public QWidget
{
    Q_OBJECT

public:
    // The parts of the money flow, in the order of the bar and the legend.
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

    explicit TFrmPreisrechner(TFrmMain *mainWindow);
    ~TFrmPreisrechner() override;

    // A recalculation of the main window: everything shown here follows it.
    void calculated(const TCalcInput &input, const TSellerProfile &profile, const TCalcResult &result);

    void setTouchMode(bool touch);

    // The window's own section of the main settings file.
    static const QString Section;
    void readSettings(IniFile &ini);
    void writeSettings(IniFile &ini);

    // The wanted price last found, in cents.
    std::optional<std::int64_t> wunschPreis() const { return m_wunschPreis; }

private:
    void refresh();
    void refreshWunschpreis();
    void refreshComparison();
    void refreshGeldfluss();
    TComparisonOptions comparisonOptions() const;
    void BtnUebernehmenClick();
    void TblVersandvergleichClick(const QModelIndex &index);
    void updateSizes();

    TFrmMain *m_main;
    // The main window's controls this window reads beyond the recalculation's input.
    QCheckBox *m_prio = nullptr;
    QCheckBox *m_nachnahme = nullptr;
    QList<QLineEdit *> m_parcel;
    bool m_lossShown = false;
    std::optional<TCalcInput> m_input;
    TSellerProfile m_profile;
    TCalcResult m_result;
    std::optional<std::int64_t> m_wunschPreis;

    QLineEdit *EdtWunschGewinn = nullptr;
    QRadioButton *RadWunschEuro = nullptr;
    QRadioButton *RadWunschProzent = nullptr;
    QLabel *LblPreisFeld = nullptr;
    QLineEdit *EdtWunschPreis = nullptr;
    QLineEdit *EdtBreakEven = nullptr;
    QPushButton *BtnUebernehmen = nullptr;
    QTableView *TblVersandvergleich = nullptr;
    TVersandvergleichModel *m_model = nullptr;
    QSortFilterProxyModel *m_sortedModel = nullptr;
    TGeldflussBar *PbxGeldfluss = nullptr;
    QLabel *LblGeldKaeufer = nullptr;
    QList<QWidget *> m_legendRows[PartCount];
    QLabel *m_legendName[PartCount] = {};
    QLabel *m_legendAmount[PartCount] = {};
    QLabel *m_legendShare[PartCount] = {};
};
