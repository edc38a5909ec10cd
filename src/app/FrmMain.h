#pragma once

#include "app/CalcSnapshot.h"
#include "calc/Calculation.h"
#include "dialogs/InfoSettings.h"
#include "shipping/Shipping.h"

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTemporaryDir;
class QToolButton;
class IniWriteError;
class TFrmInfo;
class TFrmPreisrechner;
class TUrlLbl;

// The main window: every input and result of one fee calculation, the shipping choice with its suggestion and
// the command strip. Every input change runs the one recalculation EdtStartChange.
class TFrmMain : public QWidget
{
    Q_OBJECT

public:
    // Creates the window and its settings dialog and reads the main settings file. An empty AMainIniFileName
    // locates the file the usual way (user's settings folder, "Pfad.ini", beside the program).
    explicit TFrmMain(const QString &AMainIniFileName = QString(), QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The settings dialog, built from the kept settings when first asked for.
    TFrmInfo *FrmInfo();
    // The settings dialog if it has been built, else null.
    TFrmInfo *CreatedFrmInfo() const { return m_frmInfo.get(); }
    // The settings dialog's values: its controls once it is built, the kept values before.
    TInfoSettings InfoSettings() const;
    // The tool window "Preisrechner", created when first opened; null until then.
    TFrmPreisrechner *FrmPreisrechner() const { return m_frmPreisrechner; }
    const QString &mainIniFileName() const { return m_mainIniFileName; }

    // Settings files: the main file holds everything, other files the main window's inputs only.
    void WriteSettings(const QString &AFileName);
    void ReadSettings(const QString &AFileName);
    void WriteIniFile();
    // Loads a settings file named by the user (the command "Einstellungen laden", a file given at start); a
    // missing or unreadable file is reported and changes nothing. Returns whether the file was read.
    bool OpenSettingsFile(const QString &AFileName);

    // Moment of the last weekly update check.
    QDateTime DatLastUpdateCheck() const { return FDatLastUpdateCheck; }
    void setDatLastUpdateCheck(const QDateTime &value) { FDatLastUpdateCheck = value; }
    // Tests: the clock the weekly check reads, and the address of the update description.
    void setClock(std::function<QDateTime()> clock);
    void setPadUrl(const QString &url) { m_padUrl = url; }
    // The weekly update check, posted by the first showing of the window.
    void WMCheckUpdate();

    // The recalculation: runs unless a recalculation or a bulk load is already in progress.
    void EdtStartChange();
    bool LockCalculation() const { return FLockCalculation; }
    // How many recalculations have run to the end (for tests and benchmarks).
    int recalculationCount() const { return m_recalculationCount; }

    void UpdateInputControls();
    TCalcInput ReadCalcInput() const;
    void ShowCalcResult(const TCalcResult &Result);

    TShippingMethod ShippingMethod() const;
    void SelectShippingMethod(TShippingMethod AMethod);
    // Types a price into the field the window calculates with: the fixed price, or the auction's highest bid.
    void SetOfferPrice(std::int64_t cents);
    void RadBriefClick();

    void ShowSellerSummary();
    void ApplyTouchMode();
    void UpdateImageLists(int ADpi);
    // Pixel size of the pictures the actions currently show (16 or 24).
    int imageListSize() const { return m_imageListSize; }

    // Sets the lock for a bulk change of many controls (loading a settings file); the destructor releases it.
    // Opens the tool window "Preisrechner" (creating it on first use) and brings it up to date.
    void ActPreisrechnerExecute();

    class CalculationLock
    {
    public:
        explicit CalculationLock(TFrmMain &window);
        ~CalculationLock();
        CalculationLock(const CalculationLock &) = delete;
        CalculationLock &operator=(const CalculationLock &) = delete;

    private:
        TFrmMain &m_window;
        bool m_previous;
    };

signals:
    // Every recalculation, while the tool window is open.
    void calculated(const TCalcSnapshot &snapshot);
    // The parcel typed for the suggestion changed, while the tool window is open; it is no input of the calculation.
    void comparisonOptionsChanged(const TComparisonOptions &options);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void createActions();
    // The file dialogs of "Einstellungen laden" and "Einstellungen speichern", each created when its command is
    // first used and kept for the rest of the run.
    QFileDialog *openSettingsDialog();
    QFileDialog *saveSettingsDialog();
    QFileDialog *createSettingsFileDialog(const QString &ATitle);
    void showWriteError(const IniWriteError &error);
    void createCommandStrip();
    QGroupBox *createSellerGroup();
    QGroupBox *createOfferGroup();
    QGroupBox *createOptionsGroup();
    QGroupBox *createShippingGroup();
    QGroupBox *createBuyerGroup();
    QGroupBox *createBasisGroup();
    QGroupBox *createPurchaseGroup();
    QGroupBox *createFeesGroup();
    QGroupBox *createProfitGroup();
    void connectInputs();
    void fillCategories();
    void updateFieldWidths();
    void fitResultText(QLineEdit *field);

    QLineEdit *amountField(const char *name);
    QLineEdit *outputField(const char *name, bool bold);
    QLineEdit *wholeNumberField(const char *name);

    // Key filters of the amount fields and of the suggestion's whole-number fields.
    bool EdtStartKeyPress(const QString &text) const;
    bool EdtLaengeKeyPress(const QString &text) const;

    void RadNettoClick();
    void BtnVorschlagClick();
    void ActHelpExecute();
    void ActPortoExecute();
    void ActShowPDFExecute();
    void ActCategoryMiscExecute();
    void ActInfoExecute(QAction *sender);
    void ActLoadExecute();
    void ActSaveExecute();
    void ActCheckUpdateExecute();
    void FormShow();
    QDateTime now() const;
    void LblUrlClick();

    QRadioButton *radioFor(TShippingMethod method) const;
    // The option boxes as checked and the parcel typed, for the tool window's comparison.
    TComparisonOptions ComparisonOptions() const;
    void setFieldEditable(QLineEdit *field, bool editable);

    bool FLockCalculation = false;
    QDateTime FDatLastUpdateCheck;
    QString m_mainIniFileName;
    QString m_padUrl;
    std::function<QDateTime()> m_clock;
    bool m_shownOnce = false;
    QFileDialog *DlgOpenSettings = nullptr;
    QFileDialog *DlgSaveSettings = nullptr;
    // Where Qt's file dialogs keep their own state during the run (removed with the window): the program leaves
    // no files besides its own.
    std::unique_ptr<QTemporaryDir> m_fileDialogStateDir;
    int m_recalculationCount = 0;
    int m_imageListSize = 16;
    int m_resultCharsAtFullSize = 0;
    // The settings dialog is a window of its own, not a child: its controls never mix with this window's. Built
    // when first needed; until then m_infoSettings holds its values.
    std::unique_ptr<TFrmInfo> m_frmInfo;
    TInfoSettings m_infoSettings;
    TFrmPreisrechner *m_frmPreisrechner = nullptr;

    QList<QPixmap> m_img16;
    QList<QPixmap> m_img24;

    // Actions of the command table.
    QAction *ActHelp = nullptr;
    QAction *ActCheckUpdate = nullptr;
    QAction *ActInfo = nullptr;
    QAction *ActPorto = nullptr;
    QAction *ActSave = nullptr;
    QAction *ActLoad = nullptr;
    QAction *ActOptions = nullptr;
    QAction *ActCategoryMisc = nullptr;
    QAction *ActSellerOptions = nullptr;
    QAction *ActShowPDF = nullptr;
    QAction *ActPreisrechner = nullptr;
    QList<QAction *> m_actions;

    QWidget *Panel6 = nullptr;

    // Seller summary.
    QLabel *LblVerkaeufertyp = nullptr;
    QLabel *LblShop = nullptr;
    QLabel *LblRabatte = nullptr;

    // Offer.
    QRadioButton *RadAuktion = nullptr;
    QRadioButton *RadFestpreis = nullptr;
    QComboBox *CbxLaufzeit = nullptr;
    QComboBox *CbxKategorie = nullptr;
    QSpinBox *EdtArtikelEingestellt = nullptr;
    QLineEdit *EdtStart = nullptr;
    QLabel *LblSofortKaufen = nullptr;
    QLineEdit *EdtSofortKaufen = nullptr;
    QLineEdit *EdtMindestpreis = nullptr;
    QSpinBox *EdtArtikelVerkauft = nullptr;
    QLineEdit *EdtEnd = nullptr;

    // Listing upgrades.
    QCheckBox *ChkGaleriePlus = nullptr;
    QCheckBox *ChkUntertitel = nullptr;
    QCheckBox *ChkHiddenList = nullptr;
    QCheckBox *ChkTwoCat = nullptr;
    QCheckBox *ChkAnzeigeStandard = nullptr;
    QDoubleSpinBox *EdtAnzeigeStandard = nullptr;

    // Shipping.
    QLineEdit *EdtLaenge = nullptr;
    QLineEdit *EdtBreite = nullptr;
    QLineEdit *EdtHoehe = nullptr;
    QLineEdit *EdtGewicht = nullptr;
    QPushButton *BtnVorschlag = nullptr;
    QRadioButton *RadNoPorto = nullptr;
    QRadioButton *RadPortoAndere = nullptr;
    QRadioButton *RadBrief = nullptr;
    QWidget *PnlBrief = nullptr;
    std::array<QRadioButton *, ShippingMethodCount> m_methodRadios{};
    QCheckBox *ChkPrio = nullptr;
    QCheckBox *ChkNachnahme = nullptr;
    QLabel *LblNachnahme = nullptr;
    QLabel *LblInfo = nullptr;

    // Buyer, basis, purchase, fees, profit.
    QLineEdit *EdtKaeuferWare = nullptr;
    QLineEdit *EdtKaeuferVersand = nullptr;
    QLineEdit *EdtKaeuferSonstiges = nullptr;
    QLineEdit *EdtKaeuferSumme = nullptr;
    QRadioButton *RadNetto = nullptr;
    QRadioButton *RadBrutto = nullptr;
    QLineEdit *EdtEinkaufWare = nullptr;
    QLineEdit *EdtEinkaufVersand = nullptr;
    QLineEdit *EdtEinkaufVerpackung = nullptr;
    QLineEdit *EdtEinkaufSonstiges = nullptr;
    QLineEdit *EdtEinkaufSumme = nullptr;
    QCheckBox *ChkAngebotsgebuehr = nullptr;
    QLineEdit *EdtAngebot = nullptr;
    QCheckBox *ChkProvision = nullptr;
    QLineEdit *EdtProvision = nullptr;
    QLineEdit *EdtSummeGebuehren = nullptr;
    QLineEdit *EdtGebuehrenPercent = nullptr;
    QLineEdit *EdtGewinnProArtikel = nullptr;
    QLineEdit *EdtGewinn = nullptr;
    QLineEdit *EdtGewinnPercent = nullptr;

    QLabel *Label46 = nullptr;
    TUrlLbl *LblUrl = nullptr;

    QList<QLineEdit *> m_amountFields;
    QList<QLineEdit *> m_wholeNumberFields;
    QList<QLineEdit *> m_outputFields;
};
