#include "dialogs/FrmInfo.h"

#include "ui_FrmInfo.h"

#include "BuildConfig.h"
#include "calc/NumberFormat.h"
#include "controls/PathMinimizer.h"
#include "controls/UrlLbl.h"
#include "platform/Help.h"
#include "platform/Shell.h"
#include "platform/velGlobals.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QUrl>
#include <QValidator>

namespace {

const char *const AppIconResource = ":/icons/app.svg";
const char *const LogoResource = ":/icons/logo.svg";
const int AppIconSize = 32;

// Typing stops at two characters. Text the program sets, such as a stored rate "19,5", is kept whole: a
// validator judges only edits, where a maximum length would cut the stored text as well.
class TypedLengthValidator : public QValidator
{
public:
    TypedLengthValidator(qsizetype AMaximum, QObject *parent) : QValidator(parent), m_maximum(AMaximum) {}

    State validate(QString &AInput, int &) const override { return AInput.size() <= m_maximum ? Acceptable : Invalid; }

private:
    qsizetype m_maximum;
};

} // namespace

// The pictures live in the static UI library, whose resource registration is only linked in when called; outside
// every namespace, as the macro declares the registration function where it stands.
static void RegisterPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(marvento);
        return true;
    }();
    Q_UNUSED(registered);
}

TFrmInfo::TFrmInfo(const QString &AMainIniFileName, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::FrmInfo>())
{
    RegisterPictures();
    m_ui->setupUi(this);
    // A fixed frame with nothing but the close button; the layout's fixed size constraint sizes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    m_ui->LblProductName->setText(ProductNameText());
    m_versionFormat = m_ui->LblVersion->text();
    // Labels show folder names and other texts from outside: as plain text, and none opens a link by itself.
    for (QLabel *label : findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(label->textInteractionFlags() &
                                       ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }

    m_touchModeGroup = new QButtonGroup(this);
    m_touchModeGroup->addButton(m_ui->RadTouchModeDesktop, 0);
    m_touchModeGroup->addButton(m_ui->RadTouchModeTouch, 1);

    // QDoubleSpinBox refuses a typed "-" when its minimum is 0; the growth edit takes it, and the value handler
    // turns every negative value into 0, so typing "-5" ends as 0 instead of as 5.
    m_ui->EdtWachstum->setDecimals(WachstumDecimals);
    m_ui->EdtWachstum->setRange(-WachstumMaximum, WachstumMaximum);

    for (QComboBox *combo : UStSatzBoxes()) {
        combo->setValidator(new TypedLengthValidator(2, combo));
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Keys reach the box itself (its line edit's focus proxy); the line edit is watched for direct senders.
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    m_ui->ImgVelmoor_de->installEventFilter(this);

    connect(m_ui->CbxVerkaeufertyp, &QComboBox::currentIndexChanged, this, &TFrmInfo::CbxVerkaeufertypPropertiesChange);
    connect(m_ui->CbxShopType, &QComboBox::currentIndexChanged, this, &TFrmInfo::ShowRabatte);
    connect(m_ui->EdtWachstum, &QDoubleSpinBox::textChanged, this, &TFrmInfo::ShowRabatte);
    connect(m_ui->EdtWachstum, &QDoubleSpinBox::valueChanged, this, &TFrmInfo::EdtWachstumPropertiesEditValueChanged);
    connect(m_ui->LblEMail, &TUrlLbl::clicked, this, &TFrmInfo::LblEMailClick);
    connect(m_ui->LblPathInst, &TUrlLbl::clicked, this, [this] { OpenPath(m_ui->LblPathInst); });
    connect(m_ui->LblPathData, &TUrlLbl::clicked, this, [this] { OpenPath(m_ui->LblPathData); });
    connect(m_ui->BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->BtnHelp, &QPushButton::clicked, this, &TFrmInfo::BtnHelpClick);

    // The dialog's help context: F1 opens the same page as "Hilfe".
    auto *helpAction = new QAction(this);
    helpAction->setShortcut(QKeySequence::HelpContents);
    helpAction->setShortcutContext(Qt::WindowShortcut);
    addAction(helpAction);
    connect(helpAction, &QAction::triggered, this, &TFrmInfo::BtnHelpClick);

    FormCreate(AMainIniFileName);
    CbxVerkaeufertypPropertiesChange();
}

TFrmInfo::~TFrmInfo() = default;

void TFrmInfo::FormCreate(const QString &AMainIniFileName)
{
    // The two pictures are drawn when the dialog is first shown (ShowPictures): the dialog lives from the
    // program's start, but most runs never open it.
    m_ui->LblEMail->setText(QStringLiteral(MARVENTO_SUPPORT_MAIL));

    ShowPath(m_ui->LblPathInst, AppendBackslash(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
    const QString dataFolder = AMainIniFileName.isEmpty() ? QString() : QFileInfo(AMainIniFileName).absolutePath();
    ShowPath(m_ui->LblPathData, AppendBackslash(QDir::toNativeSeparators(dataFolder)));

    m_ui->LblTechnicalVersions->setText(TechnicalVersionsText());
}

void TFrmInfo::ShowPictures()
{
    if (!m_ui->ImgApp->pixmap().isNull())
        return;
    m_ui->ImgApp->setPixmap(
        QIcon(QString::fromLatin1(AppIconResource)).pixmap(QSize(AppIconSize, AppIconSize), devicePixelRatioF()));
    RenderLogo();
}

void TFrmInfo::RenderLogo()
{
    const QSize size = m_ui->ImgVelmoor_de->maximumSize();
    const qreal ratio = devicePixelRatioF();
    QPixmap logo(size * ratio);
    logo.setDevicePixelRatio(ratio);
    logo.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(LogoResource));
    QPainter painter(&logo);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    m_ui->ImgVelmoor_de->setPixmap(logo);
}

void TFrmInfo::ShowPath(TUrlLbl *ALabel, const QString &APath)
{
    ALabel->setToolTip(APath);
    ALabel->setText(MinimizeName(APath, ALabel->fontMetrics(), ALabel->width()));
}

void TFrmInfo::UpdatePathCaptions()
{
    for (TUrlLbl *label : {m_ui->LblPathInst, m_ui->LblPathData})
        label->setText(MinimizeName(label->toolTip(), label->fontMetrics(), label->width()));
}

QList<QComboBox *> TFrmInfo::UStSatzBoxes() const
{
    return {m_ui->CbxUStSatzEinkaufVersandEbay,   m_ui->CbxUStSatzEinkaufVersandDP, m_ui->CbxUStSatzEinkaufVersandDHL,
            m_ui->CbxUStSatzEinkaufVersandHermes, m_ui->CbxUStSatzVerkaufArtikel,   m_ui->CbxUStSatzVerkaufVersand};
}

TVerkaeufertyp TFrmInfo::Verkaeufertyp() const
{
    return VerkaeufertypFromIndex(m_ui->CbxVerkaeufertyp->currentIndex());
}

TShopType TFrmInfo::ShopType() const
{
    return ShopTypeFromIndex(m_ui->CbxShopType->currentIndex());
}

int TFrmInfo::Wachstumsrabatt() const
{
    return CalcWachstumsrabatt(Verkaeufertyp(), ShopType(), m_ui->EdtWachstum->value());
}

TInfoSettings TFrmInfo::Settings() const
{
    TInfoSettings settings;
    settings.AutoCheckUpdates = m_ui->ChkAutoCheckUpdates->isChecked();
    settings.TouchModeIndex = touchModeIndex();
    settings.VerkaeufertypIndex = m_ui->CbxVerkaeufertyp->currentIndex();
    settings.ShopTypeIndex = m_ui->CbxShopType->currentIndex();
    settings.Wachstum = m_ui->EdtWachstum->value();
    const QList<QComboBox *> boxes = UStSatzBoxes();
    for (int i = 0; i < TInfoSettings::UStSatzCount; ++i)
        settings.UStSaetze[i] = boxes[i]->currentText().toStdString();
    return settings;
}

void TFrmInfo::SetSettings(const TInfoSettings &ASettings)
{
    m_ui->ChkAutoCheckUpdates->setChecked(ASettings.AutoCheckUpdates);
    setTouchModeIndex(ASettings.TouchModeIndex);
    m_ui->CbxVerkaeufertyp->setCurrentIndex(ASettings.VerkaeufertypIndex);
    m_ui->CbxShopType->setCurrentIndex(ASettings.ShopTypeIndex);
    m_ui->EdtWachstum->setValue(ASettings.Wachstum);
    const QList<QComboBox *> boxes = UStSatzBoxes();
    for (int i = 0; i < TInfoSettings::UStSatzCount; ++i)
        boxes[i]->setEditText(QString::fromStdString(ASettings.UStSaetze[i]));
}

TSellerProfile TFrmInfo::SellerProfile() const
{
    return InfoSellerProfile(Settings());
}

QString TFrmInfo::VerkaeufertypText() const
{
    return m_ui->CbxVerkaeufertyp->currentText();
}

QString TFrmInfo::ShopTypeText() const
{
    return m_ui->CbxShopType->currentText();
}

bool TFrmInfo::AutoCheckUpdates() const
{
    return m_ui->ChkAutoCheckUpdates->isChecked();
}

int TFrmInfo::touchModeIndex() const
{
    return m_touchModeGroup->checkedId();
}

void TFrmInfo::setTouchModeIndex(int AIndex)
{
    if (QAbstractButton *button = m_touchModeGroup->button(AIndex)) {
        button->setChecked(true);
        return;
    }
    // No selection: an exclusive group never lets its checked button go, so lift that for the moment.
    if (QAbstractButton *checked = m_touchModeGroup->checkedButton()) {
        m_touchModeGroup->setExclusive(false);
        checked->setChecked(false);
        m_touchModeGroup->setExclusive(true);
    }
}

QString TFrmInfo::ProductName() const
{
    return m_ui->LblProductName->text();
}

QString TFrmInfo::ProductNameText()
{
    return QStringLiteral("Marvento");
}

void TFrmInfo::SetVersionText(const QString &AVersion)
{
    QString text = m_versionFormat;
    text.replace(QStringLiteral("%s"), AVersion);
    m_ui->LblVersion->setText(text);
}

QTabWidget *TFrmInfo::PageControl() const
{
    return m_ui->PageControl;
}

QWidget *TFrmInfo::TabInfo() const
{
    return m_ui->TabInfo;
}

QWidget *TFrmInfo::TabCommon() const
{
    return m_ui->TabCommon;
}

QWidget *TFrmInfo::TabSellerOptions() const
{
    return m_ui->TabSellerOptions;
}

QWidget *TFrmInfo::TabUSt() const
{
    return m_ui->TabUSt;
}

void TFrmInfo::ShowPage(QWidget *APage)
{
    m_ui->PageControl->setCurrentWidget(APage);
}

void TFrmInfo::ShowRabatte()
{
    m_ui->LblWachstumsrabatt->setText(QString::fromStdString(WachstumsrabattLabelText(Wachstumsrabatt())));
    m_ui->LblShopRabatt->setText(
        QString::fromStdString(ShopRabattLabelText(CalcShopRabatt(Verkaeufertyp(), ShopType()))));
}

void TFrmInfo::CbxVerkaeufertypPropertiesChange()
{
    ShowRabatte();
    // Only commercial sellers choose a shop level and a growth; a private seller's values stay as they are.
    const bool gewerblich = m_ui->CbxVerkaeufertyp->currentIndex() == vtGewerblich;
    m_ui->CbxShopType->setEnabled(gewerblich);
    m_ui->EdtWachstum->setEnabled(gewerblich);
}

void TFrmInfo::EdtWachstumPropertiesEditValueChanged()
{
    if (m_ui->EdtWachstum->value() < 0)
        m_ui->EdtWachstum->setValue(0);
}

bool TFrmInfo::CbxUStSatzEinkaufArtikelKeyPress(const QKeyEvent *AKey)
{
    if (AKey->key() == Qt::Key_Backspace)
        return true;
    for (const QKeySequence::StandardKey shortcut : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                     QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (AKey->matches(shortcut))
            return true;
    // Keys that type nothing (arrows, Home, Delete, Tab) or only a control character (Enter for the default
    // button, Escape) are no characters for the box; of the characters only the digits 0 to 9 get through.
    const QString text = AKey->text();
    for (const QChar c : text)
        if (c.isPrint() && (c < u'0' || c > u'9'))
            return false;
    return true;
}

void TFrmInfo::LblEMailClick()
{
    QString mail = QStringLiteral("mailto:%1?subject=%2 %3")
                       .arg(m_ui->LblEMail->text(), ProductName(), GetVersionInfo(QStringLiteral("ProductVersion")));
    mail.replace(u' ', QStringLiteral("%20"));
    Shell::openUrl(QUrl(mail, QUrl::TolerantMode));
}

void TFrmInfo::LblUrlClick()
{
    Shell::openUrl(QUrl(QStringLiteral(MARVENTO_WEB_URL)));
}

void TFrmInfo::OpenPath(const TUrlLbl *ASender)
{
    Shell::openPath(ASender->toolTip());
}

void TFrmInfo::BtnHelpClick()
{
    Help::showContext(Help::SettingsDialogContext);
}

void TFrmInfo::FormShow()
{
    CbxVerkaeufertypPropertiesChange();
}

void TFrmInfo::CenterOnScreen()
{
    const QScreen *target = parentWidget() ? parentWidget()->screen() : screen();
    if (!target)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void TFrmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ShowPictures();
    CenterOnScreen();
    FormShow();
}

void TFrmInfo::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Touch mode changes font and style. The pages that are not shown keep their layouts' old size hints
        // (a hidden widget's layout is not activated), which would size the window wrongly: drop them all.
        for (QWidget *child : findChildren<QWidget *>())
            child->updateGeometry();
        for (QLayout *layout : findChildren<QLayout *>())
            layout->invalidate();
        // The folder captions are shortened again for the new text width.
        UpdatePathCaptions();
    }
}

bool TFrmInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != m_ui->ImgVelmoor_de) {
        if (!CbxUStSatzEinkaufArtikelKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == m_ui->ImgVelmoor_de) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_logoPressed = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            const bool click = m_logoPressed && m_ui->ImgVelmoor_de->rect().contains(mouse->position().toPoint());
            m_logoPressed = false;
            if (click)
                LblUrlClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TechnicalVersionsText()
{
#if defined(__clang__)
    const QString compiler =
        QStringLiteral("%1.%2.%3").arg(__clang_major__).arg(__clang_minor__).arg(__clang_patchlevel__);
#elif defined(__GNUC__)
    const QString compiler = QStringLiteral("%1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
    const QString compiler = QString::number(_MSC_VER);
#else
    const QString compiler = QStringLiteral("0");
#endif
    return compiler + QStringLiteral(", ") + QString::fromLatin1(qVersion());
}
