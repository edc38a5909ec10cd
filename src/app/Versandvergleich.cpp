/*
 * Fills the shipping comparison table. setRows takes the compared methods, and data() turns each
 * row into text, sort keys, colours, fonts and tips by role. The sort proxy reads the same rows
 * straight from the model so that profit columns can rank by fit before they compare numbers. The
 * delegate shows a cell's whole text as a tip when its column cuts it, joined with the model's own
 * tip. widestText fills a throwaway model with extreme comparisons and measures one column of it.
 */
#include "app/Versandvergleich.h"

#include "app/GeldflussBar.h"
#include "calc/NumberFormat.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QStyle>
#include <QToolTip>

#include <limits>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An empty field gives empty text; otherwise the amount is formatted with the current locale's
// decimal point, so the cell matches what the user types elsewhere.
QString fieldText(const TResultField &field)
{
    return field ? QString::fromStdString(FormatAmount(*field, QLocale().decimalPoint().toStdString())) : QString();
}

// Only the two failing fits count as ruled out; fitNotSuggested and fitUnknown rows are neither
// fitting nor ruled out.
bool ruledOut(const TShippingComparisonRow &row)
{
    return row.Fit == fitTooHeavy || row.Fit == fitTooLarge;
}

bool isProfitColumn(int column)
{
    return column == TVersandvergleichModel::ColGewinnProArtikel || column == TVersandvergleichModel::ColGewinn;
}

} // namespace

// A different row count resets the model so views drop every index into the old rows. The same
// count keeps the structure and only reports all cells as changed. With zero rows both before and
// after, no signal is sent because there is no cell to report.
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

// True as soon as one row was measured against the parcel, whether it fits or is ruled out. An
// empty list gives false, as do rows that are all fitNotSuggested or fitUnknown.
bool TVersandvergleichModel::parcelChecked() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const TShippingComparisonRow &row) { return row.Fit == fitYes || ruledOut(row); });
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
    // The caption's doubled ampersands become single ones, because a table cell shows no
    // mnemonics.
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (IsLetter(row.Method))
        text = QStringLiteral("Brief ") + text;
    if (row.Prio)
        text += QStringLiteral(" + PRIO");
    if (row.Nachnahme)
        text += QStringLiteral(" + Nachnahme");
    return text;
}

// Starts from the fit verdict, and a ruled-out row adds its reason. A row that is neither best nor
// rated gets empty text, which also suppresses the hint column's tip.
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
    if (row.Best) {
        // The best of a set of losses is no profit.
        const bool loss = row.Result.Gewinn && DisplayedValue(*row.Result.Gewinn) < 0;
        text += loss ? QStringLiteral(", geringster Verlust") : QStringLiteral(", höchster Gewinn");
    }
    return text;
}

QVariant TVersandvergleichModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TShippingComparisonRow &row = m_rows[static_cast<std::size_t>(index.row())];
    // Maps only the four amount columns to a result field; the method and hint columns give an
    // empty field.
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
        // The method column sorts by the method's enum value, not by its caption text.
        if (index.column() == ColVersandart)
            return static_cast<int>(row.Method);
        if (index.column() == ColHinweis)
            return hintText(row);
        // An empty amount sorts as minus infinity, so it comes last in a descending sort and first
        // in an ascending one.
        return number(index.column()).value_or(-std::numeric_limits<double>::infinity());
    case Qt::TextAlignmentRole:
        if (index.column() == ColVersandart || index.column() == ColHinweis)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Ruled-out rows are grey in every column, and this takes precedence over the loss colour.
        if (ruledOut(row))
            return QColor(0x8a, 0x8a, 0x8a);
        if (index.column() == ColGewinn || index.column() == ColGewinnProArtikel) {
            const TResultField value = number(index.column());
            // The sign is taken from DisplayedValue, the same test hintText uses for a loss, so a
            // red profit and the note "geringster Verlust" agree.
            if (value && DisplayedValue(*value) < 0)
                return TGeldflussBar::LossColor;
        }
        return {};
    case Qt::BackgroundRole:
        if (row.Method == m_current)
            return CurrentBackground;
        return {};
    case Qt::FontRole:
        if (row.Best) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    // Tips are chosen in order. The method cell of the current method shows its marker, the hint
    // cell shows its own text, and any other cell of a ruled-out row shows the reason.
    case Qt::ToolTipRole:
        if (index.column() == ColVersandart && row.Method == m_current)
            return QStringLiteral("Im Hauptfenster gewählt");
        // The note may be cut by the column's width: its whole text is at hand under the mouse.
        if (index.column() == ColHinweis && !hintText(row).isEmpty())
            return hintText(row);
        if (ruledOut(row))
            return fromUtf8(row.Reason);
        return {};
    default:
        return {};
    }
}

QVariant TVersandvergleichModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The first click on a profit column sorts the highest profit first; costs sort the lowest first.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return isProfitColumn(section) ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Vertical headers and every other role go to the base class.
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

int TVersandvergleichModel::widestText(int column, const QFontMetrics &metrics)
{
    // Every method with both surcharges checked, with a parcel too large for all and with one too heavy for all,
    // and a best method with a profit and with a loss.
    TComparisonOptions tooLarge;
    tooLarge.PrioChecked = true;
    tooLarge.NachnahmeChecked = true;
    // Two setups are built here. The first has huge sides and a weight of 1, and the second has
    // tiny sides and the largest weight. Together they produce each method's row under both
    // failing fits, with both surcharges in its caption.
    tooLarge.Laenge = tooLarge.Breite = tooLarge.Hoehe = std::numeric_limits<std::int32_t>::max() / 4;
    tooLarge.Gewicht = 1;
    TComparisonOptions tooHeavy = tooLarge;
    tooHeavy.Laenge = tooHeavy.Breite = tooHeavy.Hoehe = 1;
    tooHeavy.Gewicht = std::numeric_limits<std::int32_t>::max();
    std::vector<TShippingComparisonRow> rows;
    for (const TComparisonOptions &options : {tooLarge, tooHeavy}) {
        std::vector<TShippingComparisonRow> more = CompareShippingMethods(TCalcInput{}, TSellerProfile{}, options);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    // Two synthetic best rows, with a profit of 1 and of -1, bring both endings of the best note
    // into the measurement.
    for (const double profit : {1.0, -1.0}) {
        TShippingComparisonRow best;
        best.Fit = fitYes;
        best.Best = true;
        best.Result.Gewinn = profit;
        rows.push_back(best);
    }
    TVersandvergleichModel model;
    model.setRows(std::move(rows), smNone);
    int widest = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model.index(row, column).data().toString()));
    return widest;
}

// The proxy is parented to the source model and is deleted with it. m_source is kept so that
// lessThan can read the raw rows.
TVersandvergleichSortModel::TVersandvergleichSortModel(TVersandvergleichModel *source)
    : QSortFilterProxyModel(source), m_source(source)
{
    setSourceModel(source);
    setSortRole(TVersandvergleichModel::SortRole);
}

bool TVersandvergleichSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (isProfitColumn(left.column())) {
        // Methods the parcel fits, then those not checked, then those it rules out.
        const auto rank = [this](const QModelIndex &index) {
            // The proxy hands lessThan indexes of the source model, so index.row() addresses
            // m_rows directly, whatever the current sort order.
            const TShippingComparisonRow &row = m_source->rows()[static_cast<std::size_t>(index.row())];
            // A fitting row ranks 2, a rejected row 0, and any other row 1. On a descending sort
            // fitting rows come first and rejected rows last. Rows of equal rank fall through to
            // the SortRole numbers.
            return row.Fit == fitYes ? 2 : ruledOut(row) ? 0 : 1;
        };
        if (rank(left) != rank(right))
            return rank(left) < rank(right);
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

bool TVersandvergleichDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        // The style leaves a margin on either side of the text, as it does when it draws the cell.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        // The text is cut when its width exceeds the style's text rectangle less a margin on each
        // side. Only then is the full text shown; otherwise the model's own tip comes from the
        // base class.
        if (item.fontMetrics.horizontalAdvance(item.text) > textRect.width() - 2 * margin) {
            const QString own = index.data(Qt::ToolTipRole).toString();
            // The model's tip is added on a second line unless it is empty or repeats the cell
            // text. The hint column's tip equals its text, so there it is shown once.
            const QString tip = own.isEmpty() || own == item.text ? item.text : item.text + u'\n' + own;
            QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
