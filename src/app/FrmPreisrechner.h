#pragma once

#include "app/CalcSnapshot.h"
#include "app/GeldflussBar.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class IniFile;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class TVersandvergleichModel;

// The tool window "Preisrechner": the price for a wanted profit and the break-even price, every shipping method
// side by side, and where the buyer's money goes. It follows the snapshots the main window hands it and asks for
// changes through its signals only; the main window decides how to apply them.
class TFrmPreisrechner : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmPreisrechner(QWidget *parent = nullptr);
    ~TFrmPreisrechner() override;

    // A recalculation of the main window: everything shown here follows it.
    void calculated(const TCalcSnapshot &snapshot);
    // The parcel typed in the main window changed without a recalculation; only the comparison follows it.
    void comparisonOptionsChanged(const TComparisonOptions &options);

    void setTouchMode(bool touch);

    // The window's own section of the main settings file.
    static const QString Section;
    void readSettings(IniFile &ini);
    void writeSettings(IniFile &ini);

signals:
    // "Übernehmen": the wanted price, in cents, for the main window's price field.
    void priceRequested(std::int64_t cents);
    // A click on a row of the comparison, or Return or Space on it.
    void shippingMethodRequested(TShippingMethod method);
    // F9 here: back to the main window.
    void mainWindowRequested();

private:
    void refresh();
    void refreshWunschpreis();
    void refreshComparison();
    void refreshGeldfluss();
    void BtnUebernehmenClick();
    void TblVersandvergleichClick(const QModelIndex &index);
    void updateSizes();

    // The last snapshot, its input with the purchase shipping amount as shown.
    std::optional<TCalcSnapshot> m_snapshot;
    std::optional<std::int64_t> m_wunschPreis;
    bool m_lossShown = false;

    QLineEdit *EdtWunschGewinn = nullptr;
    QRadioButton *RadWunschEuro = nullptr;
    QRadioButton *RadWunschProzent = nullptr;
    QLabel *LblPreisFeld = nullptr;
    QLabel *LblWunschHinweis = nullptr;
    QLineEdit *EdtWunschPreis = nullptr;
    QLineEdit *EdtBreakEven = nullptr;
    QPushButton *BtnUebernehmen = nullptr;
    QTableView *TblVersandvergleich = nullptr;
    TVersandvergleichModel *m_model = nullptr;
    QSortFilterProxyModel *m_sortedModel = nullptr;
    QLabel *LblVersandHinweis = nullptr;
    TGeldflussBar *PbxGeldfluss = nullptr;
    QLabel *LblGeldKaeufer = nullptr;
    QList<QWidget *> m_legendRows[TGeldflussBar::PartCount];
    QLabel *m_legendName[TGeldflussBar::PartCount] = {};
    QLabel *m_legendAmount[TGeldflussBar::PartCount] = {};
    QLabel *m_legendShare[TGeldflussBar::PartCount] = {};
};
