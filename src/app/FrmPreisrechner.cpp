#include "app/FrmPreisrechner.h"

#include "app/FrmMain.h"
#include "calc/NumberFormat.h"
#include "platform/IniFile.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <string>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

QString amountText(double value)
{
    return QString::fromStdString(FormatAmount(value, decimalSeparator()));
}

QString euroText(double value)
{
    return amountText(value) + QStringLiteral(" €");
}

QString fieldText(const TResultField &field)
{
    return field ? amountText(*field) : QString();
}

QString centsText(std::int64_t cents)
{
    return amountText(static_cast<double>(cents) / 100.0);
}

void makeReadOnly(QLineEdit *field)
{
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Active, QPalette::Base, Look::readOnlyFieldColor());
    palette.setColor(QPalette::Inactive, QPalette::Base, Look::readOnlyFieldColor());
    field->setPalette(palette);
}

QGroupBox *group(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1StringView(name));
    return box;
}

const QString UnreachableText = QStringLiteral("Mit diesen Kosten nicht erreichbar");

struct PartInfo
{
    const char *name;
    QString caption;
    QColor color;
};

const PartInfo &partInfo(int part)
{
    static const PartInfo parts[TFrmPreisrechner::PartCount] = {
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

const QColor LossColor(0xd3, 0x2f, 0x2f);

double partAmount(const TMoneyFlow &flow, int part)
{
    switch (part) {
    case TFrmPreisrechner::PartWare:
        return flow.Ware;
    case TFrmPreisrechner::PartVersand:
        return flow.Versand;
    case TFrmPreisrechner::PartVerpackung:
        return flow.Verpackung;
    case TFrmPreisrechner::PartSonstiges:
        return flow.Sonstiges;
    case TFrmPreisrechner::PartGebuehren:
        return flow.Gebuehren;
    case TFrmPreisrechner::PartUmsatzsteuer:
        return flow.Umsatzsteuer;
    default:
        return flow.Gewinn;
    }
}

// The shown amount of a part, and its share of what the buyer pays ("%.2f" of both, like the main window).
double shownShare(const TMoneyFlow &flow, double amount)
{
    const double total = DisplayedValue(flow.KaeuferSumme);
    return total != 0 ? 100 * DisplayedValue(amount) / total : 0.0;
}

} // namespace

// --- comparison table ---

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
                return LossColor;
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

// --- money flow bar ---

TGeldflussBar::TGeldflussBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor TGeldflussBar::partColor(int part)
{
    return partInfo(part).color;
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
    for (int part = TFrmPreisrechner::PartWare; part < TFrmPreisrechner::PartGewinn; ++part)
        costs += std::max(0.0, partAmount(m_flow, part));
    const double scale = std::max(m_flow.KaeuferSumme, costs);
    const double pixelsPerEuro = bar.width() / scale;
    const auto xAt = [&](double euro) {
        return bar.left() + static_cast<int>(std::lround(euro * pixelsPerEuro));
    };

    double start = 0;
    for (int part = TFrmPreisrechner::PartWare; part < TFrmPreisrechner::PartCount; ++part) {
        const double amount = partAmount(m_flow, part);
        if (!(amount > 0))
            continue;
        const QRect segment(QPoint(xAt(start), bar.top()), QPoint(xAt(start + amount) - 1, bar.bottom()));
        painter.fillRect(segment, partColor(part));
        const QString share = QString::number(shownShare(m_flow, amount), 'f', 0) + QStringLiteral(" %");
        if (segment.width() > metrics.horizontalAdvance(share) + 6) {
            painter.setPen(part == TFrmPreisrechner::PartGewinn || part == TFrmPreisrechner::PartWare ? Qt::white
                                                                                                      : Qt::black);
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

// --- the window ---

const QString TFrmPreisrechner::Section = QStringLiteral("FrmPreisrechner");

TFrmPreisrechner::TFrmPreisrechner(TFrmMain *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint),
      m_main(mainWindow)
{
    setObjectName(QStringLiteral("FrmPreisrechner"));
    setWindowTitle(QStringLiteral("Preisrechner"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Wunschpreis
    QGroupBox *wunsch = group("GrpWunschpreis", QStringLiteral("Wunschpreis"), this);
    auto *wgrid = new QGridLayout(wunsch);
    wgrid->setContentsMargins(8, 4, 8, 6);
    wgrid->setHorizontalSpacing(6);
    wgrid->setVerticalSpacing(4);
    EdtWunschGewinn = new QLineEdit(wunsch);
    EdtWunschGewinn->setObjectName(QStringLiteral("EdtWunschGewinn"));
    EdtWunschGewinn->setAlignment(Qt::AlignRight);
    // An amount as in the main window's fields, with an optional minus for a loss one is prepared to take.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    EdtWunschGewinn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,9}(%1[0-9]{0,2})?").arg(separator)), EdtWunschGewinn));
    RadWunschEuro = new QRadioButton(QStringLiteral("€ pro Artikel"), wunsch);
    RadWunschEuro->setObjectName(QStringLiteral("RadWunschEuro"));
    RadWunschEuro->setChecked(true);
    RadWunschProzent = new QRadioButton(QStringLiteral("% vom Käuferpreis"), wunsch);
    RadWunschProzent->setObjectName(QStringLiteral("RadWunschProzent"));
    RadWunschProzent->setToolTip(QStringLiteral("Anteil an dem, was der Käufer zahlt, wie \"Prozentualer Gewinn\""));
    auto *wantedRow = new QHBoxLayout;
    wantedRow->addWidget(EdtWunschGewinn);
    wantedRow->addWidget(RadWunschEuro);
    wantedRow->addWidget(RadWunschProzent);
    wantedRow->addStretch(1);
    auto *wantedCaption = new QLabel(QStringLiteral("Gewünschter Gewinn"), wunsch);
    wantedCaption->setObjectName(QStringLiteral("LblWunschGewinn"));
    wantedCaption->setBuddy(EdtWunschGewinn);
    wgrid->addWidget(wantedCaption, 0, 0);
    wgrid->addLayout(wantedRow, 0, 1, 1, 4);

    LblPreisFeld = new QLabel(wunsch);
    LblPreisFeld->setObjectName(QStringLiteral("LblPreisFeld"));
    EdtWunschPreis = new QLineEdit(wunsch);
    EdtWunschPreis->setObjectName(QStringLiteral("EdtWunschPreis"));
    makeReadOnly(EdtWunschPreis);
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), wunsch);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->setToolTip(QStringLiteral("Den Preis ins Hauptfenster übernehmen"));
    BtnUebernehmen->setEnabled(false);
    wgrid->addWidget(LblPreisFeld, 1, 0);
    wgrid->addWidget(EdtWunschPreis, 1, 1);
    wgrid->addWidget(new QLabel(QStringLiteral("€"), wunsch), 1, 2);
    wgrid->addWidget(BtnUebernehmen, 1, 3);

    EdtBreakEven = new QLineEdit(wunsch);
    EdtBreakEven->setObjectName(QStringLiteral("EdtBreakEven"));
    makeReadOnly(EdtBreakEven);
    auto *breakEvenCaption = new QLabel(QStringLiteral("Break-even (Gewinn 0,00 €)"), wunsch);
    breakEvenCaption->setObjectName(QStringLiteral("LblBreakEven"));
    wgrid->addWidget(breakEvenCaption, 2, 0);
    wgrid->addWidget(EdtBreakEven, 2, 1);
    wgrid->addWidget(new QLabel(QStringLiteral("€"), wunsch), 2, 2);
    wgrid->setColumnStretch(4, 1);

    // Versandvergleich
    QGroupBox *comparison = group("GrpVersandvergleich", QStringLiteral("Versandvergleich"), this);
    auto *clayout = new QVBoxLayout(comparison);
    clayout->setContentsMargins(8, 4, 8, 6);
    m_model = new TVersandvergleichModel(this);
    m_sortedModel = new QSortFilterProxyModel(this);
    m_sortedModel->setSourceModel(m_model);
    m_sortedModel->setSortRole(TVersandvergleichModel::SortRole);
    TblVersandvergleich = new QTableView(comparison);
    TblVersandvergleich->setObjectName(QStringLiteral("TblVersandvergleich"));
    TblVersandvergleich->setModel(m_sortedModel);
    TblVersandvergleich->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblVersandvergleich->setSelectionMode(QAbstractItemView::SingleSelection);
    TblVersandvergleich->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblVersandvergleich->verticalHeader()->hide();
    TblVersandvergleich->setWordWrap(false);
    TblVersandvergleich->setToolTip(QStringLiteral("Ein Klick wählt die Versandart im Hauptfenster"));
    // The main window's order until the user sorts by a column.
    TblVersandvergleich->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    TblVersandvergleich->setSortingEnabled(true);
    TblVersandvergleich->horizontalHeader()->setStretchLastSection(true);
    clayout->addWidget(TblVersandvergleich);
    auto *parcelHint = new QLabel(
        QStringLiteral("Geprüft wird mit den Maßen unter \"Vorschlag ermitteln\" im Hauptfenster."), comparison);
    parcelHint->setObjectName(QStringLiteral("LblVersandHinweis"));
    parcelHint->setWordWrap(true);
    clayout->addWidget(parcelHint);

    // Wohin das Geld geht
    QGroupBox *money = group("GrpGeldfluss", QStringLiteral("Wohin das Geld geht"), this);
    auto *mlayout = new QVBoxLayout(money);
    mlayout->setContentsMargins(8, 4, 8, 6);
    PbxGeldfluss = new TGeldflussBar(money);
    PbxGeldfluss->setObjectName(QStringLiteral("PbxGeldfluss"));
    mlayout->addWidget(PbxGeldfluss);
    auto *legend = new QGridLayout;
    legend->setHorizontalSpacing(10);
    legend->setVerticalSpacing(1);
    for (int part = 0; part < PartCount; ++part) {
        const PartInfo &info = partInfo(part);
        auto *swatch = new QLabel(money);
        swatch->setFixedSize(12, 12);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, info.color);
        swatch->setPalette(palette);
        auto *name = new QLabel(info.caption, money);
        name->setObjectName(QStringLiteral("LblGeld%1").arg(QLatin1StringView(info.name)));
        auto *amount = new QLabel(money);
        amount->setObjectName(QStringLiteral("LblGeld%1Betrag").arg(QLatin1StringView(info.name)));
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *share = new QLabel(money);
        share->setObjectName(QStringLiteral("LblGeld%1Anteil").arg(QLatin1StringView(info.name)));
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two columns of parts side by side keep the window low.
        const int row = part % 4;
        const int column = (part / 4) * 5;
        legend->addWidget(swatch, row, column, Qt::AlignVCenter);
        legend->addWidget(name, row, column + 1);
        legend->addWidget(amount, row, column + 2);
        legend->addWidget(share, row, column + 3);
        m_legendRows[part] = {swatch, name, amount, share};
        m_legendName[part] = name;
        m_legendAmount[part] = amount;
        m_legendShare[part] = share;
    }
    legend->setColumnMinimumWidth(4, 16);
    legend->setColumnStretch(9, 1);
    LblGeldKaeufer = new QLabel(money);
    LblGeldKaeufer->setObjectName(QStringLiteral("LblGeldKaeufer"));
    mlayout->addWidget(LblGeldKaeufer);
    mlayout->addLayout(legend);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(wunsch);
    outer->addWidget(comparison, 1);
    outer->addWidget(money);

    connect(EdtWunschGewinn, &QLineEdit::textChanged, this, &TFrmPreisrechner::refreshWunschpreis);
    connect(RadWunschEuro, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            refreshWunschpreis();
    });
    connect(RadWunschProzent, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            refreshWunschpreis();
    });
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TFrmPreisrechner::BtnUebernehmenClick);
    connect(TblVersandvergleich, &QTableView::clicked, this, &TFrmPreisrechner::TblVersandvergleichClick);
    // The parcel measures are no input of the calculation; the comparison follows them by itself.
    m_prio = m_main->findChild<QCheckBox *>(QStringLiteral("ChkPrio"));
    m_nachnahme = m_main->findChild<QCheckBox *>(QStringLiteral("ChkNachnahme"));
    for (const char *name : {"EdtLaenge", "EdtBreite", "EdtHoehe", "EdtGewicht"}) {
        auto *field = m_main->findChild<QLineEdit *>(QLatin1StringView(name));
        m_parcel.append(field);
        if (field)
            connect(field, &QLineEdit::textChanged, this, &TFrmPreisrechner::refreshComparison);
    }

    updateSizes();
    resize(sizeHint());
}

TFrmPreisrechner::~TFrmPreisrechner() = default;

void TFrmPreisrechner::calculated(const TCalcInput &input, const TSellerProfile &profile, const TCalcResult &result)
{
    m_input = input;
    m_profile = profile;
    m_result = result;
    refresh();
}

void TFrmPreisrechner::refresh()
{
    refreshWunschpreis();
    refreshComparison();
    refreshGeldfluss();
}

void TFrmPreisrechner::refreshWunschpreis()
{
    auto show = [](QLineEdit *field, const QString &text) {
        if (field->text() != text)
            field->setText(text);
    };
    if (!m_input) {
        return;
    }
    const TCalcInput &input = *m_input;
    const QString basis = input.Netto ? QStringLiteral("netto") : QStringLiteral("brutto");
    const QString caption =
        input.Festpreis ? QStringLiteral("Festpreis (%1)").arg(basis) : QStringLiteral("Höchstgebot (%1)").arg(basis);
    if (LblPreisFeld->text() != caption)
        LblPreisFeld->setText(caption);

    const std::optional<std::int64_t> breakEven = FindBreakEvenPrice(input, m_profile);
    show(EdtBreakEven, breakEven ? centsText(*breakEven) : UnreachableText);

    const std::optional<double> target = ParseNumber(EdtWunschGewinn->text().toStdString(), decimalSeparator());
    m_wunschPreis.reset();
    if (!target) {
        show(EdtWunschPreis, QString());
    } else {
        const TWunschForm form = RadWunschProzent->isChecked() ? wfProzent : wfEuro;
        m_wunschPreis = FindWunschPreis(input, m_profile, form, *target);
        show(EdtWunschPreis, m_wunschPreis ? centsText(*m_wunschPreis) : UnreachableText);
    }
    BtnUebernehmen->setEnabled(m_wunschPreis.has_value());
}

TComparisonOptions TFrmPreisrechner::comparisonOptions() const
{
    TComparisonOptions options;
    options.PrioChecked = m_prio && m_prio->isChecked();
    options.NachnahmeChecked = m_nachnahme && m_nachnahme->isChecked();
    const auto measure = [this](qsizetype index) -> std::int32_t {
        const QLineEdit *field = m_parcel.value(index);
        return field ? ParseInt32(field->text().toStdString()).value_or(0) : 0;
    };
    options.Laenge = measure(0);
    options.Breite = measure(1);
    options.Hoehe = measure(2);
    options.Gewicht = measure(3);
    return options;
}

void TFrmPreisrechner::refreshComparison()
{
    if (!m_input)
        return;
    m_model->setRows(CompareShippingMethods(*m_input, m_profile, comparisonOptions()), m_input->ShippingMethod);
}

void TFrmPreisrechner::refreshGeldfluss()
{
    if (!m_input)
        return;
    const TMoneyFlow flow = MoneyFlow(*m_input, m_profile, m_result);
    PbxGeldfluss->setFlow(flow);
    const auto set = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
    };
    set(LblGeldKaeufer, flow.Valid ? QStringLiteral("Der Käufer zahlt %1 (100 %).").arg(euroText(flow.KaeuferSumme))
                                   : QStringLiteral("Ohne Verkaufspreis gibt es noch nichts aufzuteilen."));
    for (int part = 0; part < PartCount; ++part) {
        const double amount = partAmount(flow, part);
        // The VAT has a part of its own only on the net basis.
        const bool visible = flow.Valid && (part != PartUmsatzsteuer || m_input->Netto);
        for (QWidget *widget : m_legendRows[part])
            widget->setVisible(visible);
        if (!visible)
            continue;
        const bool loss = part == PartGewinn && DisplayedValue(amount) < 0;
        set(m_legendName[part], loss ? QStringLiteral("Verlust") : partInfo(part).caption);
        set(m_legendAmount[part], euroText(amount));
        set(m_legendShare[part], amountText(shownShare(flow, amount)) + QStringLiteral(" %"));
        if (part == PartGewinn && loss != m_lossShown) {
            // A loss reads in red and bold, its swatch too.
            m_lossShown = loss;
            QPalette swatch = m_legendRows[part].front()->palette();
            swatch.setColor(QPalette::Window, loss ? LossColor : partInfo(part).color);
            m_legendRows[part].front()->setPalette(swatch);
            for (QLabel *label : {m_legendName[part], m_legendAmount[part], m_legendShare[part]}) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, loss ? LossColor : this->palette().color(QPalette::WindowText));
                label->setPalette(palette);
                QFont font = label->font();
                font.setBold(loss);
                label->setFont(font);
            }
        }
    }
}

void TFrmPreisrechner::BtnUebernehmenClick()
{
    if (!m_wunschPreis || !m_input)
        return;
    // The price goes into the field the main window reads it from, which recalculates as if typed.
    const char *name = m_input->Festpreis ? "EdtSofortKaufen" : "EdtEnd";
    if (auto *field = m_main->findChild<QLineEdit *>(QLatin1StringView(name)))
        field->setText(centsText(*m_wunschPreis));
}

void TFrmPreisrechner::TblVersandvergleichClick(const QModelIndex &index)
{
    const QModelIndex source = m_sortedModel->mapToSource(index);
    if (!source.isValid())
        return;
    m_main->SelectShippingMethod(m_model->rows()[static_cast<std::size_t>(source.row())].Method);
}

void TFrmPreisrechner::setTouchMode(bool touch)
{
    if (Look::isTouchMode(this) == touch)
        return;
    Look::setTouchMode(this, touch);
    updateSizes();
}

void TFrmPreisrechner::updateSizes()
{
    const QFontMetrics metrics(font());
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("-99999999,99")) + 12;
    EdtWunschGewinn->setFixedWidth(amountWidth);
    EdtWunschPreis->setMinimumWidth(metrics.horizontalAdvance(UnreachableText) + 16);
    EdtBreakEven->setMinimumWidth(metrics.horizontalAdvance(UnreachableText) + 16);
    TblVersandvergleich->verticalHeader()->setDefaultSectionSize(metrics.height() + (Look::isTouchMode(this) ? 14 : 6));
    QHeaderView *header = TblVersandvergleich->horizontalHeader();
    // Headers take a font of their own from the platform; here they follow the window (touch mode).
    header->setFont(font());
    header->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("0000,00")) + 12);
    header->resizeSection(TVersandvergleichModel::ColVersandart,
                          metrics.horizontalAdvance(QStringLiteral("Brief Standard + PRIO + Nachnahme")) + 16);
    for (int column : {TVersandvergleichModel::ColPorto, TVersandvergleichModel::ColGebuehren,
                       TVersandvergleichModel::ColGewinnProArtikel, TVersandvergleichModel::ColGewinn}) {
        const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        header->resizeSection(
            column,
            std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(QStringLiteral("-9999,99"))) + 24);
    }
    const int rows = ShippingMethodCount;
    TblVersandvergleich->setMinimumHeight(std::min(rows, 10) *
                                              TblVersandvergleich->verticalHeader()->defaultSectionSize() +
                                          header->sizeHint().height() + 4);
    TblVersandvergleich->setMinimumWidth(header->length() - header->sectionSize(TVersandvergleichModel::ColHinweis) +
                                         metrics.horizontalAdvance(QStringLiteral("passt, höchster Gewinn")) + 24);
    PbxGeldfluss->updateGeometry();
    Look::relayout(this);
}

// --- settings ---

void TFrmPreisrechner::readSettings(IniFile &ini)
{
    const std::optional<QString> wanted = ini.value(Section, QStringLiteral("EdtWunschGewinn"));
    if (wanted) {
        // Stored text passes the same rule as typed text.
        int position = 0;
        QString text = *wanted;
        if (EdtWunschGewinn->validator()->validate(text, position) == QValidator::Acceptable)
            EdtWunschGewinn->setText(text);
    }
    if (ini.readBool(Section, QStringLiteral("RadWunschProzent"), false))
        RadWunschProzent->setChecked(true);
    else if (ini.readBool(Section, QStringLiteral("RadWunschEuro"), true))
        RadWunschEuro->setChecked(true);
    ReadWindowPlacement(this, ini);
}

void TFrmPreisrechner::writeSettings(IniFile &ini)
{
    WriteWindowPlacement(this, ini);
    ini.writeBool(Section, QStringLiteral("Visible"), isVisible());
    ini.writeString(Section, QStringLiteral("EdtWunschGewinn"), EdtWunschGewinn->text());
    ini.writeBool(Section, QStringLiteral("RadWunschEuro"), RadWunschEuro->isChecked());
    ini.writeBool(Section, QStringLiteral("RadWunschProzent"), RadWunschProzent->isChecked());
}
