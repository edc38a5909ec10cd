// Settings files of the main window: one table of keys, read and written by the same walk.

#include "app/FrmMain.h"

#include "app/FrmPreisrechner.h"
#include "calc/Categories.h"
#include "dialogs/FrmInfo.h"
#include "platform/IniFile.h"
#include "platform/TaskDialog.h"
#include "platform/velGlobals.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <span>

namespace {

const QString SectionMain = QStringLiteral("FrmMain");
const QString SectionInfo = QStringLiteral("FrmInfo");

enum class ValueType
{
    Boolean,  // a check box or radio button
    Index,    // a combo box's item index
    Floating, // a spin edit's value
    Text      // a text field's text (for the two article counts the spin edit's text)
};

enum class Owner
{
    MainWindow,
    Dialog
};

struct SettingKey
{
    const char *section;
    const char *key; // also the control's object name
    ValueType type;
    Owner owner;
};

// Keys 7 to 54, the main window's inputs, in the order they are written.
constexpr SettingKey InputKeys[] = {
    {"FrmMain", "RadAuktion", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadFestpreis", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "CbxLaufzeit", ValueType::Index, Owner::MainWindow},
    {"FrmMain", "CbxKategorie", ValueType::Index, Owner::MainWindow},
    {"FrmMain", "EdtStart", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtSofortKaufen", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtArtikelEingestellt", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtArtikelVerkauft", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtEnd", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtMindestpreis", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "ChkUntertitel", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkGaleriePlus", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkHiddenList", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkTwoCat", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkAnzeigeStandard", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "EdtAnzeigeStandard", ValueType::Floating, Owner::MainWindow},
    {"FrmMain", "EdtEinkaufWare", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtEinkaufVersand", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtEinkaufVerpackung", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtEinkaufSonstiges", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtKaeuferVersand", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "EdtKaeuferSonstiges", ValueType::Text, Owner::MainWindow},
    {"FrmMain", "RadNetto", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBrutto", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkAngebotsgebuehr", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkProvision", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadNoPorto", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBrief", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadDPWaBue500", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadDPWaBue1000", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBriefStd", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBriefKompakt", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBriefGross", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBriefMaxi", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadBriefMaxiPlus", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPaeckchenS", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPaeckchenM", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPlusPaeckchen", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPaketM", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPaketL", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPaketXL", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadPortoAndere", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkPrio", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "ChkNachnahme", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadHermesPaeckchen", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadHermesS", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadHermesM", ValueType::Boolean, Owner::MainWindow},
    {"FrmMain", "RadHermesL", ValueType::Boolean, Owner::MainWindow},
};

// Keys 55 to 65, the settings dialog's controls, written to the main file only (after the placement and the
// date of the last update check, keys 1 to 6). RadTouchMode is the dialog's display mode index.
constexpr SettingKey DialogKeys[] = {
    {"FrmInfo", "ChkAutoCheckUpdates", ValueType::Boolean, Owner::Dialog},
    {"FrmInfo", "RadTouchMode", ValueType::Index, Owner::Dialog},
    {"FrmMain", "CbxShopType", ValueType::Index, Owner::Dialog},
    {"FrmMain", "CbxVerkaeufertyp", ValueType::Index, Owner::Dialog},
    {"FrmMain", "EdtWachstum", ValueType::Floating, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandEbay", ValueType::Text, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandDP", ValueType::Text, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandDHL", ValueType::Text, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzEinkaufVersandHermes", ValueType::Text, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzVerkaufArtikel", ValueType::Text, Owner::Dialog},
    {"FrmInfo", "CbxUStSatzVerkaufVersand", ValueType::Text, Owner::Dialog},
};

// The order in which the main window's keys are read and set.
constexpr const char *InputReadOrder[] = {
    "RadPortoAndere",
    "RadAuktion",
    "RadFestpreis",
    "CbxLaufzeit",
    "CbxKategorie",
    "EdtStart",
    "EdtSofortKaufen",
    "EdtArtikelEingestellt",
    "EdtArtikelVerkauft",
    "EdtEnd",
    "EdtMindestpreis",
    "ChkUntertitel",
    "ChkGaleriePlus",
    "ChkHiddenList",
    "ChkTwoCat",
    "ChkAnzeigeStandard",
    "EdtAnzeigeStandard",
    "EdtEinkaufWare",
    "EdtEinkaufVersand",
    "EdtKaeuferVersand",
    "EdtKaeuferSonstiges",
    "RadNetto",
    "RadBrutto",
    "ChkAngebotsgebuehr",
    "ChkProvision",
    "EdtEinkaufVerpackung",
    "EdtEinkaufSonstiges",
    "RadNoPorto",
    "RadBrief",
    "RadDPWaBue500",
    "RadDPWaBue1000",
    "RadBriefStd",
    "RadBriefKompakt",
    "RadBriefGross",
    "RadBriefMaxi",
    "RadBriefMaxiPlus",
    "RadPaeckchenS",
    "RadPaeckchenM",
    "RadPlusPaeckchen",
    "RadPaketM",
    "RadPaketL",
    "RadPaketXL",
    "RadHermesPaeckchen",
    "RadHermesS",
    "RadHermesM",
    "RadHermesL",
    "ChkPrio",
    "ChkNachnahme",
};

// The order in which the dialog's keys are read (the date of the last update check comes second).
constexpr const char *DialogReadOrder[] = {
    "ChkAutoCheckUpdates",
    "RadTouchMode",
    "CbxVerkaeufertyp",
    "CbxShopType",
    "EdtWachstum",
    "CbxUStSatzEinkaufVersandEbay",
    "CbxUStSatzEinkaufVersandDP",
    "CbxUStSatzEinkaufVersandDHL",
    "CbxUStSatzEinkaufVersandHermes",
    "CbxUStSatzVerkaufArtikel",
    "CbxUStSatzVerkaufVersand",
};

const SettingKey &keyNamed(std::span<const SettingKey> keys, const char *name)
{
    for (const SettingKey &key : keys)
        if (qstrcmp(key.key, name) == 0)
            return key;
    Q_UNREACHABLE();
}

// Clears a radio button without checking another one of its set.
void uncheckRadio(QRadioButton *radio)
{
    if (!radio->isChecked())
        return;
    if (QButtonGroup *set = radio->group()) {
        set->setExclusive(false);
        radio->setChecked(false);
        set->setExclusive(true);
        return;
    }
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

// Index of a VAT box's key in TInfoSettings::UStSaetze.
int uStSatzIndex(const char *name)
{
    for (int i = 0; i < TInfoSettings::UStSatzCount; ++i)
        if (qstrcmp(UStSatzBoxNames[i], name) == 0)
            return i;
    Q_UNREACHABLE();
}

// A dialog key written from the kept values, as the dialog's control would write it.
void writeKeptKey(IniFile &ini, const SettingKey &key, const TInfoSettings &settings)
{
    const QString section = QLatin1StringView(key.section);
    const QString name = QLatin1StringView(key.key);
    if (qstrcmp(key.key, "ChkAutoCheckUpdates") == 0)
        ini.writeBool(section, name, settings.AutoCheckUpdates);
    else if (qstrcmp(key.key, "RadTouchMode") == 0)
        ini.writeInteger(section, name, settings.TouchModeIndex);
    else if (qstrcmp(key.key, "CbxShopType") == 0)
        ini.writeInteger(section, name, settings.ShopTypeIndex);
    else if (qstrcmp(key.key, "CbxVerkaeufertyp") == 0)
        ini.writeInteger(section, name, settings.VerkaeufertypIndex);
    else if (qstrcmp(key.key, "EdtWachstum") == 0)
        ini.writeFloat(section, name, settings.Wachstum);
    else
        ini.writeString(section, name, settings.UStSaetze[uStSatzIndex(key.key)]);
}

// A dialog key read into the kept values, as the dialog's control would take it.
void readKeptKey(const IniFile &ini, const SettingKey &key, TInfoSettings &settings)
{
    const QString section = QLatin1StringView(key.section);
    const QString name = QLatin1StringView(key.key);
    if (qstrcmp(key.key, "ChkAutoCheckUpdates") == 0) {
        settings.AutoCheckUpdates = ini.readBool(section, name, settings.AutoCheckUpdates);
    } else if (qstrcmp(key.key, "RadTouchMode") == 0) {
        settings.TouchModeIndex = TouchModeIndexFrom(ini.readInteger(section, name, settings.TouchModeIndex));
    } else if (qstrcmp(key.key, "CbxShopType") == 0) {
        settings.ShopTypeIndex = ComboIndexFrom(ini.readInteger(section, name, 0), TInfoSettings::ShopTypeCount);
    } else if (qstrcmp(key.key, "CbxVerkaeufertyp") == 0) {
        settings.VerkaeufertypIndex =
            ComboIndexFrom(ini.readInteger(section, name, 0), TInfoSettings::VerkaeufertypCount);
    } else if (qstrcmp(key.key, "EdtWachstum") == 0) {
        settings.Wachstum = WachstumFrom(ini.readFloat(section, name, 0.0));
    } else if (const std::optional<QString> stored = ini.value(section, name)) {
        settings.UStSaetze[uStSatzIndex(key.key)] = UStSatzTextFrom(*stored);
    }
}

} // namespace

void TFrmMain::WriteSettings(const QString &AFileName)
{
    const bool isMain = AFileName.compare(m_mainIniFileName, Qt::CaseInsensitive) == 0;
    IniFile ini(AFileName);
    if (isMain) {
        WriteWindowPlacement(this, ini);
        ini.writeDateTime(SectionMain, QStringLiteral("DatLastUpdateCheck"), FDatLastUpdateCheck);
    }

    auto writeKey = [&ini](QObject *owner, const SettingKey &key) {
        const QString section = QLatin1StringView(key.section);
        const QString name = QLatin1StringView(key.key);
        QObject *control = owner->findChild<QObject *>(name);
        Q_ASSERT(control);
        switch (key.type) {
        case ValueType::Boolean:
            ini.writeBool(section, name, qobject_cast<QAbstractButton *>(control)->isChecked());
            break;
        case ValueType::Index:
            ini.writeInteger(section, name, qobject_cast<QComboBox *>(control)->currentIndex());
            break;
        case ValueType::Floating:
            ini.writeFloat(section, name, qobject_cast<QDoubleSpinBox *>(control)->value());
            break;
        case ValueType::Text:
            if (auto *spin = qobject_cast<QSpinBox *>(control))
                ini.writeString(section, name, spin->text());
            else if (auto *combo = qobject_cast<QComboBox *>(control))
                ini.writeString(section, name, combo->currentText());
            else
                ini.writeString(section, name, qobject_cast<QLineEdit *>(control)->text());
            break;
        }
    };

    for (const SettingKey &key : InputKeys)
        writeKey(this, key);
    if (isMain) {
        for (const SettingKey &key : DialogKeys) {
            if (!m_frmInfo)
                writeKeptKey(ini, key, m_infoSettings);
            else if (qstrcmp(key.key, "RadTouchMode") == 0)
                ini.writeInteger(SectionInfo, QStringLiteral("RadTouchMode"), m_frmInfo->touchModeIndex());
            else
                writeKey(m_frmInfo.get(), key);
        }
        // The tool window keeps its own section; one never opened in this run leaves it as it was.
        if (m_frmPreisrechner)
            m_frmPreisrechner->writeSettings(ini);
    }
    ini.save();
}

void TFrmMain::ReadSettings(const QString &AFileName)
{
    const bool isMain = AFileName.compare(m_mainIniFileName, Qt::CaseInsensitive) == 0;
    IniFile ini(AFileName);
    {
        CalculationLock lock(*this);
        if (isMain)
            ReadWindowPlacement(this, ini);

        auto readKey = [&ini](QObject *owner, const SettingKey &key) {
            const QString section = QLatin1StringView(key.section);
            const QString name = QLatin1StringView(key.key);
            QObject *control = owner->findChild<QObject *>(name);
            Q_ASSERT(control);
            switch (key.type) {
            case ValueType::Boolean: {
                auto *button = qobject_cast<QAbstractButton *>(control);
                const bool checked = ini.readBool(section, name, button->isChecked());
                if (auto *radio = qobject_cast<QRadioButton *>(button); radio && !checked)
                    uncheckRadio(radio);
                else
                    button->setChecked(checked);
                break;
            }
            case ValueType::Index: {
                auto *combo = qobject_cast<QComboBox *>(control);
                int fallback = 0;
                if (qstrcmp(key.key, "CbxKategorie") == 0)
                    fallback = SortedCategoryIndex(CategoryMiscName);
                // An index outside the list leaves the combo box without a selection.
                combo->setCurrentIndex(ini.readInteger(section, name, fallback));
                break;
            }
            case ValueType::Floating: {
                auto *spin = qobject_cast<QDoubleSpinBox *>(control);
                const double fallback = qstrcmp(key.key, "EdtWachstum") == 0 ? 0.0 : spin->value();
                spin->setValue(ini.readFloat(section, name, fallback));
                break;
            }
            case ValueType::Text: {
                const std::optional<QString> stored = ini.value(section, name);
                if (!stored)
                    break;
                if (auto *spin = qobject_cast<QSpinBox *>(control)) {
                    bool ok = false;
                    const int value = stored->toInt(&ok);
                    if (ok)
                        spin->setValue(value);
                } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
                    combo->setEditText(*stored);
                } else {
                    qobject_cast<QLineEdit *>(control)->setText(*stored);
                }
                break;
            }
            }
        };

        for (const char *name : InputReadOrder)
            readKey(this, keyNamed(InputKeys, name));

        if (isMain) {
            for (const char *name : DialogReadOrder) {
                if (!m_frmInfo)
                    readKeptKey(ini, keyNamed(DialogKeys, name), m_infoSettings);
                else if (qstrcmp(name, "RadTouchMode") == 0)
                    m_frmInfo->setTouchModeIndex(
                        ini.readInteger(SectionInfo, QStringLiteral("RadTouchMode"), m_frmInfo->touchModeIndex()));
                else
                    readKey(m_frmInfo.get(), keyNamed(DialogKeys, name));
                if (qstrcmp(name, "ChkAutoCheckUpdates") == 0)
                    FDatLastUpdateCheck = ini.readDateTime(SectionMain, QStringLiteral("DatLastUpdateCheck"), now());
            }
            // A tool window left open opens again once the main window is on screen.
            if (!m_frmPreisrechner && ini.readBool(TFrmPreisrechner::Section, QStringLiteral("Visible"), false))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (isVisible())
                            ActPreisrechnerExecute();
                    },
                    Qt::QueuedConnection);
        }
    }
    EdtStartChange();
}

void TFrmMain::WriteIniFile()
{
    WriteSettings(m_mainIniFileName);
}

void TFrmMain::ActLoadExecute()
{
    QFileDialog *dialog = openSettingsDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString file = dialog->selectedFiles().constFirst();
    dialog->selectFile(file);
    OpenSettingsFile(file);
}

bool TFrmMain::OpenSettingsFile(const QString &AFileName)
{
    const QString shown = QDir::toNativeSeparators(AFileName);
    const QFileInfo info(AFileName);
    if (!info.exists() || info.isDir()) {
        TaskDialogs::showError(
            this, QStringLiteral("Datei nicht gefunden."),
            QStringLiteral("%1\nÜberprüfen Sie den Dateinamen, und wiederholen Sie den Vorgang.").arg(shown));
        return false;
    }
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TaskDialogs::showError(this, QStringLiteral("Die Datei kann nicht gelesen werden."),
                               QStringLiteral("%1\n%2").arg(shown, file.errorString()));
        return false;
    }
    file.close();
    ReadSettings(AFileName);
    return true;
}

void TFrmMain::ActSaveExecute()
{
    QFileDialog *dialog = saveSettingsDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString file = dialog->selectedFiles().constFirst();
    dialog->selectFile(file);
    try {
        WriteSettings(file);
    } catch (const IniWriteError &error) {
        showWriteError(error);
    }
}
