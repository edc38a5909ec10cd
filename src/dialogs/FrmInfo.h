#pragma once

#include "calc/SellerProfile.h"
#include "dialogs/InfoSettings.h"

#include <QDialog>
#include <QString>

#include <memory>

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QTabWidget;
class TUrlLbl;

namespace Ui {
class FrmInfo;
}

// The info and settings dialog. It shows what the program is and, once built, is the store of the seller profile,
// the VAT rates and the general options: every change is live at once, there is no Cancel. The main window keeps
// those values as TInfoSettings until the dialog is first needed, builds it from them, and from then on reads its
// controls (by objectName or through the accessors below) whenever it needs them.
class TFrmInfo : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int touchModeIndex READ touchModeIndex WRITE setTouchModeIndex)

public:
    // AMainIniFileName: the settings file in use; its folder is shown as the data folder, taken once here.
    explicit TFrmInfo(const QString &AMainIniFileName, QWidget *parent = nullptr);
    ~TFrmInfo() override;

    // All values of the settings controls, read from them; and the controls set from such values.
    TInfoSettings Settings() const;
    void SetSettings(const TInfoSettings &ASettings);

    // Seller profile, read from the controls on every call.
    TVerkaeufertyp Verkaeufertyp() const;
    TShopType ShopType() const; // also for private sellers, whose shop level control is only disabled
    int Wachstumsrabatt() const;
    TSellerProfile SellerProfile() const;
    QString VerkaeufertypText() const;
    QString ShopTypeText() const;

    bool AutoCheckUpdates() const;
    // "Darstellungsmodus": 0 Desktop, 1 Touch, -1 nothing chosen.
    int touchModeIndex() const;
    void setTouchModeIndex(int AIndex);

    // The caption of LblProductName (the program's name).
    QString ProductName() const;
    // The program's name the dialog shows, known without building it.
    static QString ProductNameText();
    // Fills the "Version %s" format of LblVersion.
    void SetVersionText(const QString &AVersion);

    // The pages, for the main window's choice of the page to show.
    QTabWidget *PageControl() const;
    QWidget *TabInfo() const;
    QWidget *TabCommon() const;
    QWidget *TabSellerOptions() const;
    QWidget *TabUSt() const;
    void ShowPage(QWidget *APage);

    // Handlers of the dialog's controls.
    void ShowRabatte();
    void CbxVerkaeufertypPropertiesChange();
    void EdtWachstumPropertiesEditValueChanged();
    void LblEMailClick();
    void LblUrlClick();
    void OpenPath(const TUrlLbl *ASender);
    void BtnHelpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // CbxUStSatzEinkaufArtikelKeyPress (the VAT boxes' key filter) and the click on the logo.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key may reach a VAT box: digits and Backspace, keys that type nothing, clipboard shortcuts.
    static bool CbxUStSatzEinkaufArtikelKeyPress(const QKeyEvent *AKey);
    void FormCreate(const QString &AMainIniFileName);
    void FormShow();
    void ShowPath(TUrlLbl *ALabel, const QString &APath);
    void UpdatePathCaptions();
    void ShowPictures();
    void RenderLogo();
    void CenterOnScreen();
    QList<QComboBox *> UStSatzBoxes() const;

    std::unique_ptr<Ui::FrmInfo> m_ui;
    QButtonGroup *m_touchModeGroup = nullptr;
    QString m_versionFormat;
    bool m_logoPressed = false;
};

// "<compiler version>, <Qt version>", e.g. "12.2.0, 6.4.2".
QString TechnicalVersionsText();
