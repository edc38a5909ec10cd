#pragma once

#include "calc/Pricing.h"

#include <QAbstractTableModel>

#include <vector>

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

    // `current` is the method chosen in the main window; its row reads bold.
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
