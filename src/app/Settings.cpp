// Settings files of the main window: one table of keys, read and written by the same walk.

#include "app/FrmMain.h"

#include "app/FrmPreisrechner.h"
#include "calc/Categories.h"
#include "dialogs/FrmInfo.h"
#include "platform/IniFile.h"
#include "platform/TaskDialog.h"
#include "platform/velGlobals.h"
#include "settings/IniDocument.h"
#include "settings/SettingsKeys.h"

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
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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

// The main window's control that keeps the key.
template <typename Control>
Control *controlOf(QObject *owner, const TSettingKey &key)
{
    auto *control = owner->findChild<Control *>(qtText(key.Name));
    Q_ASSERT(control);
    return control;
}

// An input of the main window written from its control.
void writeInput(IniFile &ini, QObject *owner, const TSettingKey &key)
{
    const QString section = qtText(key.Section);
    const QString name = qtText(key.Name);
    switch (key.Type) {
    case TSettingType::Bool:
        ini.writeBool(section, name, controlOf<QAbstractButton>(owner, key)->isChecked());
        break;
    case TSettingType::Index:
        ini.writeInteger(section, name, controlOf<QComboBox>(owner, key)->currentIndex());
        break;
    case TSettingType::Number:
        ini.writeFloat(section, name, controlOf<QDoubleSpinBox>(owner, key)->value());
        break;
    case TSettingType::Text:
        if (auto *spin = owner->findChild<QSpinBox *>(name))
            ini.writeString(section, name, spin->text());
        else
            ini.writeString(section, name, controlOf<QLineEdit>(owner, key)->text());
        break;
    case TSettingType::Date:
        Q_UNREACHABLE();
    }
}

// An input of the main window read into its control; a missing or unreadable value gives the key's default,
// or leaves the control as it is where the key has none.
void readInput(const IniFile &ini, QObject *owner, const TSettingKey &key)
{
    const QString section = qtText(key.Section);
    const QString name = qtText(key.Name);
    switch (key.Type) {
    case TSettingType::Bool: {
        auto *button = controlOf<QAbstractButton>(owner, key);
        const bool fallback = key.Default ? ParseSettingsInteger(*key.Default).value_or(0) != 0 : button->isChecked();
        const bool checked = ini.readBool(section, name, fallback);
        if (auto *radio = qobject_cast<QRadioButton *>(button); radio && !checked)
            uncheckRadio(radio);
        else
            button->setChecked(checked);
        break;
    }
    case TSettingType::Index: {
        auto *combo = controlOf<QComboBox>(owner, key);
        int fallback = combo->currentIndex();
        if (key.Default) // an index, or an item's text
            fallback = ParseSettingsInteger(*key.Default).value_or(SortedCategoryIndex(*key.Default));
        // An index outside the list leaves the combo box without a selection.
        combo->setCurrentIndex(ini.readInteger(section, name, fallback));
        break;
    }
    case TSettingType::Number: {
        auto *spin = controlOf<QDoubleSpinBox>(owner, key);
        const double fallback = key.Default ? ParseSettingsNumber(*key.Default).value_or(0.0) : spin->value();
        spin->setValue(ini.readFloat(section, name, fallback));
        break;
    }
    case TSettingType::Text: {
        std::optional<QString> stored = ini.value(section, name);
        if (!stored && key.Default)
            stored = qtText(*key.Default);
        if (!stored)
            break;
        if (auto *spin = owner->findChild<QSpinBox *>(name)) {
            bool ok = false;
            const int value = stored->toInt(&ok);
            if (ok)
                spin->setValue(value);
        } else {
            controlOf<QLineEdit>(owner, key)->setText(*stored);
        }
        break;
    }
    case TSettingType::Date:
        Q_UNREACHABLE();
    }
}

} // namespace

void TFrmMain::WriteSettings(const QString &AFileName)
{
    const bool isMain = AFileName.compare(m_mainIniFileName, Qt::CaseInsensitive) == 0;
    IniFile ini(AFileName);
    if (isMain) {
        WriteWindowPlacement(this, ini);
        const TSettingKey &lastCheck = SettingKey("DatLastUpdateCheck");
        ini.writeDateTime(qtText(lastCheck.Section), qtText(lastCheck.Name), FDatLastUpdateCheck);
    }
    for (const TSettingKey &key : SettingsKeys)
        if (key.Owner == TSettingOwner::MainWindow)
            writeInput(ini, this, key);
    if (isMain) {
        // The dialog's values as its controls write them, whether or not it was built in this run.
        const TInfoSettings settings = InfoSettings();
        const std::string decimalSeparator = QLocale().decimalPoint().toStdString();
        for (const TSettingKey &key : SettingsKeys)
            if (key.Owner == TSettingOwner::Dialog)
                ini.writeString(qtText(key.Section), qtText(key.Name),
                                QString::fromStdString(InfoSettingText(key, settings, decimalSeparator)));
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
        for (const TSettingKey *key : InputReadOrder)
            readInput(ini, this, *key);

        if (isMain) {
            // The dialog's values by the rules marvento-rechner reads them with; a built dialog's controls take them.
            const TInfoSettings settings = ReadInfoSettings(ini.document(), InfoSettings());
            if (m_frmInfo)
                m_frmInfo->SetSettings(settings);
            else
                m_infoSettings = settings;
            const TSettingKey &lastCheck = SettingKey("DatLastUpdateCheck");
            FDatLastUpdateCheck = ini.readDateTime(qtText(lastCheck.Section), qtText(lastCheck.Name), now());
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
