#pragma once

#include "calc/Pricing.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <vector>

class QFontMetrics;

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

    // The one method chosen in the main window has a background; the best fitting one reads bold.
    static constexpr QColor CurrentBackground{0xdd, 0xe8, 0xf5};

    // `current` is the method chosen in the main window.
    void setRows(std::vector<TShippingComparisonRow> rows, TShippingMethod current);
    const std::vector<TShippingComparisonRow> &rows() const { return m_rows; }
    // Whether the methods were checked against a complete parcel (only then can one be best).
    bool parcelChecked() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The method's caption with the surcharges that count for it, e.g. "Brief Standard + PRIO".
    static QString methodText(const TShippingComparisonRow &row);
    static QString hintText(const TShippingComparisonRow &row);
    // The widest text a column can show for any method, surcharge, parcel and note.
    static int widestText(int column, const QFontMetrics &metrics);

private:
    std::vector<TShippingComparisonRow> m_rows;
    TShippingMethod m_current = smNone;
};

// Sorting as the table's headers ask for it. The profit columns rank the methods the parcel fits first and those
// it rules out last, so that the first click (descending) puts the best method on top.
class TVersandvergleichSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TVersandvergleichSortModel(TVersandvergleichModel *source);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    TVersandvergleichModel *m_source;
};

// Cells draw as usual; a text the column cuts shows whole under the mouse.
class TVersandvergleichDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
