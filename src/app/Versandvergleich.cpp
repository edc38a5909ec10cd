#include "app/Versandvergleich.h"

#include "app/GeldflussBar.h"
#include "calc/NumberFormat.h"

#include <QFont>
#include <QLocale>

#include <limits>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString fieldText(const TResultField &field)
{
    return field ? QString::fromStdString(FormatAmount(*field, QLocale().decimalPoint().toStdString())) : QString();
}

} // namespace

void TVersandvergleichModel::setRows(std::vector<TShippingComparisonRow> rows, TShippingMethod current)
{
    const bool sameShape = rows.size() == m_rows.size();
    if (!sameShape)
        beginResetModel();
    m_rows = std::move(rows);
    m_current = current;
    if (!sameShape)
        endResetModel();
    else if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TVersandvergleichModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TVersandvergleichModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TVersandvergleichModel::methodText(const TShippingComparisonRow &row)
{
    const TShippingMethodInfo &info = ShippingMethodInfo(row.Method);
    QString text = fromUtf8(info.Caption);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (IsLetter(row.Method))
        text = QStringLiteral("Brief ") + text;
    if (row.Prio)
        text += QStringLiteral(" + PRIO");
    if (row.Nachnahme)
        text += QStringLiteral(" + Nachnahme");
    return text;
}

QString TVersandvergleichModel::hintText(const TShippingComparisonRow &row)
{
    QString text;
    switch (row.Fit) {
    case fitYes:
        text = QStringLiteral("passt");
        break;
    case fitTooHeavy:
    case fitTooLarge:
        text = QStringLiteral("passt nicht: ") + fromUtf8(row.Reason);
        break;
    case fitNotSuggested:
        text = QStringLiteral("ohne Maßprüfung");
        break;
    case fitUnknown:
        break;
    }
    if (row.Best)
        text = text.isEmpty() ? QStringLiteral("höchster Gewinn") : text + QStringLiteral(", höchster Gewinn");
    return text;
}

QVariant TVersandvergleichModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TShippingComparisonRow &row = m_rows[static_cast<std::size_t>(index.row())];
    const bool ruledOut = row.Fit == fitTooHeavy || row.Fit == fitTooLarge;
    const auto number = [&](int column) -> TResultField {
        switch (column) {
        case ColPorto:
            return row.EinkaufVersand;
        case ColGebuehren:
            return row.Result.SummeGebuehren;
        case ColGewinnProArtikel:
            return row.Result.GewinnProArtikel;
        case ColGewinn:
            return row.Result.Gewinn;
        default:
            return std::nullopt;
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColVersandart)
            return methodText(row);
        if (index.column() == ColHinweis)
            return hintText(row);
        return fieldText(number(index.column()));
    case SortRole:
        if (index.column() == ColVersandart)
            return static_cast<int>(row.Method);
        if (index.column() == ColHinweis)
            return hintText(row);
        return number(index.column()).value_or(-std::numeric_limits<double>::infinity());
    case Qt::TextAlignmentRole:
        if (index.column() == ColVersandart || index.column() == ColHinweis)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (ruledOut)
            return QColor(0x8a, 0x8a, 0x8a);
        if (index.column() == ColGewinn || index.column() == ColGewinnProArtikel) {
            const TResultField value = number(index.column());
            if (value && DisplayedValue(*value) < 0)
                return TGeldflussBar::LossColor;
        }
        return {};
    case Qt::BackgroundRole:
        if (row.Best)
            return QColor(0xdc, 0xf2, 0xe2);
        return {};
    case Qt::FontRole:
        if (row.Best || row.Method == m_current) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ColVersandart && row.Method == m_current)
            return QStringLiteral("Im Hauptfenster gewählt");
        // The note may be cut by the column's width: its whole text is at hand under the mouse.
        if (index.column() == ColHinweis && !hintText(row).isEmpty())
            return hintText(row);
        if (ruledOut)
            return fromUtf8(row.Reason);
        return {};
    default:
        return {};
    }
}

QVariant TVersandvergleichModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColVersandart:
        return QStringLiteral("Versandart");
    case ColPorto:
        return QStringLiteral("Versandkosten");
    case ColGebuehren:
        return QStringLiteral("Gebühren");
    case ColGewinnProArtikel:
        return QStringLiteral("Gewinn/Artikel");
    case ColGewinn:
        return QStringLiteral("Gewinn gesamt");
    case ColHinweis:
        return QStringLiteral("Hinweis");
    default:
        return {};
    }
}
