/*
 * The tool window "Preisrechner" takes the last snapshot of the main window's calculation and
 * shows three answers: the price for a wanted profit together with the break-even price, a
 * sortable comparison of shipping methods, and a bar with a legend that splits what the buyer
 * pays. The main window feeds it through calculated, which passes a whole snapshot, and through
 * comparisonOptionsChanged, which passes only the parcel options. Both keep the data in m_snapshot
 * and redraw what depends on it; until the first snapshot arrives, every refresh returns without
 * touching the controls. The window answers back only by signals: priceRequested,
 * shippingMethodRequested and mainWindowRequested. Its settings section keeps the wanted profit,
 * the form it is given in and the window placement.
 */
#include "app/FrmPreisrechner.h"

#include "app/Versandvergleich.h"
#include "calc/NumberFormat.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Look.h"
#include "platform/velGlobals.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <string>

namespace {

// Asks the default locale on each call, so formatting and parsing follow the locale in force at
// that moment; FormatAmount and ParseNumber take the separator as a std::string.
std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

// An amount without a currency sign, formatted by FormatAmount with the locale's separator.
QString amountText(double value)
{
    return QString::fromStdString(FormatAmount(value, decimalSeparator()));
}

QString euroText(double value)
{
    return amountText(value) + QStringLiteral(" €");
}

// Whole cents become a decimal amount before formatting: 1234 cents is handed to FormatAmount as
// 12.34.
QString centsText(std::int64_t cents)
{
    return amountText(static_cast<double>(cents) / 100.0);
}

// The base colour is set for both the active and the inactive group, so the field keeps its
// read-only look while another window has focus.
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

// The longest text the two result fields can show; updateSizes measures it to give those fields
// their minimum width.
const QString UnreachableText = QStringLiteral("Mit diesen Kosten nicht erreichbar");
const QString NoItemSoldText = QStringLiteral("Kein Artikel verkauft");

} // namespace

// Settings section that holds this window's values and placement.
const QString TFrmPreisrechner::Section = QStringLiteral("FrmPreisrechner");

// A window of its own with title, system menu, close and minimize buttons but no maximize button.
TFrmPreisrechner::TFrmPreisrechner(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("FrmPreisrechner"));
    setWindowTitle(QStringLiteral("Preisrechner"));
    // Closing only hides the window, so the object and its inputs survive and can be shown again.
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
    // Accepts an optional minus, up to nine digits, then optionally the locale's separator with up
    // to two digits: with a comma separator "-12,5" passes and "12,345" does not. The separator is
    // escaped because "." would otherwise match any character.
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
    LblPreisFeld->setToolTip(QStringLiteral("Was der Käufer für einen Artikel zahlt, mit Umsatzsteuer – auch bei der "
                                            "Basis „Netto“, wie das Preisfeld im Hauptfenster"));
    EdtWunschPreis = new QLineEdit(wunsch);
    EdtWunschPreis->setObjectName(QStringLiteral("EdtWunschPreis"));
    makeReadOnly(EdtWunschPreis);
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), wunsch);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->setToolTip(QStringLiteral("Den Preis ins Hauptfenster übernehmen"));
    // Stays disabled until refreshWunschpreis finds a price that can be applied.
    BtnUebernehmen->setEnabled(false);
    wgrid->addWidget(LblPreisFeld, 1, 0);
    wgrid->addWidget(EdtWunschPreis, 1, 1);
    wgrid->addWidget(new QLabel(QStringLiteral("€"), wunsch), 1, 2);
    wgrid->addWidget(BtnUebernehmen, 1, 3);

    EdtBreakEven = new QLineEdit(wunsch);
    EdtBreakEven->setObjectName(QStringLiteral("EdtBreakEven"));
    makeReadOnly(EdtBreakEven);
    auto *breakEvenCaption = new QLabel(QStringLiteral("Gewinnschwelle (Gewinn 0,00 €)"), wunsch);
    breakEvenCaption->setObjectName(QStringLiteral("LblBreakEven"));
    breakEvenCaption->setToolTip(
        QStringLiteral("Der niedrigste Preis, bei dem weder „Pro Artikel“ noch „Gesamt“ einen Verlust zeigt"));
    wgrid->addWidget(breakEvenCaption, 2, 0);
    wgrid->addWidget(EdtBreakEven, 2, 1);
    wgrid->addWidget(new QLabel(QStringLiteral("€"), wunsch), 2, 2);
    // Said only when an auction's start or reserve price already brings the wanted profit or the break-even.
    LblWunschHinweis = new QLabel(wunsch);
    LblWunschHinweis->setObjectName(QStringLiteral("LblWunschHinweis"));
    LblWunschHinweis->setWordWrap(true);
    LblWunschHinweis->hide();
    wgrid->addWidget(LblWunschHinweis, 3, 0, 1, 5);
    wgrid->setColumnStretch(4, 1);

    // Versandvergleich
    QGroupBox *comparison = group("GrpVersandvergleich", QStringLiteral("Versandvergleich"), this);
    auto *clayout = new QVBoxLayout(comparison);
    clayout->setContentsMargins(8, 4, 8, 6);
    // The table shows the sort proxy, so its indexes are proxy indexes; TblVersandvergleichClick
    // maps them back to the model's rows.
    m_model = new TVersandvergleichModel(this);
    m_sortedModel = new TVersandvergleichSortModel(m_model);
    TblVersandvergleich = new QTableView(comparison);
    TblVersandvergleich->setObjectName(QStringLiteral("TblVersandvergleich"));
    TblVersandvergleich->setModel(m_sortedModel);
    TblVersandvergleich->setItemDelegate(new TVersandvergleichDelegate(TblVersandvergleich));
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
    // Which parcel the notes are about; refreshComparison asks for one while none is typed.
    LblVersandHinweis = new QLabel(comparison);
    LblVersandHinweis->setObjectName(QStringLiteral("LblVersandHinweis"));
    LblVersandHinweis->setWordWrap(true);
    clayout->addWidget(LblVersandHinweis);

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
    // Each part gets a colour swatch, a caption, an amount and a share label; object names are
    // built from the part's name, e.g. "LblGeld…Betrag".
    for (int part = 0; part < TGeldflussBar::PartCount; ++part) {
        const TGeldflussBar::PartInfo &info = TGeldflussBar::partInfo(part);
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
        // With four rows per column, part 5 lands in row 1 and starts at grid column 5, using
        // columns 5 to 8; column 4 stays empty as the gap between the halves, and column 9 takes
        // the spare width.
        const int column = (part / 4) * 5;
        legend->addWidget(swatch, row, column, Qt::AlignVCenter);
        legend->addWidget(name, row, column + 1);
        legend->addWidget(amount, row, column + 2);
        legend->addWidget(share, row, column + 3);
        // All four widgets are kept so that a part can be shown or hidden as a whole; the swatch
        // comes first, which refreshGeldfluss relies on when it recolours it through front().
        m_legendRows[part] = {swatch, name, amount, share};
        m_legendName[part] = name;
        m_legendAmount[part] = amount;
        m_legendShare[part] = share;
    }
    legend->setColumnMinimumWidth(4, 16);
    legend->setColumnStretch(9, 1);
    LblGeldKaeufer = new QLabel(money);
    LblGeldKaeufer->setObjectName(QStringLiteral("LblGeldKaeufer"));
    // The sentence about what the buyer pays sits between the bar and the legend.
    mlayout->addWidget(LblGeldKaeufer);
    mlayout->addLayout(legend);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(wunsch);
    // Only the comparison stretches, so extra height goes to the table.
    outer->addWidget(comparison, 1);
    outer->addWidget(money);

    connect(EdtWunschGewinn, &QLineEdit::textChanged, this, &TFrmPreisrechner::refreshWunschpreis);
    // Switching between the radios sends toggled from both; reacting only to the one that becomes
    // checked runs the search once.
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
    // The keyboard does what the mouse does: Return or Space on a row chooses its method, Return in the wanted
    // profit applies the price, F9 goes back to the main window as it came here, F1 opens this window's help.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        connect(new QShortcut(QKeySequence(key), TblVersandvergleich, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, [this] { TblVersandvergleichClick(TblVersandvergleich->currentIndex()); });
    // Return in the wanted profit acts like the button. The table's keys are WidgetShortcut, so
    // they fire only while the table has focus and never take this Return.
    connect(EdtWunschGewinn, &QLineEdit::returnPressed, this, &TFrmPreisrechner::BtnUebernehmenClick);
    // F9 passes straight on to mainWindowRequested; what it does is up to the receiver.
    connect(new QShortcut(QKeySequence(Qt::Key_F9), this), &QShortcut::activated, this,
            &TFrmPreisrechner::mainWindowRequested);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { Help::showContext(Help::PreisrechnerContext); });

    // Sizes are set before resizing, so that the size hint already includes the minimum widths and
    // heights set in updateSizes.
    updateSizes();
    resize(sizeHint());
}

TFrmPreisrechner::~TFrmPreisrechner() = default;

// Keeps a full copy of the snapshot, then redraws all three parts.
void TFrmPreisrechner::calculated(const TCalcSnapshot &snapshot)
{
    m_snapshot = snapshot;
    // The searches and the comparison start from the amount the field shows, which "Freie Eingabe" keeps.
    m_snapshot->Input.EinkaufVersand = snapshot.EinkaufVersandShown;
    refresh();
}

// Before the first snapshot there is no input to compare with, so the options are dropped. Only
// the comparison reads them here, so only it is redrawn.
void TFrmPreisrechner::comparisonOptionsChanged(const TComparisonOptions &options)
{
    if (!m_snapshot)
        return;
    m_snapshot->Comparison = options;
    refreshComparison();
}

// The three parts read m_snapshot independently of one another.
void TFrmPreisrechner::refresh()
{
    refreshWunschpreis();
    refreshComparison();
    refreshGeldfluss();
}

void TFrmPreisrechner::refreshWunschpreis()
{
    // Setting text only when it differs spares change signals and repaints on recalculations that
    // change nothing.
    auto show = [](QLineEdit *field, const QString &text) {
        if (field->text() != text)
            field->setText(text);
    };
    if (!m_snapshot)
        return;
    const TCalcInput &input = m_snapshot->Input;
    // On either basis the price is what the buyer pays, value-added tax included, as in the main window's field.
    const QString caption =
        input.Festpreis ? QStringLiteral("Festpreis (brutto)") : QStringLiteral("Höchstgebot (brutto)");
    if (LblPreisFeld->text() != caption)
        LblPreisFeld->setText(caption);

    // With no item sold no price brings a profit; that, not the costs, is the reason to give.
    const QString unreachable = input.ArtikelVerkauft > 0 ? UnreachableText : NoItemSoldText;
    const std::optional<std::int64_t> breakEven = FindBreakEvenPrice(input, m_snapshot->Profile);
    show(EdtBreakEven, breakEven ? centsText(*breakEven) : unreachable);

    // Empty or unreadable text gives no target: the price field is emptied and the button is
    // disabled.
    const std::optional<double> target = ParseNumber(EdtWunschGewinn->text().toStdString(), decimalSeparator());
    // Reset first, so that a price found for an earlier input can never be applied.
    m_wunschPreis.reset();
    if (!target) {
        show(EdtWunschPreis, QString());
    } else {
        // The radio decides whether the target is euros per item or a percentage of the buyer's
        // price.
        const TWunschForm form = RadWunschProzent->isChecked() ? wfProzent : wfEuro;
        m_wunschPreis = FindWunschPreis(input, m_snapshot->Profile, form, *target);
        show(EdtWunschPreis, m_wunschPreis ? centsText(*m_wunschPreis) : unreachable);
    }
    BtnUebernehmen->setEnabled(m_wunschPreis.has_value());

    // An auction never sells below its start or reserve price, so the answers start there; say when they are
    // already reached there, as a lower bid would show more than the target.
    QString hint;
    // The hint is only for auctions whose lowest possible offer is above 1 cent and where the
    // wanted price or the break-even falls on exactly that amount. A match of the wanted price
    // takes the wording over a break-even match.
    const std::int64_t lowest = LowestOfferCents(input);
    if (!input.Festpreis && lowest > 1 && (m_wunschPreis == lowest || breakEven == lowest)) {
        // If the reserve is not below the start price, the hint names the reserve. For example,
        // with a start price of 1,00 and a reserve of 5,00 it says that a lower highest bid does
        // not sell.
        const bool reserve = input.Mindestpreis >= input.Startpreis;
        const QString limit = (reserve ? QStringLiteral("Mindestpreis von %1") : QStringLiteral("Startpreis von %1"))
                                  .arg(centsText(lowest) + QStringLiteral(" €"));
        const QString lower = reserve ? QStringLiteral("ein niedrigeres Höchstgebot verkauft nicht.")
                                      : QStringLiteral("ein niedrigeres Höchstgebot gibt es nicht.");
        hint = m_wunschPreis == lowest
                   ? QStringLiteral("Der gewünschte Gewinn ist schon beim %1 erreicht – %2").arg(limit, lower)
                   : QStringLiteral("Schon beim %1 kein Verlust – %2").arg(limit, lower);
    }
    if (LblWunschHinweis->text() != hint)
        LblWunschHinweis->setText(hint);
    // An empty hint is hidden, so it takes no room.
    LblWunschHinweis->setVisible(!hint.isEmpty());
}

void TFrmPreisrechner::refreshComparison()
{
    if (!m_snapshot)
        return;
    const TCalcSnapshot &snapshot = *m_snapshot;
    // The rows are recomputed from the input, profile and parcel options on each refresh, and the
    // main window's chosen method is passed along with them.
    m_model->setRows(CompareShippingMethods(snapshot.Input, snapshot.Profile, snapshot.Comparison),
                     snapshot.Input.ShippingMethod);
    // Which note is shown depends only on whether the model could check a parcel.
    const QString hint = m_model->parcelChecked()
                             ? QStringLiteral("Geprüft wird mit den Maßen unter „Vorschlag ermitteln“ im Hauptfenster.")
                             : QStringLiteral("Maße eingeben, um Versandarten zu prüfen: Länge, Breite, Höhe und "
                                              "Gewicht unter „Vorschlag ermitteln“ im Hauptfenster.");
    if (LblVersandHinweis->text() != hint)
        LblVersandHinweis->setText(hint);
}

void TFrmPreisrechner::refreshGeldfluss()
{
    if (!m_snapshot)
        return;
    // If the flow is not valid, every legend row is hidden and the buyer line says there is
    // nothing to split yet.
    const TMoneyFlow flow = MoneyFlow(m_snapshot->Input, m_snapshot->Profile, m_snapshot->Result);
    PbxGeldfluss->setFlow(flow);
    const auto set = [](QLabel *label, const QString &text) {
        if (label->text() != text)
            label->setText(text);
    };
    // The shares relate to the base of the main window's "Prozentuale …" fields: on the net basis what the buyer
    // pays without the value-added tax.
    QString buyer = QStringLiteral("Ohne Verkaufspreis gibt es noch nichts aufzuteilen.");
    if (flow.Valid && m_snapshot->Input.Netto)
        buyer = QStringLiteral("Der Käufer zahlt %1, ohne Umsatzsteuer %2 (100 %).")
                    .arg(euroText(flow.KaeuferSumme), euroText(flow.ShareBase));
    else if (flow.Valid)
        buyer = QStringLiteral("Der Käufer zahlt %1 (100 %).").arg(euroText(flow.KaeuferSumme));
    set(LblGeldKaeufer, buyer);
    for (int part = 0; part < TGeldflussBar::PartCount; ++part) {
        const double amount = TGeldflussBar::partAmount(flow, part);
        // The VAT has a part of its own only on the net basis.
        const bool visible = flow.Valid && (part != TGeldflussBar::PartUmsatzsteuer || m_snapshot->Input.Netto);
        for (QWidget *widget : m_legendRows[part])
            widget->setVisible(visible);
        if (!visible)
            continue;
        const bool loss = part == TGeldflussBar::PartGewinn && TGeldflussBar::isLoss(flow);
        set(m_legendName[part], loss ? QStringLiteral("Verlust") : TGeldflussBar::partInfo(part).caption);
        set(m_legendAmount[part], euroText(amount));
        // The value-added tax lies outside the base of the shares.
        set(m_legendShare[part], part == TGeldflussBar::PartUmsatzsteuer
                                     ? QString()
                                     : amountText(TGeldflussBar::shownShare(flow, amount)) + QStringLiteral(" %"));
        // Colours and fonts change only when the loss state flips, as tracked in m_lossShown.
        // Going back to a profit restores the part's colour and the window's text colour.
        if (part == TGeldflussBar::PartGewinn && loss != m_lossShown) {
            // A loss reads in red and bold, its swatch too.
            m_lossShown = loss;
            QPalette swatch = m_legendRows[part].front()->palette();
            swatch.setColor(QPalette::Window, loss ? TGeldflussBar::LossColor : TGeldflussBar::partInfo(part).color);
            m_legendRows[part].front()->setPalette(swatch);
            for (QLabel *label : {m_legendName[part], m_legendAmount[part], m_legendShare[part]}) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText,
                                 loss ? TGeldflussBar::LossColor : this->palette().color(QPalette::WindowText));
                label->setPalette(palette);
                QFont font = label->font();
                font.setBold(loss);
                label->setFont(font);
            }
        }
    }
}

// Does nothing without a found price, so Return in an unreachable case has no effect.
void TFrmPreisrechner::BtnUebernehmenClick()
{
    if (m_wunschPreis)
        emit priceRequested(*m_wunschPreis);
}

void TFrmPreisrechner::TblVersandvergleichClick(const QModelIndex &index)
{
    // An invalid index, for example Return with no current row, maps to an invalid source index
    // and is ignored.
    const QModelIndex source = m_sortedModel->mapToSource(index);
    if (!source.isValid())
        return;
    // The proxy row is mapped to the model's row, so a sorted table still selects the method that
    // was clicked.
    emit shippingMethodRequested(m_model->rows()[static_cast<std::size_t>(source.row())].Method);
}

void TFrmPreisrechner::setTouchMode(bool touch)
{
    // Nothing changes when the mode is already set; otherwise the font changes, so all sizes are
    // measured again.
    if (Look::isTouchMode(this) == touch)
        return;
    Look::setTouchMode(this, touch);
    updateSizes();
}

void TFrmPreisrechner::updateSizes()
{
    const QFontMetrics metrics(font());
    // Sizes are measured on sample texts in the current font, plus fixed margins in pixels.
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("-99999999,99")) + 12;
    EdtWunschGewinn->setFixedWidth(amountWidth);
    EdtWunschPreis->setMinimumWidth(metrics.horizontalAdvance(UnreachableText) + 16);
    EdtBreakEven->setMinimumWidth(metrics.horizontalAdvance(UnreachableText) + 16);
    // Row height is the font height plus 14 pixels in touch mode and 6 otherwise.
    TblVersandvergleich->verticalHeader()->setDefaultSectionSize(metrics.height() + (Look::isTouchMode(this) ? 14 : 6));
    QHeaderView *header = TblVersandvergleich->horizontalHeader();
    // Headers take a font of their own from the platform; here they follow the window (touch mode).
    header->setFont(font());
    header->setMinimumSectionSize(metrics.horizontalAdvance(QStringLiteral("0000,00")) + 12);
    // The text columns fit the widest text they can show, in bold as the best method reads.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int textMargin = 16;
    header->resizeSection(TVersandvergleichModel::ColVersandart,
                          TVersandvergleichModel::widestText(TVersandvergleichModel::ColVersandart, boldMetrics) +
                              textMargin);
    for (int column : {TVersandvergleichModel::ColPorto, TVersandvergleichModel::ColGebuehren,
                       TVersandvergleichModel::ColGewinnProArtikel, TVersandvergleichModel::ColGewinn}) {
        // Number columns are as wide as their title or a sample amount, whichever is wider, plus
        // 24 pixels.
        const QString title = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        header->resizeSection(
            column,
            std::max(metrics.horizontalAdvance(title), metrics.horizontalAdvance(QStringLiteral("-9999,99"))) + 24);
    }
    const int rows = ShippingMethodCount;
    // Room for at most ten rows; with more methods the table scrolls. With 20-pixel rows and eight
    // methods the minimum is 160 pixels plus the header height plus 4.
    TblVersandvergleich->setMinimumHeight(std::min(rows, 10) *
                                              TblVersandvergleich->verticalHeader()->defaultSectionSize() +
                                          header->sizeHint().height() + 4);
    // The total header length minus the note column's current width, plus the widest bold note,
    // the scroll bar and both frames, so that the notes fit even when a scroll bar appears.
    TblVersandvergleich->setMinimumWidth(
        header->length() - header->sectionSize(TVersandvergleichModel::ColHinweis) +
        TVersandvergleichModel::widestText(TVersandvergleichModel::ColHinweis, boldMetrics) + textMargin +
        TblVersandvergleich->verticalScrollBar()->sizeHint().width() + 2 * TblVersandvergleich->frameWidth());
    // The bar's size hint may depend on the font, so its geometry is refreshed before the window
    // lays itself out again.
    PbxGeldfluss->updateGeometry();
    Look::relayout(this);
}

// --- settings ---

void TFrmPreisrechner::readSettings(IniFile &ini)
{
    // A missing key leaves the field as it is.
    const std::optional<QString> wanted = ini.value(Section, QStringLiteral("EdtWunschGewinn"));
    if (wanted) {
        // Stored text passes the same rule as typed text.
        int position = 0;
        QString text = *wanted;
        // Only fully acceptable text is taken; anything else leaves the field unchanged.
        if (EdtWunschGewinn->validator()->validate(text, position) == QValidator::Acceptable)
            EdtWunschGewinn->setText(text);
    }
    // Percent wins when both keys are true. Euro is checked when neither key is stored; when both
    // are stored false, the current choice stays.
    if (ini.readBool(Section, QStringLiteral("RadWunschProzent"), false))
        RadWunschProzent->setChecked(true);
    else if (ini.readBool(Section, QStringLiteral("RadWunschEuro"), true))
        RadWunschEuro->setChecked(true);
    // Opened for the first time: beside the main window rather than over its inputs.
    if (parentWidget() && !ini.hasKey(Section, QStringLiteral("Left")))
        PlaceBeside(this, parentWidget()->window());
    else
        ReadWindowPlacement(this, ini);
}

void TFrmPreisrechner::writeSettings(IniFile &ini)
{
    WriteWindowPlacement(this, ini);
    // Records whether the window was open when the settings were written.
    ini.writeBool(Section, QStringLiteral("Visible"), isVisible());
    ini.writeString(Section, QStringLiteral("EdtWunschGewinn"), EdtWunschGewinn->text());
    // Both radios are written, so that readSettings can tell which one was chosen.
    ini.writeBool(Section, QStringLiteral("RadWunschEuro"), RadWunschEuro->isChecked());
    ini.writeBool(Section, QStringLiteral("RadWunschProzent"), RadWunschProzent->isChecked());
}
