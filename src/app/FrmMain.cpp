#include "app/FrmMain.h"

#include "BuildConfig.h"
#include "app/FrmPreisrechner.h"
#include "app/Pictures.h"
#include "calc/Categories.h"
#include "calc/NumberFormat.h"
#include "calc/OfferRules.h"
#include "controls/FloatSpinEdit.h"
#include "controls/UrlLbl.h"
#include "dialogs/FrmInfo.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Look.h"
#include "platform/Shell.h"
#include "platform/TaskDialog.h"
#include "platform/velGlobals.h"
#include "update/velUpdateCheck.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr int FieldWidth = 75;
// Result fields show totals up to this text at the window's font size; longer ones in a smaller size.
const char16_t *const WidestResultAtFullSize = u"-9999999,99";
// The smallest font, in pixels, that a long result is shrunk to.
constexpr int SmallestResultPixelSize = 6;
const char *const BoldResultProperty = "marventoBoldResult";
const char *const ShrunkResultProperty = "marventoShrunkResult";
constexpr int GroupSpacing = 6;
constexpr double InvitationFontFactor = 10.0 / 8.5;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

double readAmount(const QLineEdit *field, const std::string &separator)
{
    return ReadNumber(field->text().toStdString(), separator);
}

// A surcharge beside its option box, e.g. "+1,10 €": German like the price labels of the methods, in any locale.
QString surchargeCaption(double amount)
{
    return u'+' + QString::fromStdString(FormatAmount(amount, ",")) + QStringLiteral(" €");
}

QLabel *caption(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    // Captions also show texts the program did not write itself (settings): never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel *unitLabel(const QString &unit, QWidget *parent)
{
    auto *label = new QLabel(unit, parent);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("€ ")));
    return label;
}

QGroupBox *group(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1StringView(name));
    return box;
}

QGridLayout *gridFor(QGroupBox *box)
{
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

// A row of "caption, field, unit" in a group's grid; the unit column stays empty when unit is empty.
void addRow(QGridLayout *grid, QWidget *captionWidget, QWidget *field, const QString &unit = QString())
{
    const int row = grid->rowCount();
    grid->addWidget(captionWidget, row, 0);
    grid->addWidget(field, row, 1, Qt::AlignRight);
    if (!unit.isEmpty())
        grid->addWidget(unitLabel(unit, field->parentWidget()), row, 2);
}

// The font of a result field: only the weight is set, so family and size follow the window (touch mode too).
QFont resultFont(bool bold)
{
    QFont font;
    font.setBold(bold);
    return font;
}

// The width a line edit has for its text: the style's contents rectangle less the edit's own margins of two pixels
// on each side and the cursor.
int textRoom(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

bool isClipboardOrBackspace(QChar c)
{
    const char16_t code = c.unicode();
    return code == 8 || code == 3 || code == 22 || code == 24;
}

// Whether a line edit would insert the key's text into the field: only such keys are judged by the filters.
// Keys that type nothing pass untouched, whatever text the platform sends with them: Delete arrives with the
// control character 127, Ctrl+A, Ctrl+Z and Ctrl+Y with their control codes (or, from some sources, with the
// plain letter and the Ctrl modifier). AltGr arrives as Ctrl+Alt and does type characters.
bool insertsText(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isSurrogate();
}

} // namespace

// --- lock ---

TFrmMain::CalculationLock::CalculationLock(TFrmMain &window) : m_window(window), m_previous(window.FLockCalculation)
{
    m_window.FLockCalculation = true;
}

TFrmMain::CalculationLock::~CalculationLock()
{
    m_window.FLockCalculation = m_previous;
}

// --- construction ---

TFrmMain::TFrmMain(const QString &AMainIniFileName, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_mainIniFileName(AMainIniFileName), m_padUrl(QStringLiteral(MARVENTO_PAD_URL))
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("%s - Auktionsgebührenrechner für eBay"));

    createActions();
    createCommandStrip();

    auto *left = new QVBoxLayout;
    left->setSpacing(GroupSpacing);
    left->addWidget(createSellerGroup());
    left->addWidget(createOfferGroup());
    left->addWidget(createOptionsGroup());
    left->addStretch(1);
    Label46 = caption("Label46", QStringLiteral("Weitere Auktionstools auf"), this);
    left->addWidget(Label46);
    LblUrl = new TUrlLbl(this);
    LblUrl->setObjectName(QStringLiteral("LblUrl"));
    LblUrl->setText(QStringLiteral(MARVENTO_WEB_URL));
    left->addWidget(LblUrl, 0, Qt::AlignLeft);

    auto *middle = new QVBoxLayout;
    middle->addWidget(createShippingGroup());

    auto *right = new QVBoxLayout;
    right->setSpacing(GroupSpacing);
    right->addWidget(createBuyerGroup());
    right->addWidget(createBasisGroup());
    right->addWidget(createPurchaseGroup());
    right->addWidget(createFeesGroup());
    right->addWidget(createProfitGroup());
    right->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(GroupSpacing);
    columns->setContentsMargins(3, 2, 3, 4);
    columns->addLayout(left, 253);
    columns->addLayout(middle, 196);
    columns->addLayout(right, 252);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    outer->addWidget(Panel6);
    outer->addLayout(columns);
    // The window has a fixed size that follows its layout (also in touch mode).
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // No label of the window is markup or follows a link by itself (the file dialogs come later).
    for (QLabel *label : findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(label->textInteractionFlags() &
                                       ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }

    connectInputs();
    move(367, 223);
    // The fixed size must be known before a stored placement is clamped against the screens.
    updateFieldWidths();
    outer->activate();
    adjustSize();
    FormCreate();
}

void TFrmMain::FormCreate()
{
    CheckWindowsVersion(10, 0, true, true);
    UpdateImageLists(0);
    // The settings dialog shows the data folder, so the settings file's location comes first.
    if (m_mainIniFileName.isEmpty())
        m_mainIniFileName = LocateMainIniFile();
    // The settings dialog itself is built when first opened; its values are kept in m_infoSettings until then.
    setWindowTitle(windowTitle().replace(QStringLiteral("%s"), TFrmInfo::ProductNameText()));
    // The file dialogs start in the settings file's folder; each is created when its command is first used.
    fillCategories();
    ReadSettings(m_mainIniFileName);
    ShowSellerSummary();
    ApplyTouchMode();
    RadBriefClick();
}

TFrmInfo *TFrmMain::FrmInfo()
{
    if (!m_frmInfo) {
        m_frmInfo = std::make_unique<TFrmInfo>(m_mainIniFileName);
        m_frmInfo->SetVersionText(GetVersionInfo(QStringLiteral("ProductVersion")));
        m_frmInfo->SetSettings(m_infoSettings);
        Look::setTouchMode(m_frmInfo.get(), Look::isTouchMode(this));
    }
    return m_frmInfo.get();
}

TInfoSettings TFrmMain::InfoSettings() const
{
    return m_frmInfo ? m_frmInfo->Settings() : m_infoSettings;
}

QFileDialog *TFrmMain::openSettingsDialog()
{
    if (!DlgOpenSettings) {
        DlgOpenSettings = createSettingsFileDialog(QStringLiteral("Einstellungen laden"));
        DlgOpenSettings->setObjectName(QStringLiteral("DlgOpenSettings"));
        DlgOpenSettings->setAcceptMode(QFileDialog::AcceptOpen);
        DlgOpenSettings->setFileMode(QFileDialog::ExistingFile);
        DlgOpenSettings->setOption(QFileDialog::ReadOnly, false);
    }
    return DlgOpenSettings;
}

QFileDialog *TFrmMain::saveSettingsDialog()
{
    if (!DlgSaveSettings) {
        DlgSaveSettings = createSettingsFileDialog(QStringLiteral("Einstellungen speichern"));
        DlgSaveSettings->setObjectName(QStringLiteral("DlgSaveSettings"));
        DlgSaveSettings->setAcceptMode(QFileDialog::AcceptSave);
        DlgSaveSettings->setFileMode(QFileDialog::AnyFile);
        DlgSaveSettings->setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    return DlgSaveSettings;
}

QFileDialog *TFrmMain::createSettingsFileDialog(const QString &ATitle)
{
    // Qt's dialogs read and write their state (last folder, history, view) through QSettings in the user's
    // configuration folder. Point that at a private folder of this run, before the first dialog reads it.
    if (!m_fileDialogStateDir) {
        m_fileDialogStateDir = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX")));
        if (m_fileDialogStateDir->isValid()) {
            for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
                QSettings::setPath(format, QSettings::UserScope, m_fileDialogStateDir->path());
        }
    }
    const QString folder = QFileInfo(m_mainIniFileName).absolutePath();
    auto *dialog = new QFileDialog(this, ATitle, folder, QStringLiteral("Marvento-Einstellungen (*.mvs);;Alle (*.*)"));
    dialog->setDefaultSuffix(QStringLiteral("mvs"));
    // Return in the name field accepts the dialog while the name's completion list may still be open (the list
    // closes by itself only once the field has lost the focus). Left over the main window, it would take the
    // next click: the lists close with the dialog.
    for (QCompleter *completer : dialog->findChildren<QCompleter *>())
        connect(dialog, &QDialog::finished, completer->popup(), &QWidget::hide);
    return dialog;
}

TFrmMain::~TFrmMain()
{
    // The dialogs save their state when destroyed: into the private folder, before it is removed.
    delete DlgOpenSettings;
    delete DlgSaveSettings;
}

void TFrmMain::createActions()
{
    struct ActionRow
    {
        QAction **action;
        const char *name;
        QString text;
        QString hint;
    };
    const QString categoryHint = QStringLiteral("Kategorie auf \"%1\" setzen").arg(fromUtf8(CategoryMiscName));
    const ActionRow rows[] = {
        {&ActHelp, "ActHelp", QStringLiteral("Hilfe"), QStringLiteral("Hilfe")},
        {&ActCheckUpdate, "ActCheckUpdate", QStringLiteral("Nach Updates suchen"),
         QStringLiteral("Nach Updates suchen")},
        {&ActInfo, "ActInfo", QStringLiteral("Info"), QStringLiteral("Info")},
        {&ActPorto, "ActPorto", QStringLiteral("Portoübersicht"), QStringLiteral("Portoübersicht")},
        {&ActSave, "ActSave", QStringLiteral("Einstellungen speichern"), QStringLiteral("Einstellungen speichern")},
        {&ActLoad, "ActLoad", QStringLiteral("Einstellungen laden"),
         QStringLiteral("Gespeicherte Einstellungen laden")},
        {&ActOptions, "ActOptions", QStringLiteral("Einstellungen"), QStringLiteral("Einstellungen")},
        {&ActCategoryMisc, "ActCategoryMisc", QString(), categoryHint},
        {&ActSellerOptions, "ActSellerOptions", QStringLiteral("Verkäufereinstellungen"),
         QStringLiteral("Verkäufereinstellungen")},
        {&ActShowPDF, "ActShowPDF", QString(), QStringLiteral("PDF-Handbuch anzeigen")},
    };
    for (const ActionRow &row : rows) {
        auto *action = new QAction(row.text, this);
        action->setObjectName(QLatin1StringView(row.name));
        action->setToolTip(row.hint);
        action->setStatusTip(row.hint);
        *row.action = action;
        m_actions.append(action);
    }

    connect(ActHelp, &QAction::triggered, this, &TFrmMain::ActHelpExecute);
    // F1 opens the same help page as the button.
    ActHelp->setShortcut(QKeySequence::HelpContents);
    ActHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(ActHelp);
    connect(ActPorto, &QAction::triggered, this, &TFrmMain::ActPortoExecute);
    connect(ActShowPDF, &QAction::triggered, this, &TFrmMain::ActShowPDFExecute);
    connect(ActCategoryMisc, &QAction::triggered, this, &TFrmMain::ActCategoryMiscExecute);
    connect(ActLoad, &QAction::triggered, this, &TFrmMain::ActLoadExecute);
    connect(ActSave, &QAction::triggered, this, &TFrmMain::ActSaveExecute);
    connect(ActCheckUpdate, &QAction::triggered, this, &TFrmMain::ActCheckUpdateExecute);
    for (QAction *action : {ActInfo, ActOptions, ActSellerOptions})
        connect(action, &QAction::triggered, this, [this, action] { ActInfoExecute(action); });

    // The pricing tools. F9 recalculates in spreadsheets, and Ctrl+P is expected to print.
    ActPreisrechner = new QAction(QStringLiteral("Preisrechner"), this);
    ActPreisrechner->setObjectName(QStringLiteral("ActPreisrechner"));
    ActPreisrechner->setToolTip(QStringLiteral("Preisrechner: Wunschpreis, Versandvergleich und Geldfluss (F9)"));
    ActPreisrechner->setStatusTip(ActPreisrechner->toolTip());
    ActPreisrechner->setShortcut(QKeySequence(Qt::Key_F9));
    ActPreisrechner->setShortcutContext(Qt::WindowShortcut);
    addAction(ActPreisrechner);
    connect(ActPreisrechner, &QAction::triggered, this, &TFrmMain::ActPreisrechnerExecute);
}

void TFrmMain::createCommandStrip()
{
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *strip = new QHBoxLayout(Panel6);
    strip->setContentsMargins(0, 2, 0, 2);
    strip->setSpacing(1);

    auto addButton = [this, strip](const char *name, QAction *action, bool withCaption) {
        auto *button = new QToolButton(Panel6);
        button->setObjectName(QLatin1StringView(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(withCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        strip->addWidget(button);
    };
    auto addSeparator = [this, strip](const char *name) {
        auto *line = new QFrame(Panel6);
        line->setObjectName(QLatin1StringView(name));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
        line->setFixedSize(3, 16);
        strip->addWidget(line);
    };

    addButton("cxButton8", ActLoad, false);
    addButton("cxButton9", ActSave, false);
    addSeparator("Shape1");
    addButton("cxButton10", ActPorto, true);
    addSeparator("Shape2");
    addButton("cxButton12", ActOptions, false);
    addButton("cxButton13", ActCheckUpdate, false);
    addButton("cxButton2", ActInfo, false);
    addButton("cxButton5", ActShowPDF, false);
    addButton("cxButton3", ActHelp, false);
    addSeparator("ShapePreisrechner");
    addButton("BtnPreisrechner", ActPreisrechner, false);
    strip->addStretch(1);
}

QLineEdit *TFrmMain::amountField(const char *name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QLatin1StringView(name));
    field->setFixedWidth(FieldWidth);
    field->installEventFilter(this);
    m_amountFields.append(field);
    return field;
}

QLineEdit *TFrmMain::outputField(const char *name, bool bold)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QLatin1StringView(name));
    field->setFixedWidth(FieldWidth);
    field->setReadOnly(true);
    field->setProperty(BoldResultProperty, bold);
    field->setFont(resultFont(bold));
    m_outputFields.append(field);
    setFieldEditable(field, false);
    return field;
}

QLineEdit *TFrmMain::wholeNumberField(const char *name)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(QLatin1StringView(name));
    field->installEventFilter(this);
    m_wholeNumberFields.append(field);
    return field;
}

void TFrmMain::setFieldEditable(QLineEdit *field, bool editable)
{
    field->setReadOnly(!editable);
    QPalette palette = field->palette();
    const QColor color = editable ? Look::editableFieldColor() : Look::readOnlyFieldColor();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    palette.setColor(QPalette::Inactive, QPalette::Base, color);
    field->setPalette(palette);
}

QGroupBox *TFrmMain::createSellerGroup()
{
    QGroupBox *box = group("cxGroupBox3", QStringLiteral("Verkäufer"), this);
    QGridLayout *grid = gridFor(box);
    LblVerkaeufertyp = caption("LblVerkaeufertyp", QStringLiteral("%s"), box);
    LblShop = caption("LblShop", QStringLiteral("%s"), box);
    LblRabatte = caption("LblRabatte", QStringLiteral("%s"), box);
    grid->addWidget(caption("Label8", QStringLiteral("Typ:"), box), 0, 0);
    grid->addWidget(LblVerkaeufertyp, 0, 1);
    grid->addWidget(caption("Label20", QStringLiteral("Shop:"), box), 1, 0);
    grid->addWidget(LblShop, 1, 1);
    grid->addWidget(caption("Label44", QStringLiteral("Rabatte:"), box), 2, 0);
    grid->addWidget(LblRabatte, 2, 1);
    grid->setColumnMinimumWidth(0, 80);
    grid->setColumnStretch(1, 1);

    auto *button = new QToolButton(box);
    button->setObjectName(QStringLiteral("cxButton4"));
    button->setDefaultAction(ActSellerOptions);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(23, 23);
    grid->addWidget(button, 0, 2, 2, 1, Qt::AlignTop | Qt::AlignRight);
    return box;
}

QGroupBox *TFrmMain::createOfferGroup()
{
    QGroupBox *box = group("GrpAuktion", QStringLiteral("Angebot"), this);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(8, 4, 6, 6);
    rows->setSpacing(4);
    // The format, duration and category rows have wide controls that start left of the amount column.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);
    top->setColumnStretch(1, 1);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    rows->addLayout(top);
    rows->addLayout(grid);

    auto *panel = new QWidget(box);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *formats = new QHBoxLayout(panel);
    formats->setContentsMargins(0, 0, 0, 0);
    RadAuktion = new QRadioButton(QStringLiteral("Auktion"), panel);
    RadAuktion->setObjectName(QStringLiteral("RadAuktion"));
    RadAuktion->setChecked(true);
    RadFestpreis = new QRadioButton(QStringLiteral("Festpreis"), panel);
    RadFestpreis->setObjectName(QStringLiteral("RadFestpreis"));
    formats->addWidget(RadAuktion);
    formats->addWidget(RadFestpreis);
    formats->addStretch(1);
    top->addWidget(caption("Label7", QStringLiteral("Angebotsformat"), box), 0, 0);
    top->addWidget(panel, 0, 1);

    CbxLaufzeit = new QComboBox(box);
    CbxLaufzeit->setObjectName(QStringLiteral("CbxLaufzeit"));
    CbxLaufzeit->addItems(
        {QStringLiteral("3  bis 10 Tage"), QStringLiteral("30 Tage oder unbefristet"), QStringLiteral("90 Tage")});
    CbxLaufzeit->setCurrentIndex(-1);
    CbxLaufzeit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(caption("Label23", QStringLiteral("Laufzeit im Shop"), box), 1, 0);
    top->addWidget(CbxLaufzeit, 1, 1);

    CbxKategorie = new QComboBox(box);
    CbxKategorie->setObjectName(QStringLiteral("CbxKategorie"));
    CbxKategorie->setMaxVisibleItems(20);
    // Fusion drops a combo box down as a menu of all its entries and ignores the number of visible ones; as a
    // scrolling list the category list shows 20 rows.
    CbxKategorie->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    CbxKategorie->setMinimumWidth(125);
    CbxKategorie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CbxKategorie->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbxKategorie->setMinimumContentsLength(12);
    auto *categoryButton = new QToolButton(box);
    categoryButton->setObjectName(QStringLiteral("BtnSelectDestinationFolder"));
    categoryButton->setDefaultAction(ActCategoryMisc);
    categoryButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    categoryButton->setFixedSize(23, 23);
    auto *categoryRow = new QHBoxLayout;
    categoryRow->setSpacing(1);
    categoryRow->addWidget(CbxKategorie, 1);
    categoryRow->addWidget(categoryButton);
    top->addWidget(caption("Label22", QStringLiteral("Kategorie"), box), 2, 0);
    top->addLayout(categoryRow, 2, 1);

    EdtArtikelEingestellt = new QSpinBox(box);
    EdtArtikelEingestellt->setObjectName(QStringLiteral("EdtArtikelEingestellt"));
    EdtArtikelEingestellt->setRange(1, 9999);
    EdtArtikelEingestellt->setValue(1);
    EdtArtikelEingestellt->setFixedWidth(FieldWidth);
    addRow(grid, caption("Label3", QStringLiteral("Anzahl Artikel eingestellt"), box), EdtArtikelEingestellt);

    EdtStart = amountField("EdtStart");
    addRow(grid, caption("Label1", QStringLiteral("Startpreis"), box), EdtStart, QStringLiteral("€"));
    EdtSofortKaufen = amountField("EdtSofortKaufen");
    LblSofortKaufen = caption("LblSofortKaufen", QStringLiteral("Sofort-Kaufen-Preis"), box);
    addRow(grid, LblSofortKaufen, EdtSofortKaufen, QStringLiteral("€"));
    EdtMindestpreis = amountField("EdtMindestpreis");
    addRow(grid, caption("Label2", QStringLiteral("Mindestpreis"), box), EdtMindestpreis, QStringLiteral("€"));

    EdtArtikelVerkauft = new QSpinBox(box);
    EdtArtikelVerkauft->setObjectName(QStringLiteral("EdtArtikelVerkauft"));
    EdtArtikelVerkauft->setRange(0, 9999);
    EdtArtikelVerkauft->setValue(1);
    EdtArtikelVerkauft->setFixedWidth(FieldWidth);
    QLabel *soldCaption = caption("Label49", QStringLiteral("Anzahl Artikel verkauft"), box);
    soldCaption->setToolTip(QStringLiteral("Anzahl Artikel verkauft pro Käufer"));
    addRow(grid, soldCaption, EdtArtikelVerkauft);

    EdtEnd = amountField("EdtEnd");
    addRow(grid, caption("Label10", QStringLiteral("Höchstgebot"), box), EdtEnd, QStringLiteral("€"));
    return box;
}

QGroupBox *TFrmMain::createOptionsGroup()
{
    QGroupBox *box = group("GrpOptions", QStringLiteral("Zusatzoptionen"), this);
    QGridLayout *grid = gridFor(box);
    grid->setVerticalSpacing(2);
    auto check = [box](const char *name, const QString &text) {
        auto *checkBox = new QCheckBox(text, box);
        checkBox->setObjectName(QLatin1StringView(name));
        return checkBox;
    };
    ChkGaleriePlus = check("ChkGaleriePlus", QStringLiteral("Galerie-Plus"));
    ChkUntertitel = check("ChkUntertitel", QStringLiteral("Untertitel"));
    ChkHiddenList = check("ChkHiddenList", QStringLiteral("Nicht öffentliche Bieter-/Käuferliste"));
    ChkTwoCat = check("ChkTwoCat", QStringLiteral("Einstellen in zwei Kategorien"));
    ChkAnzeigeStandard = check("ChkAnzeigeStandard", QStringLiteral("Anzeige Standard"));
    int row = 0;
    for (QCheckBox *checkBox : {ChkGaleriePlus, ChkUntertitel, ChkHiddenList, ChkTwoCat})
        grid->addWidget(checkBox, row++, 0, 1, 3);
    grid->addWidget(ChkAnzeigeStandard, row, 0);

    // Keeps every decimal of a stored rate (7,555 stays 7,555) and shows at least two.
    EdtAnzeigeStandard = new TFloatSpinEdit(box);
    EdtAnzeigeStandard->setObjectName(QStringLiteral("EdtAnzeigeStandard"));
    EdtAnzeigeStandard->setRange(AdRateMinimum, AdRateMaximum);
    EdtAnzeigeStandard->setDecimals(AdRateDecimals);
    EdtAnzeigeStandard->setSingleStep(1.0);
    EdtAnzeigeStandard->setValue(100.0);
    EdtAnzeigeStandard->setFixedWidth(FieldWidth);
    grid->addWidget(EdtAnzeigeStandard, row, 1);
    auto *percent = new QLabel(QStringLiteral("%"), box);
    percent->setObjectName(QStringLiteral("cxLabel1"));
    grid->addWidget(percent, row, 2);
    grid->setColumnStretch(0, 1);
    return box;
}

QGroupBox *TFrmMain::createShippingGroup()
{
    QGroupBox *box = group("GrpVersand", QStringLiteral("Versand"), this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(0);

    // The suggestion box.
    QGroupBox *suggestion = group("GrpVorschlag", QStringLiteral("Vorschlag ermitteln"), box);
    auto *sgrid = new QGridLayout(suggestion);
    sgrid->setContentsMargins(6, 2, 6, 6);
    sgrid->setHorizontalSpacing(3);
    sgrid->setVerticalSpacing(1);
    EdtLaenge = wholeNumberField("EdtLaenge");
    EdtBreite = wholeNumberField("EdtBreite");
    EdtHoehe = wholeNumberField("EdtHoehe");
    EdtGewicht = wholeNumberField("EdtGewicht");
    for (QLineEdit *field : {EdtLaenge, EdtBreite, EdtHoehe})
        field->setFixedWidth(40);
    EdtGewicht->setFixedWidth(50);
    sgrid->addWidget(new QLabel(QStringLiteral("Länge"), suggestion), 0, 0);
    sgrid->addWidget(new QLabel(QStringLiteral("Breite"), suggestion), 0, 2);
    sgrid->addWidget(new QLabel(QStringLiteral("Höhe"), suggestion), 0, 4);
    sgrid->addWidget(EdtLaenge, 1, 0);
    sgrid->addWidget(new QLabel(QStringLiteral("x"), suggestion), 1, 1);
    sgrid->addWidget(EdtBreite, 1, 2);
    sgrid->addWidget(new QLabel(QStringLiteral("x"), suggestion), 1, 3);
    sgrid->addWidget(EdtHoehe, 1, 4);
    sgrid->addWidget(new QLabel(QStringLiteral("mm"), suggestion), 1, 5);
    sgrid->addWidget(new QLabel(QStringLiteral("Gewicht"), suggestion), 2, 0, 1, 3);
    auto *weightRow = new QHBoxLayout;
    weightRow->setSpacing(3);
    weightRow->addWidget(EdtGewicht);
    weightRow->addWidget(new QLabel(QStringLiteral("g"), suggestion));
    sgrid->addLayout(weightRow, 3, 0, 1, 3);
    BtnVorschlag = new QPushButton(QStringLiteral("Vorschlagen"), suggestion);
    BtnVorschlag->setObjectName(QStringLiteral("BtnVorschlag"));
    BtnVorschlag->setMinimumWidth(75);
    sgrid->addWidget(BtnVorschlag, 2, 3, 2, 3, Qt::AlignRight | Qt::AlignBottom);
    layout->addWidget(suggestion);
    layout->addSpacing(4);

    // One row per radio button with its price label at the right edge.
    auto radioRow = [](QWidget *parent, QVBoxLayout *into, const TShippingMethodInfo &info, const QString &text) {
        auto *radio = new QRadioButton(text, parent);
        radio->setObjectName(fromUtf8(info.RadioName));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(radio, 1);
        if (!info.PriceLabelName.empty()) {
            auto *price = new QLabel(fromUtf8(info.PriceLabel), parent);
            price->setObjectName(fromUtf8(info.PriceLabelName));
            price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(price);
        }
        into->addLayout(row);
        return radio;
    };

    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.Method == smWaBue500) {
            // "Deutsche Post Brief" and its letter sizes come right before goods and book mail.
            RadBrief = new QRadioButton(QStringLiteral("Deutsche Post Brief"), box);
            RadBrief->setObjectName(QStringLiteral("RadBrief"));
            layout->addWidget(RadBrief);
            PnlBrief = new QWidget(box);
            PnlBrief->setObjectName(QStringLiteral("PnlBrief"));
            auto *letters = new QVBoxLayout(PnlBrief);
            letters->setContentsMargins(14, 0, 0, 0);
            letters->setSpacing(0);
            for (TShippingMethod letter : {smBriefStd, smBriefKompakt, smBriefGross, smBriefMaxi, smBriefMaxiPlus}) {
                const TShippingMethodInfo &letterInfo = ShippingMethodInfo(letter);
                m_methodRadios[letter] = radioRow(PnlBrief, letters, letterInfo, fromUtf8(letterInfo.Caption));
            }
            m_methodRadios[smBriefStd]->setChecked(true);
            layout->addWidget(PnlBrief);
        }
        if (IsLetter(info.Method))
            continue;
        QRadioButton *radio = radioRow(box, layout, info, fromUtf8(info.Caption));
        m_methodRadios[info.Method] = radio;
    }
    RadNoPorto = m_methodRadios[smNone];
    RadPortoAndere = m_methodRadios[smFree];
    // Two radio sets: the buttons directly in the group, and the letter sizes. Explicit groups, because
    // automatic exclusivity would also reach the letter sizes nested below the group.
    auto *methodSet = new QButtonGroup(box);
    auto *letterSet = new QButtonGroup(PnlBrief);
    methodSet->addButton(RadBrief);
    for (const TShippingMethodInfo &info : ShippingMethods())
        (IsLetter(info.Method) ? letterSet : methodSet)->addButton(m_methodRadios[info.Method]);
    RadNoPorto->setChecked(true);
    m_methodRadios[smWaBue500]->setToolTip(QStringLiteral("Deutsche Post Waren- & Büchersendung 500"));
    m_methodRadios[smWaBue1000]->setToolTip(QStringLiteral("Deutsche Post Waren- & Büchersendung 1000"));

    layout->addSpacing(4);
    auto optionRow = [layout](QCheckBox *check, QLabel *price) {
        auto *row = new QHBoxLayout;
        row->addWidget(check, 1);
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(price);
        layout->addLayout(row);
    };
    ChkPrio = new QCheckBox(QStringLiteral("PRIO"), box);
    ChkPrio->setObjectName(QStringLiteral("ChkPrio"));
    ChkPrio->setToolTip(QStringLiteral("Zustellung nächster Werktag, Einlieferungsbeleg und Sendungsverfolgung"));
    optionRow(ChkPrio, caption("Label5", surchargeCaption(PrioSurcharge), box));
    ChkNachnahme = new QCheckBox(QStringLiteral("Nachnahme"), box);
    ChkNachnahme->setObjectName(QStringLiteral("ChkNachnahme"));
    ChkNachnahme->setToolTip(QStringLiteral("Nachnahmegebühr inkl. Übermittlungsentgelt"));
    LblNachnahme = caption("LblNachnahme", surchargeCaption(NachnahmeSurcharge(smNone)), box);
    optionRow(ChkNachnahme, LblNachnahme);

    layout->addSpacing(4);
    QGroupBox *info = group("GrpInfo", QStringLiteral("Info"), box);
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(6, 2, 6, 4);
    LblInfo = caption("LblInfo", QString(), info);
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest info text (three lines) so the window never changes size; the text wraps at the column's
    // width instead of widening it, so no column moves when the text changes ("Freie Eingabe" has the longest).
    LblInfo->setMinimumHeight(LblInfo->fontMetrics().lineSpacing() * 3 + 2);
    LblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    infoLayout->addWidget(LblInfo);
    layout->addWidget(info);
    layout->addStretch(1);
    return box;
}

QGroupBox *TFrmMain::createBuyerGroup()
{
    QGroupBox *box = group("cxGroupBox1", QStringLiteral("Kosten für Käufer"), this);
    QGridLayout *grid = gridFor(box);
    grid->setColumnStretch(0, 1);
    EdtKaeuferWare = outputField("EdtKaeuferWare", false);
    addRow(grid, caption("Label4", QStringLiteral("Artikel"), box), EdtKaeuferWare, QStringLiteral("€"));
    EdtKaeuferVersand = amountField("EdtKaeuferVersand");
    addRow(grid, caption("LblPortoVerpackung", QStringLiteral("Versandkosten"), box), EdtKaeuferVersand,
           QStringLiteral("€"));
    EdtKaeuferSonstiges = amountField("EdtKaeuferSonstiges");
    addRow(grid, caption("Label45", QStringLiteral("Sonstige Kosten"), box), EdtKaeuferSonstiges, QStringLiteral("€"));
    EdtKaeuferSumme = outputField("EdtKaeuferSumme", true);
    addRow(grid, caption("LblHoechstgebotPortoVerpackung", QStringLiteral("Summe"), box), EdtKaeuferSumme,
           QStringLiteral("€"));
    return box;
}

QGroupBox *TFrmMain::createBasisGroup()
{
    QGroupBox *box = group("GrpBruttoNetto", QStringLiteral("Berechnung auf Basis"), this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 2, 6, 4);
    RadNetto = new QRadioButton(QStringLiteral("Netto"), box);
    RadNetto->setObjectName(QStringLiteral("RadNetto"));
    RadBrutto = new QRadioButton(QStringLiteral("Brutto"), box);
    RadBrutto->setObjectName(QStringLiteral("RadBrutto"));
    RadBrutto->setChecked(true);
    layout->addWidget(RadNetto);
    layout->addSpacing(12);
    layout->addWidget(RadBrutto);
    layout->addStretch(1);
    return box;
}

QGroupBox *TFrmMain::createPurchaseGroup()
{
    QGroupBox *box = group("cxGroupBox2", QStringLiteral("Einkaufspreise für Verkäufer"), this);
    QGridLayout *grid = gridFor(box);
    grid->setColumnStretch(0, 1);
    EdtEinkaufWare = amountField("EdtEinkaufWare");
    addRow(grid, caption("Label32", QStringLiteral("Artikel (Stückpreis)"), box), EdtEinkaufWare, QStringLiteral("€"));
    EdtEinkaufVersand = amountField("EdtEinkaufVersand");
    setFieldEditable(EdtEinkaufVersand, false);
    addRow(grid, caption("Label57", QStringLiteral("Versandkosten "), box), EdtEinkaufVersand, QStringLiteral("€"));
    EdtEinkaufVerpackung = amountField("EdtEinkaufVerpackung");
    addRow(grid, caption("Label38", QStringLiteral("Verpackung"), box), EdtEinkaufVerpackung, QStringLiteral("€"));
    EdtEinkaufSonstiges = amountField("EdtEinkaufSonstiges");
    addRow(grid, caption("Label54", QStringLiteral("Sonstige Kosten"), box), EdtEinkaufSonstiges, QStringLiteral("€"));
    EdtEinkaufSumme = outputField("EdtEinkaufSumme", true);
    addRow(grid, caption("Label21", QStringLiteral("Summe"), box), EdtEinkaufSumme, QStringLiteral("€"));
    return box;
}

QGroupBox *TFrmMain::createFeesGroup()
{
    QGroupBox *box = group("GrpKosten", QStringLiteral("Gebühren für Verkäufer"), this);
    QGridLayout *grid = gridFor(box);
    grid->setColumnStretch(0, 1);
    ChkAngebotsgebuehr = new QCheckBox(QStringLiteral("Angebotsgebühr"), box);
    ChkAngebotsgebuehr->setObjectName(QStringLiteral("ChkAngebotsgebuehr"));
    ChkAngebotsgebuehr->setToolTip(QStringLiteral("Ob die Angebotsgebühr berechnet werden soll"));
    ChkAngebotsgebuehr->setChecked(true);
    EdtAngebot = outputField("EdtAngebot", false);
    addRow(grid, ChkAngebotsgebuehr, EdtAngebot, QStringLiteral("€"));
    ChkProvision = new QCheckBox(QStringLiteral("Provision"), box);
    ChkProvision->setObjectName(QStringLiteral("ChkProvision"));
    ChkProvision->setToolTip(QStringLiteral("Ob die Provision berechnet werden soll"));
    ChkProvision->setChecked(true);
    EdtProvision = outputField("EdtProvision", false);
    addRow(grid, ChkProvision, EdtProvision, QStringLiteral("€"));
    EdtSummeGebuehren = outputField("EdtSummeGebuehren", true);
    addRow(grid, caption("Label15", QStringLiteral("Summe"), box), EdtSummeGebuehren, QStringLiteral("€"));
    EdtGebuehrenPercent = outputField("EdtGebuehrenPercent", false);
    addRow(grid, caption("Label34", QStringLiteral("Prozentuale Gebühren"), box), EdtGebuehrenPercent,
           QStringLiteral("%"));
    return box;
}

QGroupBox *TFrmMain::createProfitGroup()
{
    QGroupBox *box = group("GrpGewinn", QStringLiteral("Gewinn für Verkäufer"), this);
    QGridLayout *grid = gridFor(box);
    grid->setColumnStretch(0, 1);
    EdtGewinnProArtikel = outputField("EdtGewinnProArtikel", true);
    addRow(grid, caption("Label50", QStringLiteral("Pro Artikel"), box), EdtGewinnProArtikel, QStringLiteral("€"));
    EdtGewinn = outputField("EdtGewinn", true);
    addRow(grid, caption("Label26", QStringLiteral("Gesamt"), box), EdtGewinn, QStringLiteral("€"));
    EdtGewinnPercent = outputField("EdtGewinnPercent", false);
    addRow(grid, caption("Label31", QStringLiteral("Prozentualer Gewinn"), box), EdtGewinnPercent, QStringLiteral("%"));
    return box;
}

void TFrmMain::connectInputs()
{
    for (QLineEdit *field : m_amountFields)
        connect(field, &QLineEdit::textChanged, this, &TFrmMain::EdtStartChange);
    // Only the recalculation writes this field, so the call returns at once; it is wired all the same.
    connect(EdtKaeuferWare, &QLineEdit::textChanged, this, &TFrmMain::EdtStartChange);
    connect(EdtArtikelEingestellt, &QSpinBox::valueChanged, this, &TFrmMain::EdtStartChange);
    // Items sold reacts to every change of its text: an emptied field counts as 1, although the spin box keeps
    // its last value and reports no change of value or text for an unfinished entry.
    if (auto *soldText = EdtArtikelVerkauft->findChild<QLineEdit *>())
        connect(soldText, &QLineEdit::textChanged, this, &TFrmMain::EdtStartChange);
    else
        connect(EdtArtikelVerkauft, &QSpinBox::valueChanged, this, &TFrmMain::EdtStartChange);
    connect(EdtAnzeigeStandard, &QDoubleSpinBox::valueChanged, this, &TFrmMain::EdtStartChange);
    for (QComboBox *combo : {CbxLaufzeit, CbxKategorie})
        connect(combo, &QComboBox::currentIndexChanged, this, &TFrmMain::EdtStartChange);

    // Check boxes react to every change of their state, also when a settings file sets them.
    for (QCheckBox *check : {ChkAngebotsgebuehr, ChkProvision, ChkGaleriePlus, ChkUntertitel, ChkHiddenList, ChkTwoCat,
                             ChkAnzeigeStandard, ChkPrio, ChkNachnahme})
        connect(check, &QCheckBox::toggled, this, &TFrmMain::EdtStartChange);
    // A radio button "clicks" when it becomes checked, by the user or by the program.
    for (QRadioButton *radio : {RadAuktion, RadFestpreis, RadBrutto})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                EdtStartChange();
        });
    connect(RadNetto, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RadNettoClick();
    });
    QList<QRadioButton *> shippingRadios{RadBrief};
    for (QRadioButton *radio : m_methodRadios)
        shippingRadios.append(radio);
    for (QRadioButton *radio : shippingRadios)
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RadBriefClick();
        });

    connect(BtnVorschlag, &QPushButton::clicked, this, &TFrmMain::BtnVorschlagClick);
    connect(LblUrl, &TUrlLbl::clicked, this, &TFrmMain::LblUrlClick);
}

void TFrmMain::fillCategories()
{
    // The list shows its entries sorted; the settings files rely on this order.
    QSignalBlocker blocker(CbxKategorie);
    CbxKategorie->clear();
    for (const TCategoryEntry &entry : SortedCategoryEntries()) {
        const QString name = fromUtf8(entry.Name);
        CbxKategorie->addItem(name, entry.KategorieTyp);
        CbxKategorie->setItemData(CbxKategorie->count() - 1, name, Qt::ToolTipRole);
    }
    // The drop-down list shows the long paths in full although the box itself is narrow.
    QAbstractItemView *list = CbxKategorie->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
}

// --- recalculation ---

void TFrmMain::EdtStartChange()
{
    if (FLockCalculation)
        return;
    CalculationLock lock(*this);
    UpdateInputControls();
    const TCalcInput input = ReadCalcInput();
    const TSellerProfile profile = m_frmInfo ? m_frmInfo->SellerProfile() : InfoSellerProfile(m_infoSettings);
    const TCalcResult result = Calculate(input, profile);
    ShowCalcResult(result);
    ++m_recalculationCount;
    // Only an open tool window costs time while typing.
    if (m_frmPreisrechner && m_frmPreisrechner->isVisible())
        emit calculated({.Input = input,
                         .Profile = profile,
                         .Result = result,
                         .Comparison = ComparisonOptions(),
                         .EinkaufVersandShown = readAmount(EdtEinkaufVersand, decimalSeparator())});
}

void TFrmMain::RadNettoClick()
{
    EdtStartChange();
}

void TFrmMain::UpdateInputControls()
{
    const bool festpreis = RadFestpreis->isChecked();
    EdtStart->setEnabled(!festpreis);
    EdtEnd->setEnabled(!festpreis);
    CbxLaufzeit->setEnabled((m_frmInfo ? m_frmInfo->ShopType() : InfoShopType(m_infoSettings)) > stNone);
    // The fields show what the calculation takes of a fixed price: no start price, the price as the final price.
    if (festpreis) {
        EdtStart->clear();
        EdtEnd->setText(EdtSofortKaufen->text());
    }
    LblSofortKaufen->setText(festpreis ? QStringLiteral("Preis") : QStringLiteral("Sofort-Kaufen-Preis"));
    // The spin edit keeps its design maximum, so more items sold than listed can be typed; they are brought back
    // here, as the user expects from the other fields.
    const int sold = ItemsSold(EdtArtikelVerkauft->value(), EdtArtikelEingestellt->value());
    if (sold != EdtArtikelVerkauft->value())
        EdtArtikelVerkauft->setValue(sold);
}

TCalcInput TFrmMain::ReadCalcInput() const
{
    const std::string separator = decimalSeparator();
    TOfferEntry entry;
    const QVariant code = CbxKategorie->currentData();
    entry.KategorieTyp = code.isValid() ? code.toInt() : 0;
    entry.Festpreis = RadFestpreis->isChecked();
    entry.Startpreis = readAmount(EdtStart, separator);
    entry.SofortKaufenPreis = readAmount(EdtSofortKaufen, separator);
    entry.Hoechstgebot = readAmount(EdtEnd, separator);
    entry.Mindestpreis = readAmount(EdtMindestpreis, separator);
    entry.ArtikelEingestellt = EdtArtikelEingestellt->value();
    // An emptied field counts as 1 while the spin edit still holds its last value.
    const std::optional<std::int32_t> sold = ParseInt32(EdtArtikelVerkauft->cleanText().toStdString());
    entry.ArtikelVerkauft = sold ? *sold : 1;
    entry.GaleriePlus = ChkGaleriePlus->isChecked();
    entry.Untertitel = ChkUntertitel->isChecked();
    entry.HiddenList = ChkHiddenList->isChecked();
    entry.TwoCat = ChkTwoCat->isChecked();
    entry.AnzeigeStandard = ChkAnzeigeStandard->isChecked();
    entry.AnzeigeStandardSatz = EdtAnzeigeStandard->value();
    entry.MitAngebotsgebuehr = ChkAngebotsgebuehr->isChecked();
    entry.MitProvision = ChkProvision->isChecked();
    entry.Netto = RadNetto->isChecked();
    entry.ShippingMethod = ShippingMethod();
    entry.PrioChecked = ChkPrio->isChecked();
    entry.NachnahmeChecked = ChkNachnahme->isChecked();
    entry.EinkaufVersand = readAmount(EdtEinkaufVersand, separator);
    entry.EinkaufWare = readAmount(EdtEinkaufWare, separator);
    entry.EinkaufVerpackung = readAmount(EdtEinkaufVerpackung, separator);
    entry.EinkaufSonstiges = readAmount(EdtEinkaufSonstiges, separator);
    entry.KaeuferVersand = readAmount(EdtKaeuferVersand, separator);
    entry.KaeuferSonstiges = readAmount(EdtKaeuferSonstiges, separator);
    return OfferCalcInput(entry);
}

void TFrmMain::ShowCalcResult(const TCalcResult &Result)
{
    const std::string separator = decimalSeparator();
    auto show = [this, &separator](QLineEdit *field, const TResultField &value) {
        const QString text = value ? QString::fromStdString(FormatAmount(*value, separator)) : QString();
        if (field->text() != text) {
            field->setText(text);
            fitResultText(field);
        }
    };
    show(EdtEinkaufSumme, Result.EinkaufSumme);
    show(EdtKaeuferWare, Result.KaeuferWare);
    show(EdtAngebot, Result.Angebot);
    if (!PurchaseShippingIsTyped(ShippingMethod()))
        show(EdtEinkaufVersand, Result.EinkaufVersand);
    show(EdtKaeuferSumme, Result.KaeuferSumme);
    show(EdtProvision, Result.Provision);
    show(EdtSummeGebuehren, Result.SummeGebuehren);
    show(EdtGebuehrenPercent, Result.GebuehrenPercent);
    show(EdtGewinn, Result.Gewinn);
    show(EdtGewinnProArtikel, Result.GewinnProArtikel);
    show(EdtGewinnPercent, Result.GewinnPercent);
}

// --- shipping ---

QRadioButton *TFrmMain::radioFor(TShippingMethod method) const
{
    return m_methodRadios[method];
}

TShippingMethod TFrmMain::ShippingMethod() const
{
    if (RadBrief->isChecked()) {
        for (TShippingMethod letter : {smBriefStd, smBriefKompakt, smBriefGross, smBriefMaxi, smBriefMaxiPlus})
            if (radioFor(letter)->isChecked())
                return letter;
        return smNone;
    }
    for (TShippingMethod method : {smWaBue500, smWaBue1000, smPaeckchenS, smPaeckchenM, smPlusPaeckchen, smPaketM,
                                   smPaketL, smPaketXL, smHermesPaeckchen, smHermesS, smHermesM, smHermesL, smFree})
        if (radioFor(method)->isChecked())
            return method;
    return smNone;
}

void TFrmMain::SelectShippingMethod(TShippingMethod AMethod)
{
    // Checking an unchecked button behaves like the user's click; a checked one stays as it is.
    if (IsLetter(AMethod)) {
        RadBrief->setChecked(true);
        radioFor(AMethod)->setChecked(true);
        return;
    }
    radioFor(AMethod)->setChecked(true);
}

void TFrmMain::RadBriefClick()
{
    const bool letter = RadBrief->isChecked();
    const TShippingMethod method = ShippingMethod();
    PnlBrief->setEnabled(letter);
    setFieldEditable(EdtEinkaufVersand, RadPortoAndere->isChecked());
    // The option boxes are enabled where they count: PRIO for letters, cash on delivery unless the checked button's
    // method rules it out. A settings file may leave no letter size or no button checked; the boxes then follow the
    // buttons that are.
    ChkPrio->setEnabled(letter);
    bool nachnahme = true;
    for (const TShippingMethodInfo &info : ShippingMethods())
        if (!IsLetter(info.Method) && radioFor(info.Method)->isChecked())
            nachnahme = nachnahme && NachnahmeCounts(info.Method);
    ChkNachnahme->setEnabled(nachnahme);
    LblNachnahme->setText(surchargeCaption(NachnahmeSurcharge(method)));

    // The info box follows the checked letter size or button; with none checked it keeps its text.
    const bool known = letter ? method != smNone : (method != smNone || RadNoPorto->isChecked());
    if (known) {
        QString text = fromUtf8(ShippingMethodInfo(method).Info);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        LblInfo->setText(text);
    }
    EdtStartChange();
}

void TFrmMain::BtnVorschlagClick()
{
    const std::array<QLineEdit *, 4> fields{EdtLaenge, EdtBreite, EdtHoehe, EdtGewicht};
    std::array<std::int32_t, 4> values{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        values[i] = ParseInt32(fields[i]->text().toStdString()).value_or(0);

    const TSuggestion suggestion = SuggestShippingMethod(values[0], values[1], values[2], values[3]);
    if (suggestion.Refusal != srNone) {
        QLineEdit *focus = EdtLaenge;
        if (suggestion.Refusal == srIncompleteInput) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (values[i] == 0) {
                    focus = fields[i];
                    break;
                }
        } else if (suggestion.Refusal == srWeightExceeded) {
            focus = EdtGewicht;
        }
        focus->setFocus();
        const TRefusalText text = SuggestionRefusalText(suggestion.Refusal);
        TaskDialogs::showError(this, fromUtf8(text.Instruction), fromUtf8(text.Content));
        focus->setFocus();
        return;
    }
    SelectShippingMethod(suggestion.Method);
}

// --- key filters ---

bool TFrmMain::EdtStartKeyPress(const QString &text) const
{
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    if ((c >= u'0' && c <= u'9') || isClipboardOrBackspace(c))
        return true;
    // The separator as the locale has it at the moment of the key.
    return text == QLocale().decimalPoint();
}

bool TFrmMain::EdtLaengeKeyPress(const QString &text) const
{
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    return (c >= u'0' && c <= u'9') || isClipboardOrBackspace(c);
}

bool TFrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (insertsText(key)) {
            auto *field = qobject_cast<QLineEdit *>(watched);
            if (field && m_amountFields.contains(field) && !EdtStartKeyPress(key->text()))
                return true;
            if (field && m_wholeNumberFields.contains(field) && !EdtLaengeKeyPress(key->text()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- commands ---

void TFrmMain::ActHelpExecute()
{
    Help::showContext(Help::MainWindowContext);
}

void TFrmMain::ActPortoExecute()
{
    const QString path =
        AppendBackslash(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())) + QStringLiteral("Porto.htm");
    if (QFileInfo(path).isFile()) {
        Shell::openPath(path);
        return;
    }
    TaskDialogs::showError(this, QStringLiteral("Portoübersicht nicht verfügbar"),
                           QStringLiteral("Die Datei %1 ist nicht verfügbar").arg(path));
}

void TFrmMain::ActShowPDFExecute()
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    Shell::openPath(executable.dir().filePath(executable.completeBaseName() + QStringLiteral(".pdf")));
}

void TFrmMain::ActCategoryMiscExecute()
{
    CbxKategorie->setCurrentText(fromUtf8(CategoryMiscName));
}

void TFrmMain::LblUrlClick()
{
    Shell::openUrl(QUrl(LblUrl->text()));
}

void TFrmMain::ActInfoExecute(QAction *sender)
{
    TFrmInfo *dialog = FrmInfo();
    if (sender == ActInfo)
        dialog->ShowPage(dialog->TabInfo());
    else if (sender == ActSellerOptions)
        dialog->ShowPage(dialog->TabSellerOptions());
    else if (sender == ActOptions && dialog->PageControl()->currentWidget() == dialog->TabInfo())
        dialog->ShowPage(dialog->TabCommon());
    // Whatever way the dialog closes, its changes count.
    dialog->exec();
    ShowSellerSummary();
    ApplyTouchMode();
    EdtStartChange();
}

// --- seller summary, touch mode, pictures ---

void TFrmMain::ShowSellerSummary()
{
    const TInfoSettings settings = InfoSettings();
    const TVerkaeufertyp type = InfoVerkaeufertyp(settings);
    LblVerkaeufertyp->setText(InfoVerkaeufertypText(settings));
    LblShop->setText(type == vtPrivat ? QStringLiteral("-") : InfoShopTypeText(settings));
    LblRabatte->setText(QString::fromStdString(
        SellerRabatteText(type, InfoShopType(settings), InfoWachstumsrabatt(settings), RadFestpreis->isChecked())));
}

void TFrmMain::ApplyTouchMode()
{
    const bool touch = InfoSettings().TouchModeIndex == 1;
    if (Look::isTouchMode(this) != touch) {
        Look::setTouchMode(this, touch);
        updateFieldWidths();
    }
    if (m_frmInfo)
        Look::setTouchMode(m_frmInfo.get(), touch);
    if (m_frmPreisrechner)
        m_frmPreisrechner->setTouchMode(touch);
}

void TFrmMain::ActPreisrechnerExecute()
{
    if (!m_frmPreisrechner) {
        m_frmPreisrechner = new TFrmPreisrechner(this);
        m_frmPreisrechner->setTouchMode(Look::isTouchMode(this));
        IniFile ini(m_mainIniFileName);
        m_frmPreisrechner->readSettings(ini);
        connect(this, &TFrmMain::calculated, m_frmPreisrechner, &TFrmPreisrechner::calculated);
        connect(this, &TFrmMain::comparisonOptionsChanged, m_frmPreisrechner,
                &TFrmPreisrechner::comparisonOptionsChanged);
        connect(m_frmPreisrechner, &TFrmPreisrechner::priceRequested, this, &TFrmMain::SetOfferPrice);
        connect(m_frmPreisrechner, &TFrmPreisrechner::shippingMethodRequested, this, &TFrmMain::SelectShippingMethod);
        // F9 there comes back here, as F9 here goes there.
        connect(m_frmPreisrechner, &TFrmPreisrechner::mainWindowRequested, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            activateWindow();
        });
        for (QLineEdit *field : {EdtLaenge, EdtBreite, EdtHoehe, EdtGewicht})
            connect(field, &QLineEdit::textChanged, this, [this] {
                if (m_frmPreisrechner->isVisible())
                    emit comparisonOptionsChanged(ComparisonOptions());
            });
    }
    // A minimized tool window comes back as it was before.
    m_frmPreisrechner->setWindowState(m_frmPreisrechner->windowState() & ~Qt::WindowMinimized);
    m_frmPreisrechner->show();
    m_frmPreisrechner->raise();
    m_frmPreisrechner->activateWindow();
    EdtStartChange();
}

TComparisonOptions TFrmMain::ComparisonOptions() const
{
    TComparisonOptions options;
    options.PrioChecked = ChkPrio->isChecked();
    options.NachnahmeChecked = ChkNachnahme->isChecked();
    const auto measure = [](const QLineEdit *field) {
        return ParseInt32(field->text().toStdString()).value_or(0);
    };
    options.Laenge = measure(EdtLaenge);
    options.Breite = measure(EdtBreite);
    options.Hoehe = measure(EdtHoehe);
    options.Gewicht = measure(EdtGewicht);
    return options;
}

void TFrmMain::SetOfferPrice(std::int64_t cents)
{
    // The field recalculates as if typed; a fixed price is copied into the highest bid there.
    QLineEdit *field = RadFestpreis->isChecked() ? EdtSofortKaufen : EdtEnd;
    field->setText(QString::fromStdString(FormatAmount(static_cast<double>(cents) / 100.0, decimalSeparator())));
}

void TFrmMain::updateFieldWidths()
{
    // The invitation below the options stands out: bold and larger than the window's text, 10 points beside the
    // desktop's 8.5, and it grows with the window's font in touch mode.
    QFont invitation;
    invitation.setBold(true);
    invitation.setPointSizeF(font().pointSizeF() * InvitationFontFactor);
    Label46->setFont(invitation);

    // Fields keep the width of the desktop layout as long as their largest content fits; a larger font
    // (touch mode) widens them.
    const QFontMetrics metrics(font());
    const int amountWidth = qMax(FieldWidth, metrics.horizontalAdvance(QStringLiteral("-99999,99")) + 12);
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        if (m_wholeNumberFields.contains(field) || !field->objectName().startsWith(u"Edt"))
            continue;
        field->setFixedWidth(amountWidth);
    }
    // The result column is wider: totals of seven digits are shown in full at the window's size, the amounts
    // typed beside them line up with them.
    QFont bold = font();
    bold.setBold(true);
    const int resultWidth =
        qMax(amountWidth, QFontMetrics(bold).horizontalAdvance(QString::fromUtf16(WidestResultAtFullSize)) + 14);
    for (QLineEdit *field : m_outputFields)
        field->setFixedWidth(resultWidth);
    for (QLineEdit *field : {EdtKaeuferVersand, EdtKaeuferSonstiges, EdtEinkaufWare, EdtEinkaufVersand,
                             EdtEinkaufVerpackung, EdtEinkaufSonstiges})
        field->setFixedWidth(resultWidth);
    for (QAbstractSpinBox *spin :
         {static_cast<QAbstractSpinBox *>(EdtArtikelEingestellt), static_cast<QAbstractSpinBox *>(EdtArtikelVerkauft),
          static_cast<QAbstractSpinBox *>(EdtAnzeigeStandard)}) {
        spin->setMinimumWidth(0);
        spin->setMaximumWidth(QWIDGETSIZE_MAX);
        spin->setFixedWidth(qMax(FieldWidth, spin->sizeHint().width()));
    }
    const int measureWidth = qMax(40, metrics.horizontalAdvance(QStringLiteral("00000")) + 10);
    for (QLineEdit *field : {EdtLaenge, EdtBreite, EdtHoehe})
        field->setFixedWidth(measureWidth);
    EdtGewicht->setFixedWidth(qMax(50, metrics.horizontalAdvance(QStringLiteral("000000")) + 10));
    Look::relayout(this);

    // A result of at most this many characters always fits at the window's size: the common case, decided
    // without measuring the text at every keystroke.
    const QFontMetrics boldMetrics(bold);
    int widest = 1;
    for (const QChar c : QStringLiteral("0123456789-,.") + QLocale().decimalPoint())
        widest = qMax(widest, boldMetrics.horizontalAdvance(c));
    m_resultCharsAtFullSize = textRoom(m_outputFields.front()) / widest;
    for (QLineEdit *field : m_outputFields)
        fitResultText(field);
}

void TFrmMain::fitResultText(QLineEdit *field)
{
    // A result is shown whole: a text too long for the field at the window's size is drawn smaller, and its
    // full text is also the field's tool tip. Most results fit, and then the font is left alone.
    const int shrunkTo = field->property(ShrunkResultProperty).toInt();
    const QString text = field->text();
    if (shrunkTo == 0 && text.size() <= m_resultCharsAtFullSize)
        return;
    const bool bold = field->property(BoldResultProperty).toBool();
    QFont font = resultFont(bold);
    const QFont fullSize = font.resolve(field->parentWidget()->font());
    const int room = textRoom(field);
    const int fullWidth = QFontMetrics(fullSize).horizontalAdvance(text);
    int pixelSize = 0;
    if (fullWidth > room) {
        QFont smaller = fullSize;
        pixelSize = qMax(SmallestResultPixelSize, QFontInfo(fullSize).pixelSize() * room / fullWidth);
        for (; pixelSize > SmallestResultPixelSize; --pixelSize) {
            smaller.setPixelSize(pixelSize);
            if (QFontMetrics(smaller).horizontalAdvance(text) <= room)
                break;
        }
    }
    if (pixelSize != shrunkTo) {
        if (pixelSize > 0)
            font.setPixelSize(pixelSize);
        field->setFont(font);
        field->setProperty(ShrunkResultProperty, pixelSize);
    }
    const QString toolTip = pixelSize > 0 ? text : QString();
    if (field->toolTip() != toolTip)
        field->setToolTip(toolTip);
    // Should even the smallest size not hold it, the sign and the leading digits stay in view.
    if (pixelSize > 0)
        field->setCursorPosition(0);
}

void TFrmMain::UpdateImageLists(int ADpi)
{
    if (ADpi == 0) {
        const QScreen *current = screen() ? screen() : QGuiApplication::primaryScreen();
        ADpi = current ? qRound(96.0 * current->devicePixelRatio()) : 96;
    }
    // Each picture set is drawn when a density first needs it.
    m_imageListSize = ADpi >= 144 ? 24 : 16;
    if (m_imageListSize == 16 && m_img16.isEmpty())
        m_img16 = Pictures::imageList(16);
    if (m_imageListSize == 24 && m_img24.isEmpty())
        m_img24 = Pictures::imageList(24);
    if (ADpi > 0) {
        // Drawn for this density: the pictures keep their own pixel size instead of being rescaled.
        const qreal ratio = ADpi / 96.0;
        for (QPixmap &pixmap : m_img16)
            pixmap.setDevicePixelRatio(ratio);
        for (QPixmap &pixmap : m_img24)
            pixmap.setDevicePixelRatio(ratio);
    }
    const QList<QPixmap> &list = m_imageListSize == 24 ? m_img24 : m_img16;
    const QList<QAction *> order{ActHelp,    ActCheckUpdate,  ActInfo,          ActPorto,   ActSave,        ActLoad,
                                 ActOptions, ActCategoryMisc, ActSellerOptions, ActShowPDF, ActPreisrechner};
    for (int i = 0; i < order.size(); ++i)
        order[i]->setIcon(QIcon(list[i]));
    const int logical = qRound(m_imageListSize / list.front().devicePixelRatio());
    for (QToolButton *button : findChildren<QToolButton *>())
        button->setIconSize(QSize(logical, logical));
}

// --- start-up, shutdown and the weekly update check ---

void TFrmMain::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime TFrmMain::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce && !event->spontaneous()) {
        m_shownOnce = true;
        FormShow();
    }
}

void TFrmMain::FormShow()
{
    constexpr qint64 WeekInMilliseconds = 7LL * 24 * 60 * 60 * 1000;
    if (!InfoSettings().AutoCheckUpdates)
        return;
    const QDateTime current = now();
    if (FDatLastUpdateCheck.msecsTo(current) <= WeekInMilliseconds)
        return;
    // The time is taken before the check: a failed check also waits another week.
    FDatLastUpdateCheck = current;
    QMetaObject::invokeMethod(this, &TFrmMain::WMCheckUpdate, Qt::QueuedConnection);
}

void TFrmMain::WMCheckUpdate()
{
    TvelUpdateCheck::Check(m_padUrl, false);
}

void TFrmMain::ActCheckUpdateExecute()
{
    TvelUpdateCheck::Check(m_padUrl, true);
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    try {
        WriteSettings(m_mainIniFileName);
    } catch (const IniWriteError &error) {
        // The program still ends; the old settings file stays as it was.
        showWriteError(error);
    }
    QWidget::closeEvent(event);
}

void TFrmMain::showWriteError(const IniWriteError &error)
{
    TaskDialogRequest request;
    request.kind = TaskDialogKind::Plain;
    request.icon = TaskDialogIcon::Error;
    request.content = QString::fromUtf8(error.what());
    TaskDialogs::show(this, request);
}
