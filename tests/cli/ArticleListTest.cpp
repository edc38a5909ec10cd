// marvento-rechner run as the real executable, its results compared with what the real main window shows for
// the same offers.

#include "CliSupport.h"
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/velGlobals.h"
#include "settings/InfoSettings.h"
#include "settings/IniDocument.h"
#include "shipping/Shipping.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Path of the built executable, given by the build as MARVENTO_RECHNER_EXE; the tests that need a
// copy in a folder of its own copy this file.
const QString Rechner = QStringLiteral(MARVENTO_RECHNER_EXE);

// The input columns, in the order the window gets them (format and shipping before what they enable).
const QStringList InputColumns = {QStringLiteral("Kategorie"),
                                  QStringLiteral("Format"),
                                  QStringLiteral("Versandart"),
                                  QStringLiteral("Startpreis"),
                                  QStringLiteral("Sofort-Kaufen-Preis"),
                                  QStringLiteral("Mindestpreis"),
                                  QStringLiteral("Höchstgebot"),
                                  QStringLiteral("Anzahl eingestellt"),
                                  QStringLiteral("Anzahl verkauft"),
                                  QStringLiteral("Galerie-Plus"),
                                  QStringLiteral("Untertitel"),
                                  QStringLiteral("Bieterliste"),
                                  QStringLiteral("Zwei Kategorien"),
                                  QStringLiteral("Anzeige Standard"),
                                  QStringLiteral("PRIO"),
                                  QStringLiteral("Nachnahme"),
                                  QStringLiteral("Einkauf Versand"),
                                  QStringLiteral("Einkauf Artikel"),
                                  QStringLiteral("Einkauf Verpackung"),
                                  QStringLiteral("Einkauf Sonstiges"),
                                  QStringLiteral("Käufer Versand"),
                                  QStringLiteral("Käufer Sonstiges"),
                                  QStringLiteral("Angebotsgebühr"),
                                  QStringLiteral("Provision"),
                                  QStringLiteral("Basis")};

// The columns the tool appends after the input columns; its output header must equal InputColumns
// followed by these eleven names.
const QStringList ResultColumns = {
    QStringLiteral("Angebotsgebühr €"),     QStringLiteral("Provision €"),      QStringLiteral("Summe Gebühren €"),
    QStringLiteral("Gebühren %"),           QStringLiteral("Käufer Artikel €"), QStringLiteral("Käufer Summe €"),
    QStringLiteral("Einkauf Versand €"),    QStringLiteral("Einkauf Summe €"),  QStringLiteral("Gewinn €"),
    QStringLiteral("Gewinn pro Artikel €"), QStringLiteral("Gewinn %")};

// The window's result fields in the order of the result columns.
const char *const ResultFields[] = {"EdtAngebot",     "EdtProvision",        "EdtSummeGebuehren", "EdtGebuehrenPercent",
                                    "EdtKaeuferWare", "EdtKaeuferSumme",     "EdtEinkaufVersand", "EdtEinkaufSumme",
                                    "EdtGewinn",      "EdtGewinnProArtikel", "EdtGewinnPercent"};

// An offer as German spreadsheet cells; columns not named keep the window's initial state.
struct Offer
{
    // Printed with a failing check to name the offer.
    const char *what;
    // Pairs of column name and German cell text; cell() takes the first pair with a matching name,
    // so each column should appear only once.
    QList<std::pair<QString, QString>> cells;

    std::optional<QString> cell(const QString &column) const
    {
        // A linear search. An absent column gives nullopt, which both windowResults and offersCsv
        // treat as the window's initial state.
        for (const auto &[name, value] : cells)
            if (name == column)
                return value;
        return std::nullopt;
    }
};

// A fresh list of fifteen offers on each call. The first is the commercial example, which several
// tests use alone or together with the second as a short list.
QList<Offer> offers()
{
    // Reads both strings as UTF-8, so names with umlauts such as Höchstgebot compare equal to the
    // entries of the column lists.
    auto c = [](const char *column, const char *value) {
        return std::pair<QString, QString>(QString::fromUtf8(column), QString::fromUtf8(value));
    };
    return {
        {"the commercial example",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "1,00"), c("Höchstgebot", "100"),
          c("Käufer Versand", "5"), c("Einkauf Artikel", "40"), c("Einkauf Verpackung", "1")}},
        {"the commercial example on the net basis",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "1,00"), c("Höchstgebot", "100"),
          c("Käufer Versand", "5"), c("Einkauf Artikel", "40"), c("Einkauf Verpackung", "1"), c("Basis", "Netto")}},
        {"gallery plus, subtitle, private list and two categories",
         {c("Kategorie", "Computer, Tablets & Netzwerk"), c("Startpreis", "1"), c("Höchstgebot", "250,50"),
          c("Galerie-Plus", "ja"), c("Untertitel", "x"), c("Bieterliste", "1"), c("Zwei Kategorien", "ja")}},
        {"a reserve price and a category given by its code",
         {c("Kategorie", "25"), c("Startpreis", "9,99"), c("Mindestpreis", "150"), c("Höchstgebot", "180")}},
        {"a fixed price with several items sold and the ad rate",
         {c("Kategorie", "Handy & Kommunikation/Handy-Zubehör"), c("Format", "Festpreis"),
          c("Sofort-Kaufen-Preis", "19,99"), c("Anzahl eingestellt", "10"), c("Anzahl verkauft", "4"),
          c("Anzeige Standard", "5,5"), c("Versandart", "DHL Paket M"), c("Käufer Versand", "4,99"),
          c("Einkauf Artikel", "7,20"), c("Einkauf Verpackung", "0,35")}},
        {"more items sold than listed",
         {c("Kategorie", "Haushaltsgeräte"), c("Format", "Festpreis"), c("Sofort-Kaufen-Preis", "89"),
          c("Anzahl eingestellt", "2"), c("Anzahl verkauft", "5"), c("Versandart", "DHL Paket L")}},
        {"no item sold",
         {c("Kategorie", "Foto & Camcorder"), c("Startpreis", "1"), c("Höchstgebot", "55"), c("Anzahl verkauft", "0"),
          c("Käufer Versand", "6,99")}},
        {"a letter with PRIO",
         {c("Kategorie", "Sonstige Kategorien"), c("Format", "Festpreis"), c("Sofort-Kaufen-Preis", "4,50"),
          c("Versandart", "Maxi"), c("PRIO", "ja"), c("Käufer Versand", "3"), c("Einkauf Artikel", "1")}},
        {"PRIO is not offered for a parcel",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "1"), c("Höchstgebot", "30"),
          c("Versandart", "DHL Päckchen S"), c("PRIO", "ja"), c("Nachnahme", "ja")}},
        {"cash on delivery is not offered by Hermes",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "1"), c("Höchstgebot", "30"),
          c("Versandart", "Hermes M-Paket"), c("Nachnahme", "ja")}},
        {"goods and book mail with cash on delivery",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "2"), c("Höchstgebot", "12"),
          c("Versandart", "Waren- & Bücher 1000"), c("Nachnahme", "ja"), c("Käufer Versand", "2,55")}},
        {"free shipping entry on the net basis",
         {c("Kategorie", "Sonstige Kategorien"), c("Startpreis", "1"), c("Höchstgebot", "75"),
          c("Versandart", "Freie Eingabe"), c("Einkauf Versand", "4,5"), c("Basis", "Netto")}},
        {"both fees switched off",
         {c("Kategorie", "Auto & Motorrad: Fahrzeuge"), c("Startpreis", "1"), c("Höchstgebot", "4500"),
          c("Angebotsgebühr", "nein"), c("Provision", "0")}},
        {"an unsold auction", {c("Kategorie", "Sport/.../Segelboote"), c("Startpreis", "1"), c("Käufer Versand", "5")}},
        {"a loss after costs",
         {c("Kategorie", "TV, Video & Audio"), c("Format", "Festpreis"), c("Sofort-Kaufen-Preis", "10"),
          c("Versandart", "Hermes Päckchen"), c("Einkauf Artikel", "9"), c("Einkauf Sonstiges", "1,5"),
          c("Käufer Sonstiges", "0,5")}},
    };
}

bool yes(const QString &cell)
{
    // After trimming and lowering, ja, 1 and x count as yes, so " JA " is yes. Everything else,
    // including nein, 0 and an empty cell, counts as no.
    const QString folded = cell.trimmed().toLower();
    return folded == u"ja" || folded == u"1" || folded == u"x";
}

QString shownCaption(std::string_view caption)
{
    // A caption with && shows as a single & on a Qt button, so the caption is reduced to what a
    // user reads, which is what a Versandart cell names.
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())).replace(u"&&"_s, u"&"_s);
}

void clickButton(QAbstractButton *button)
{
    // ASSERT_NE in a void function returns at once on null, so the click below never reaches a
    // missing button.
    ASSERT_NE(button, nullptr);
    // A point 8 pixels from the left, at half the height, lies on the indicator or label of a
    // check or radio button, where a click toggles it even when the widget is wider than its text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Enters the offer into the window as a user would and returns the result fields' texts.
QStringList windowResults(const QString &mainIniFile, const Offer &offer)
{
    // A fresh window per offer, reading its settings from mainIniFile, so nothing entered for one
    // offer carries over to the next.
    TFrmMain window(mainIniFile);
    window.show();
    // Clicks and typing go to a shown, exposed window, as they would for a user.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto edit = [&window](const char *name) {
        return window.findChild<QLineEdit *>(QLatin1StringView(name));
    };
    auto button = [&window](const QString &name) {
        return window.findChild<QAbstractButton *>(name);
    };
    // Clicks only when the state differs from the cell. An absent cell keeps the window's initial
    // state, and a click rather than setChecked runs whatever the window does when a user clicks.
    auto setChecked = [&](const char *name, const QString &column) {
        const std::optional<QString> value = offer.cell(column);
        if (!value)
            return;
        QAbstractButton *box = button(QLatin1StringView(name));
        if (box->isChecked() != yes(*value))
            clickButton(box);
    };

    // Walks the columns in InputColumns order, not the offer's order, so format and shipping are
    // chosen before the fields they enable.
    for (const QString &column : InputColumns) {
        const std::optional<QString> value = offer.cell(column);
        if (!value)
            continue;
        if (column == u"Kategorie") {
            auto *combo = window.findChild<QComboBox *>(QStringLiteral("CbxKategorie"));
            // A category is found by its exact text, else by the number stored as item data, as
            // with "25". Text that is neither leaves index -1, which clears the selection.
            int index = combo->findText(*value, Qt::MatchExactly);
            if (index < 0)
                index = combo->findData(value->toInt());
            combo->setCurrentIndex(index);
        } else if (column == u"Format" && *value == u"Festpreis") {
            // Only Festpreis needs a click; any other format keeps the window's initial choice.
            clickButton(button(QStringLiteral("RadFestpreis")));
        } else if (column == u"Versandart") {
            // A letter method is reached through RadBrief first; the method's own radio button is
            // named by RadioName in the shipping table.
            for (const TShippingMethodInfo &info : ShippingMethods()) {
                if (shownCaption(info.Caption) != *value)
                    continue;
                if (IsLetter(info.Method))
                    clickButton(button(QStringLiteral("RadBrief")));
                clickButton(button(QString::fromLatin1(info.RadioName.data(), info.RadioName.size())));
            }
        } else if (column == u"Anzahl eingestellt") {
            // The counts are set on the spin boxes directly, for example 10 listed and 4 sold for
            // the fixed-price offer.
            window.findChild<QSpinBox *>(QStringLiteral("EdtArtikelEingestellt"))->setValue(value->toInt());
        } else if (column == u"Anzahl verkauft") {
            window.findChild<QSpinBox *>(QStringLiteral("EdtArtikelVerkauft"))->setValue(value->toInt());
        } else if (column == u"Anzeige Standard") {
            // The check box books the ad rate, and the rate is then typed into its spin box.
            clickButton(button(QStringLiteral("ChkAnzeigeStandard")));
            // Typed over the whole rate, as a user would.
            auto *rate = window.findChild<QDoubleSpinBox *>(QStringLiteral("EdtAnzeigeStandard"));
            rate->selectAll();
            QTest::keyClicks(rate, *value);
            // The box must show the text exactly as typed, such as 7,555 with its third decimal,
            // or the comparison with the tool would check a rounded rate.
            EXPECT_EQ(rate->text(), *value);
        } else if (column == u"Basis" && *value == u"Netto") {
            // Only Netto needs a click; Brutto stays as the window starts.
            clickButton(button(QStringLiteral("RadNetto")));
        }
    }
    // Amounts are typed after the choices above, key by key into each line edit named here, as a
    // user would type them.
    const std::pair<const char *, const char *> amounts[] = {{"Startpreis", "EdtStart"},
                                                             {"Sofort-Kaufen-Preis", "EdtSofortKaufen"},
                                                             {"Mindestpreis", "EdtMindestpreis"},
                                                             {"Höchstgebot", "EdtEnd"},
                                                             {"Einkauf Versand", "EdtEinkaufVersand"},
                                                             {"Einkauf Artikel", "EdtEinkaufWare"},
                                                             {"Einkauf Verpackung", "EdtEinkaufVerpackung"},
                                                             {"Einkauf Sonstiges", "EdtEinkaufSonstiges"},
                                                             {"Käufer Versand", "EdtKaeuferVersand"},
                                                             {"Käufer Sonstiges", "EdtKaeuferSonstiges"}};
    for (const auto &[column, field] : amounts)
        if (const std::optional<QString> value = offer.cell(QString::fromUtf8(column)))
            QTest::keyClicks(edit(field), *value);
    // The yes/no boxes come last, after the format and shipping choices that decide what they
    // offer, such as PRIO with a letter.
    setChecked("ChkGaleriePlus", QStringLiteral("Galerie-Plus"));
    setChecked("ChkUntertitel", QStringLiteral("Untertitel"));
    setChecked("ChkHiddenList", QStringLiteral("Bieterliste"));
    setChecked("ChkTwoCat", QStringLiteral("Zwei Kategorien"));
    setChecked("ChkPrio", QStringLiteral("PRIO"));
    setChecked("ChkNachnahme", QStringLiteral("Nachnahme"));
    setChecked("ChkAngebotsgebuehr", QStringLiteral("Angebotsgebühr"));
    setChecked("ChkProvision", QStringLiteral("Provision"));

    QStringList results;
    // The results as the window shows them, in ResultColumns order, read after every input has
    // been made.
    for (const char *field : ResultFields)
        results.append(edit(field)->text());
    return results;
}

// A seller profile as the settings dialog stores it in the main settings file, written by the window itself.
struct Profile
{
    // Index chosen in CbxVerkaeufertyp; CommercialPlatin uses 1.
    int verkaeufertyp = 0;
    // Index chosen in CbxShopType; CommercialPlatin uses 4, which the options test spells as
    // --shop Platin.
    int shopType = 0;
    // Growth in percent for EdtWachstum; the box may round it, and the options test relies on
    // that.
    double wachstum = 0.0;
    QString ust = QStringLiteral("16"); // every VAT box but Deutsche Post and DHL
    QString ustDhl = QStringLiteral("0");
};

// Writes the profile through the program itself: the dialog's controls are set and the main window
// saves them, so the file has exactly the program's own format.
void writeProfile(const QString &mainIniFile, const Profile &profile)
{
    // The folder may not exist yet, as with configHome()/Marvento for mainIniFile().
    QDir().mkpath(QFileInfo(mainIniFile).absolutePath());
    TFrmMain window(mainIniFile);
    TFrmInfo *dialog = window.FrmInfo();
    dialog->findChild<QComboBox *>(QStringLiteral("CbxVerkaeufertyp"))->setCurrentIndex(profile.verkaeufertyp);
    dialog->findChild<QComboBox *>(QStringLiteral("CbxShopType"))->setCurrentIndex(profile.shopType);
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("EdtWachstum"))->setValue(profile.wachstum);
    for (const char *name : {"CbxUStSatzEinkaufVersandEbay", "CbxUStSatzEinkaufVersandHermes",
                             "CbxUStSatzVerkaufArtikel", "CbxUStSatzVerkaufVersand"})
        dialog->findChild<QComboBox *>(QLatin1StringView(name))->setEditText(profile.ust);
    dialog->findChild<QComboBox *>(QStringLiteral("CbxUStSatzEinkaufVersandDHL"))->setEditText(profile.ustDhl);
    window.WriteIniFile();
}

// A commercial seller (index 1) at shop index 4 with 12,5 % growth and 19 % VAT everywhere; the
// options test spells out the same profile as --verkaeufertyp gewerblich --shop Platin --wachstum
// 12,5.
const Profile CommercialPlatin{1, 4, 12.5, QStringLiteral("19"), QStringLiteral("19")};

QString csvField(const QString &text, QChar delimiter)
{
    // Quotes only when needed: a"b becomes "a""b", and with a comma delimiter "Computer, Tablets &
    // Netzwerk" gets quoted.
    if (!text.contains(delimiter) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString toEnglish(const QString &cell)
{
    // Amounts get a decimal point; names keep their commas.
    bool number = !cell.isEmpty();
    for (QChar c : cell)
        number = number && (c.isDigit() || c == u',');
    // For example, 250,50 becomes 250.50, a name with letters keeps its comma, and an empty cell
    // stays empty because number starts false for it.
    return number ? QString(cell).replace(u',', u'.') : cell;
}

// The offers as a CSV file; the yes/no columns without a cell get the window's initial state.
QByteArray offersCsv(const QList<Offer> &list, bool english, const QByteArray &lineEnd = "\r\n")
{
    // German lists use semicolons; English ones, which the tool reads with --komma, use commas.
    const QChar delimiter = english ? u',' : u';';
    QStringList lines;
    QStringList header;
    for (const QString &column : InputColumns)
        header.append(csvField(column, delimiter));
    lines.append(header.join(delimiter));
    for (const Offer &offer : list) {
        QStringList row;
        for (const QString &column : InputColumns) {
            QString value = offer.cell(column).value_or(QString());
            // The yes/no columns without a cell take the window's initial state. For
            // Angebotsgebühr and Provision that is written as ja; the other yes/no columns stay
            // empty, which the tool reads as no.
            if (!offer.cell(column) && (column == u"Angebotsgebühr" || column == u"Provision"))
                value = QStringLiteral("ja");
            row.append(csvField(english ? toEnglish(value) : value, delimiter));
        }
        lines.append(row.join(delimiter));
    }
    // The line end also follows the last row, so fifteen offers give sixteen line ends, which
    // LineEndsAndByteOrderMarkGiveTheSameRows counts.
    return lines.join(QString::fromLatin1(lineEnd)).toUtf8() + lineEnd;
}

class ArticleListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary folder is the working folder of every run and holds all inputs and
        // outputs; it is removed with the fixture.
        ASSERT_TRUE(m_dir.isValid());
        // The config home starts empty, so neither the tool nor the window finds a main settings
        // file unless a test writes one.
        ASSERT_TRUE(QDir().mkpath(configHome()));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString configHome() const { return m_dir.filePath(QStringLiteral("config")); }
    // The main settings file where the program and the tool look for it.
    QString mainIniFile() const { return configHome() + QStringLiteral("/Marvento/Marvento.ini"); }

    ProcessRun rechner(const QStringList &arguments, const QByteArray &standardInput = {},
                       const std::function<void()> &childSetup = {}) const
    {
        // Runs in the temporary folder, so relative file names in the arguments resolve there;
        // childSetup is passed on for the test that limits the child process.
        return runProgram(Rechner, arguments, m_dir.path(), configHome(), standardInput, childSetup);
    }

    // The files in the work folder besides the ones named.
    QStringList otherFiles(const QStringList &known) const
    {
        // Hidden files are listed too, so a dot-named file left behind by a write would show up.
        QStringList others = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : known)
            others.removeAll(name);
        return others;
    }

    // Calculates the offers with the tool and with the window, row by row.
    void expectWindowTexts(const QStringList &extraArguments, const QString &windowIniFile, bool english,
                           const QList<Offer> &list = offers())
    {
        // The tool reads artikel.csv and writes ergebnis.csv, and each call overwrites both.
        writeFile(path(QStringLiteral("artikel.csv")), offersCsv(list, english));
        QStringList arguments = extraArguments;
        // --komma goes before the other options and the file names.
        if (english)
            arguments.prepend(QStringLiteral("--komma"));
        arguments << QStringLiteral("artikel.csv") << QStringLiteral("ergebnis.csv");
        const ProcessRun run = rechner(arguments);
        // An ASSERT failure returns only from this helper; the calling test then goes on with its
        // next step.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

        const QList<QStringList> rows = parseCsv(readFile(path(QStringLiteral("ergebnis.csv"))), english ? u',' : u';');
        ASSERT_EQ(rows.size(), list.size() + 1);
        // The output header repeats the input columns, then the eleven result columns.
        EXPECT_EQ(rows[0], InputColumns + ResultColumns);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QStringList &row = rows[i + 1];
            ASSERT_EQ(row.size(), InputColumns.size() + ResultColumns.size()) << list[i].what;
            // Each offer gets its own window. For English files the window's decimal commas are
            // turned into points before comparing.
            QStringList expected = windowResults(windowIniFile, list[i]);
            if (english)
                for (QString &text : expected)
                    text.replace(u',', u'.');
            // Only the result columns are compared, not the input cells the tool copies.
            EXPECT_EQ(row.mid(InputColumns.size()), expected) << list[i].what;
        }
    }

    QTemporaryDir m_dir;
};

// fenster.ini does not exist, and the tool, run without options, finds nothing in the empty config
// home, so both use the initial profile.
TEST_F(ArticleListTest, GermanListShowsTheWindowsTextsForAPrivateSeller)
{
    // No settings file anywhere: the dialog's initial profile, as in a fresh window.
    expectWindowTexts({}, path(QStringLiteral("fenster.ini")), false);
}

TEST_F(ArticleListTest, GermanListShowsTheWindowsTextsForTheStoredProfile)
{
    // The profile the program stored in its main settings file, found the way the program finds it.
    writeProfile(mainIniFile(), CommercialPlatin);
    // Without options the tool must find mainIniFile() by itself, while the window gets the file
    // passed.
    expectWindowTexts({}, mainIniFile(), false);
}

TEST_F(ArticleListTest, EnglishListShowsTheSameResultsWithDecimalPoints)
{
    writeProfile(mainIniFile(), CommercialPlatin);
    // The same stored profile as above; only the list format changes, so the results must match
    // with points for commas.
    expectWindowTexts({}, mainIniFile(), true);
}

TEST_F(ArticleListTest, SettingsFileNamedByOptionOrProfileByOptions)
{
    const QString stored = path(QStringLiteral("profil.ini"));
    writeProfile(stored, CommercialPlatin);
    // First the stored file is named by option, then the same profile is spelled out as options;
    // both runs must match the window reading profil.ini.
    expectWindowTexts({QStringLiteral("--einstellungen"), stored}, stored, false);
    expectWindowTexts({QStringLiteral("--verkaeufertyp"), QStringLiteral("gewerblich"), QStringLiteral("--shop"),
                       QStringLiteral("Platin"), QStringLiteral("--wachstum"), QStringLiteral("12,5"),
                       QStringLiteral("--ust-ebay=19"), QStringLiteral("--ust-dhl=19"),
                       QStringLiteral("--ust-hermes=19"), QStringLiteral("--ust-artikel=19"),
                       QStringLiteral("--ust-versand=19")},
                      stored, false);
    // A growth the dialog's box rounds up to 10 % earns the discount from either side.
    Profile sharp = CommercialPlatin;
    // writeProfile stores what the box holds after rounding, while the tool gets all fourteen
    // decimals through --wachstum, and the fees must still agree.
    sharp.wachstum = 9.99999999999999;
    writeProfile(stored, sharp);
    expectWindowTexts({QStringLiteral("--verkaeufertyp"), QStringLiteral("gewerblich"), QStringLiteral("--shop"),
                       QStringLiteral("Platin"), QStringLiteral("--wachstum"), QStringLiteral("9,99999999999999"),
                       QStringLiteral("--ust-ebay=19"), QStringLiteral("--ust-dhl=19"),
                       QStringLiteral("--ust-hermes=19"), QStringLiteral("--ust-artikel=19"),
                       QStringLiteral("--ust-versand=19")},
                      stored, false);
}

TEST_F(ArticleListTest, AdRateKeepsEveryDecimalAsTypedInTheWindow)
{
    // A fixed-price offer of 1000 € with the given ad rate booked.
    auto offer = [](const char *rate) {
        return Offer{rate,
                     {{u"Kategorie"_s, u"Sonstige Kategorien"_s},
                      {u"Format"_s, u"Festpreis"_s},
                      {u"Sofort-Kaufen-Preis"_s, u"1000"_s},
                      {u"Anzeige Standard"_s, QString::fromUtf8(rate)}}};
    };
    // 1000 € × 0,005 % = 0,05 €, so a rate rounded to two decimals would make both rows equal and
    // fail the inequality below.
    const QList<Offer> list{offer("7,555"), offer("7,56")};
    for (const bool english : {false, true}) {
        // Both the German and the English list are checked, so --komma must keep the third decimal
        // as well.
        expectWindowTexts({}, path(QStringLiteral("fenster.ini")), english, list);
        // On 1000 € the two rates differ by 0,05 € of fees.
        const QList<QStringList> rows = parseCsv(readFile(path(QStringLiteral("ergebnis.csv"))), english ? u',' : u';');
        ASSERT_EQ(rows.size(), 3);
        // Each expectWindowTexts call rewrote ergebnis.csv, so these are the rows of the current
        // language.
        EXPECT_NE(rows[1].mid(InputColumns.size()), rows[2].mid(InputColumns.size()));
    }
}

TEST_F(ArticleListTest, MissingColumnsTakeTheWindowsInitialState)
{
    // Header names with blanks around them and in other letter case, and only three columns.
    writeFile(path(QStringLiteral("kurz.csv")), "  kategorie ;STARTPREIS;höchstgebot\nSonstige Kategorien;1;100\n");
    // No output file is named, so the result goes to standard output.
    const ProcessRun run = rechner({QStringLiteral("kurz.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QStringList> rows = parseCsv(run.out, u';');
    ASSERT_EQ(rows.size(), 2);
    // The output header keeps the names exactly as written, blanks and case included.
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"  kategorie "_s, u"STARTPREIS"_s, u"höchstgebot"_s}));
    const Offer offer{
        "", {{u"Kategorie"_s, u"Sonstige Kategorien"_s}, {u"Startpreis"_s, u"1"_s}, {u"Höchstgebot"_s, u"100"_s}}};
    // The results start after the three input columns.
    EXPECT_EQ(rows[1].mid(3), windowResults(path(QStringLiteral("fenster.ini")), offer));
}

TEST_F(ArticleListTest, LineEndsAndByteOrderMarkGiveTheSameRows)
{
    const QList<Offer> list = offers();
    // The same offers with CRLF and with LF line ends, plus the LF file behind a UTF-8 byte order
    // mark.
    const QByteArray crlf = offersCsv(list, false, "\r\n");
    const QByteArray lf = offersCsv(list, false, "\n");
    writeFile(path(QStringLiteral("crlf.csv")), crlf);
    writeFile(path(QStringLiteral("lf.csv")), lf);
    writeFile(path(QStringLiteral("bom.csv")), "\xEF\xBB\xBF" + lf);
    const ProcessRun a = rechner({QStringLiteral("crlf.csv")});
    const ProcessRun b = rechner({QStringLiteral("lf.csv")});
    const ProcessRun c = rechner({QStringLiteral("bom.csv")});
    ASSERT_EQ(a.exitCode, 0);
    // The output does not depend on the input's line ends.
    EXPECT_EQ(a.out, b.out);
    EXPECT_FALSE(a.out.startsWith("\xEF\xBB\xBF"));
    // The output keeps the input's byte order mark, so a spreadsheet reads it as UTF-8 again.
    EXPECT_EQ(c.out, "\xEF\xBB\xBF" + a.out);
    // The output uses CRLF whatever the input used: a header plus fifteen rows gives sixteen line
    // ends.
    EXPECT_EQ(a.out.count("\r\n"), list.size() + 1);
}

TEST_F(ArticleListTest, QuotedFieldsPassThroughAndLinesAreCountedInTheFile)
{
    // A note spanning three lines, separators and quotes inside quoted fields, an empty line.
    const QByteArray input = "Kategorie;Notiz;Startpreis;Höchstgebot\r\n"
                             "Sonstige Kategorien;\"eins;\r\nzwei \"\"drei\"\"\r\nvier\";1;10\r\n"
                             "\r\n"
                             "Sonstige Kategorien;\"a;b\";zehn;10\r\n"
                             "\"Computer, Tablets & Netzwerk\";;1;20\r\n";
    writeFile(path(QStringLiteral("notiz.csv")), input);
    const ProcessRun run = rechner({QStringLiteral("notiz.csv")});
    // Status 1: some rows could not be calculated, but the file was read and written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errText(),
              u"notiz.csv: Zeile 6, Spalte „Startpreis“: „zehn“ ist kein Betrag (erwartet wie 12,50).\n");
    const QList<QStringList> rows = parseCsv(run.out, u';');
    // The header plus three records; the empty line gives no record.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][1], u"eins;\r\nzwei \"drei\"\r\nvier");
    EXPECT_EQ(rows[2][1], u"a;b");
    // The bad row keeps its four input cells, but all of its result cells are empty.
    EXPECT_EQ(rows[2].mid(4), QStringList(ResultColumns.size(), QString()));
    EXPECT_EQ(rows[3][0], u"Computer, Tablets & Netzwerk");
    EXPECT_FALSE(rows[3][8].isEmpty()); // the others are calculated
    // The note is written back with its quotes doubled and its CRLFs inside the quotes, as it was
    // read.
    EXPECT_TRUE(run.out.contains("\"eins;\r\nzwei \"\"drei\"\"\r\nvier\""));
}

// A cell the tool must reject, with the message it must print after the file, line and column
// prefix.
struct BadCell
{
    const char *column;
    const char *cell;
    const char *message;
};

TEST_F(ArticleListTest, BadRowsAreNamedAndLeftEmptyWhileTheOthersAreCalculated)
{
    const BadCell cases[] = {
        {"Kategorie", "Unbekannte Dinge", "Die Kategorie „Unbekannte Dinge“ ist unbekannt."},
        {"Kategorie", "", "Die Kategorie fehlt."},
        {"Kategorie", "7", "Die Kategorie „7“ ist unbekannt."},
        {"Startpreis", "zwölf", "„zwölf“ ist kein Betrag (erwartet wie 12,50)."},
        {"Höchstgebot", "1.234,50", "„1.234,50“ ist kein Betrag (erwartet wie 12,50)."},
        {"Anzahl verkauft", "-2", "Die Anzahl -2 ist negativ."},
        {"Sofort-Kaufen-Preis", "-5", "Der Betrag -5 ist negativ."},
        {"Käufer Versand", "-4,99", "Der Betrag -4,99 ist negativ."},
        {"Anzahl eingestellt", "0", "Es muss mindestens 1 Artikel eingestellt sein."},
        {"Anzahl eingestellt", "2,5", "„2,5“ ist keine ganze Zahl."},
        {"Anzahl eingestellt", "10000", "Die Anzahl 10000 ist größer als 9999."},
        {"Galerie-Plus", "vielleicht", "„vielleicht“ ist weder ja noch nein (ja/nein, 1/0, x/leer)."},
        {"Format", "Sofortkauf", "„Sofortkauf“ ist weder „Auktion“ noch „Festpreis“."},
        {"Basis", "Bar", "„Bar“ ist weder „Brutto“ noch „Netto“."},
        {"Versandart", "Brieftaube", "Die Versandart „Brieftaube“ ist unbekannt."},
        {"Anzeige Standard", "150", "„150“ ist kein Anzeigensatz von 1 bis 100 Prozent (leer: nicht gebucht)."},
    };
    // Every bad offer is the commercial example with one cell replaced.
    const Offer good = offers().constFirst();
    QList<Offer> list{good};
    for (const BadCell &bad : cases) {
        Offer offer = good;
        // The column is removed before the bad cell is appended, so cell() and offersCsv see only
        // the bad value.
        offer.cells.removeIf([&](const auto &cell) { return cell.first == QString::fromUtf8(bad.column); });
        offer.cells.append({QString::fromUtf8(bad.column), QString::fromUtf8(bad.cell)});
        // The list alternates good, bad 0, good, bad 1, good and so on, so each bad row sits
        // between good rows that must still be calculated.
        list << offer << good;
    }
    writeFile(path(QStringLiteral("liste.csv")), offersCsv(list, false));
    const ProcessRun run = rechner({QStringLiteral("liste.csv"), QStringLiteral("ergebnis.csv")});
    // Status 1: bad rows, yet the file is written.
    EXPECT_EQ(run.exitCode, 1);

    QStringList expectedMessages;
    for (qsizetype i = 0; i < std::ssize(cases); ++i)
        expectedMessages << QStringLiteral("liste.csv: Zeile %1, Spalte „%2“: %3")
                                .arg(3 + 2 * i)
                                .arg(QString::fromUtf8(cases[i].column), QString::fromUtf8(cases[i].message));
    // One message per bad row, in file order, and nothing else on standard error.
    EXPECT_EQ(run.errText().split(u'\n', Qt::SkipEmptyParts), expectedMessages);

    const QList<QStringList> rows = parseCsv(readFile(path(QStringLiteral("ergebnis.csv"))), u';');
    ASSERT_EQ(rows.size(), list.size() + 1);
    // All good rows are the same offer, so the window is asked only once.
    const QStringList goodResults = windowResults(path(QStringLiteral("fenster.ini")), good);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QStringList results = rows[i + 1].mid(InputColumns.size());
        // Even list indexes are good rows, and odd index i holds case i / 2; index 3, for example,
        // is case 1.
        if (i % 2 == 0)
            EXPECT_EQ(results, goodResults) << "row " << i;
        else
            EXPECT_EQ(results, QStringList(ResultColumns.size(), QString())) << cases[i / 2].column;
    }
}

// A file that is no usable article list, with the message expected after the file name prefix.
struct BadFile
{
    const char *what;
    QByteArray bytes;
    const char *message;
};

TEST_F(ArticleListTest, FilesThatAreNoArticleListEndWithStatusTwoAndLeaveTheOutputAlone)
{
    // The binary and UTF-16 bytes contain NUL bytes, so their lengths, 17 and 8, are given
    // explicitly.
    const BadFile cases[] = {
        {"empty", "", "Die Datei ist leer."},
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\x00\x00\x00;Kategorie\n",
                    17),
         "Keine CSV-Datei: Die Datei enthält Binärdaten."},
        {"a quote in the middle of a field", "Kategorie;Startpreis\nSonstige \"Kategorien\";1\n",
         "Keine gültige CSV-Datei: Anführungszeichen passen nicht (ab Zeile 2)."},
        {"a quote that never closes", "Kategorie;Startpreis\n\"Sonstige Kategorien;1\nx;2\n",
         "Keine gültige CSV-Datei: Ein Anführungszeichen ab Zeile 2 wird nicht geschlossen."},
        {"no category column", "Name;Startpreis\nx;1\n",
         "Keine Artikelliste: Die Kopfzeile braucht die Spalte „Kategorie“ und einen Preis („Startpreis“, "
         "„Sofort-Kaufen-Preis“ oder „Höchstgebot“)."},
        {"no price column", "Kategorie;Anzahl verkauft\nSonstige Kategorien;1\n",
         "Keine Artikelliste: Die Kopfzeile braucht die Spalte „Kategorie“ und einen Preis („Startpreis“, "
         "„Sofort-Kaufen-Preis“ oder „Höchstgebot“)."},
        {"comma-separated without the option", "Kategorie,Startpreis\nSonstige Kategorien,1\n",
         "Keine Artikelliste: Die Kopfzeile braucht die Spalte „Kategorie“ und einen Preis („Startpreis“, "
         "„Sofort-Kaufen-Preis“ oder „Höchstgebot“). Die Datei scheint durch Kommas getrennt zu sein: dafür gibt "
         "es die Option --komma."},
        {"a column twice", "Kategorie;Startpreis;startpreis\nSonstige Kategorien;1;2\n",
         "Die Spalte „Startpreis“ kommt zweimal vor."},
        {"UTF-16", QByteArray("\xFF\xFEK\0a\0t\0", 8),
         "Die Datei ist UTF-16-kodiert. Bitte die Tabelle als „CSV UTF-8“ speichern."},
        {"a header in cp1252",
         "Kategorie;H\xF6"
         "chstgebot\nSonstige Kategorien;1\n",
         "Die Kopfzeile ist kein UTF-8-Text. Bitte die Tabelle als „CSV UTF-8“ speichern."},
        {"a row in cp1252 under a plain header",
         "Nr;Kategorie;Sofort-Kaufen-Preis;Bemerkung\n1;Sonstige Kategorien;10,00;Gr\xF6\xDF"
         "e M\n",
         "Zeile 2 ist kein UTF-8-Text. Bitte die Tabelle als „CSV UTF-8“ speichern."},
    };
    for (const BadFile &bad : cases) {
        // Each case runs twice: once with an existing output, which must keep its old content, and
        // once with a new output name, which must not be created.
        writeFile(path(QStringLiteral("kaputt.csv")), bad.bytes);
        writeFile(path(QStringLiteral("alt.csv")), "alter Inhalt\n");
        QFile::remove(path(QStringLiteral("neu.csv")));

        ProcessRun run = rechner({QStringLiteral("kaputt.csv"), QStringLiteral("alt.csv")});
        // Status 2: the whole file is refused, unlike the status 1 of bad rows.
        EXPECT_EQ(run.exitCode, 2) << bad.what;
        EXPECT_EQ(run.errText(), u"kaputt.csv: "_s + QString::fromUtf8(bad.message) + u'\n') << bad.what;
        EXPECT_EQ(readFile(path(QStringLiteral("alt.csv"))), "alter Inhalt\n") << bad.what;

        run = rechner({QStringLiteral("kaputt.csv"), QStringLiteral("neu.csv")});
        EXPECT_EQ(run.exitCode, 2) << bad.what;
        // No other file is in the folder, neither neu.csv nor any temporary file.
        EXPECT_EQ(otherFiles({QStringLiteral("kaputt.csv"), QStringLiteral("alt.csv")}), QStringList()) << bad.what;
    }
}

#ifdef Q_OS_UNIX // a symbolic link names the input too
// Four spellings of one file: plain, with ./, absolute, and through a symbolic link; each must be
// recognised as the input.
TEST_F(ArticleListTest, TheInputIsReplacedOnlyOnRequest)
{
    const QByteArray input = offersCsv(offers(), false);
    writeFile(path(QStringLiteral("liste.csv")), input);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("liste.csv")), path(QStringLiteral("verweis.csv"))));

    for (const QString &output : {QStringLiteral("liste.csv"), QStringLiteral("./liste.csv"),
                                  path(QStringLiteral("liste.csv")), QStringLiteral("verweis.csv")}) {
        const ProcessRun run = rechner({QStringLiteral("liste.csv"), output});
        // Refused before anything is written, so the input stays byte for byte.
        EXPECT_EQ(run.exitCode, 2) << output.toStdString();
        EXPECT_EQ(run.errText(), u"marvento-rechner: liste.csv ist Eingabe und Ausgabe zugleich. Die Eingabe wird nur "
                                 u"mit --ueberschreiben ersetzt.\n");
        EXPECT_EQ(readFile(path(QStringLiteral("liste.csv"))), input);
    }

    // What the tool writes to standard output for the list is what the replaced file must hold.
    const ProcessRun expected = rechner({QStringLiteral("liste.csv")});
    const ProcessRun run =
        rechner({QStringLiteral("--ueberschreiben"), QStringLiteral("liste.csv"), QStringLiteral("verweis.csv")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("liste.csv"))), expected.out);
    // The link is still a link, so the content reached its target liste.csv rather than a file
    // taking the link's place.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("verweis.csv"))).isSymLink());
    // No temporary file is left beside the two.
    EXPECT_EQ(otherFiles({QStringLiteral("liste.csv"), QStringLiteral("verweis.csv")}), QStringList());
}
#endif

#ifdef Q_OS_UNIX
TEST_F(ArticleListTest, AWriteThatFailsLeavesTheOldOutput)
{
    // Many rows, a file size limit far below the result, and the signal ignored, so writing fails with EFBIG.
    QList<Offer> list;
    // 400 copies of the commercial example; the input alone is larger than the 16384-byte limit
    // set below.
    for (int i = 0; i < 400; ++i)
        list.append(offers().constFirst());
    writeFile(path(QStringLiteral("liste.csv")), offersCsv(list, false));
    writeFile(path(QStringLiteral("ergebnis.csv")), "alter Inhalt\n");
    const ProcessRun run = rechner({QStringLiteral("liste.csv"), QStringLiteral("ergebnis.csv")}, {}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The tool ended normally with a status, not by a signal.
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errText().contains(u"kann nicht geschrieben werden: Die Datei ist zu groß"))
        << run.err.toStdString();
    // The old output is unchanged and no partial or temporary file remains beside it.
    EXPECT_EQ(readFile(path(QStringLiteral("ergebnis.csv"))), "alter Inhalt\n");
    EXPECT_EQ(otherFiles({QStringLiteral("liste.csv"), QStringLiteral("ergebnis.csv")}), QStringList());
}
#endif

TEST_F(ArticleListTest, LossOnlyKeepsTheRowsWithANegativeProfit)
{
    writeFile(path(QStringLiteral("liste.csv")), offersCsv(offers(), false));
    const ProcessRun all = rechner({QStringLiteral("liste.csv")});
    const ProcessRun losses = rechner({QStringLiteral("--nur-verlust"), QStringLiteral("liste.csv")});
    ASSERT_EQ(losses.exitCode, 0);
    const QList<QStringList> allRows = parseCsv(all.out, u';');
    QList<QStringList> expected{allRows.constFirst()};
    // Gewinn € is result column 8, so it is column 25 + 8 = 33 in a full row.
    const qsizetype gewinn = InputColumns.size() + ResultColumns.indexOf(u"Gewinn €"_s);
    // Losses are recognised by the minus sign of the German amount text.
    for (const QStringList &row : allRows.mid(1))
        if (row[gewinn].startsWith(u'-'))
            expected.append(row);
    // At least one loss row besides the header, and at least one row left out, so the filter
    // really selects.
    EXPECT_GE(expected.size(), 2);
    EXPECT_LT(expected.size(), allRows.size());
    // The kept rows equal their rows in the full output, and the header is kept.
    EXPECT_EQ(parseCsv(losses.out, u';'), expected);
}

TEST_F(ArticleListTest, StandardInputAndOutput)
{
    const QByteArray input = offersCsv(offers(), false);
    writeFile(path(QStringLiteral("liste.csv")), input);
    // - as output writes to standard output, and - as input reads standard input.
    const ProcessRun fromFile = rechner({QStringLiteral("liste.csv"), QStringLiteral("-")});
    const ProcessRun piped = rechner({QStringLiteral("-")}, input);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, fromFile.out);
}

#ifdef Q_OS_UNIX // the copied executable keeps its name without an extension
TEST_F(ArticleListTest, RedirectionFileAndWindowsEncodingsOfTheMainSettingsFile)
{
    // A copy of the tool in a folder of its own, with "Pfad.ini" as written on Windows beside it.
    const QString programFolder = path(QStringLiteral("programm"));
    ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("/Daten")));
    const QString copy = programFolder + QStringLiteral("/marvento-rechner");
    ASSERT_TRUE(QFile::copy(Rechner, copy));
    // Ini=*\Daten with a Windows backslash and CRLF; as the expected output shows, * stands for
    // the copy's folder, so the settings are found in programm/Daten.
    writeFile(programFolder + QStringLiteral("/Pfad.ini"), "[Pfad]\r\nIni=*\\Daten\r\n");

    const QString stored = path(QStringLiteral("gespeichert.ini"));
    writeProfile(stored, CommercialPlatin);
    const QByteArray utf8 = readFile(stored);
    // A comment line with umlauts, so the three encodings give different bytes for the same
    // settings.
    const QString text = u"; Geändert für den Shop\r\n"_s + QString::fromUtf8(utf8);
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The comment in windows-1252 bytes before the UTF-8 settings; only the comment differs from
    // the UTF-8 file.
    const QByteArray cp1252 = "; Ge\xE4ndert f\xFCr den Shop\r\n" + utf8;

    writeFile(path(QStringLiteral("liste.csv")), offersCsv(offers(), false));
    // The reference run: the stored file named by option.
    const ProcessRun expected = rechner({QStringLiteral("--einstellungen"), stored, QStringLiteral("liste.csv")});
    const ProcessRun privateSeller = rechner({QStringLiteral("liste.csv")});
    // Shows that the profile changes the figures, so a settings file that was not read would fail
    // the comparison below.
    ASSERT_NE(expected.out, privateSeller.out);
    for (const QByteArray &bytes : {utf8, utf16, cp1252}) {
        writeFile(programFolder + QStringLiteral("/Daten/Marvento.ini"), bytes);
        // The copy runs without options and must find Daten/Marvento.ini through Pfad.ini in each
        // encoding.
        const ProcessRun run = runProgram(copy, {QStringLiteral("liste.csv")}, m_dir.path(), configHome());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected.out);
    }
}
#endif

TEST_F(ArticleListTest, CommandLineHelpVersionAndMistakes)
{
    const ProcessRun help = rechner({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    const QString helpText = QString::fromUtf8(help.out);
    // --help must list every input and result column and the main options.
    for (const QString &column : InputColumns + ResultColumns)
        EXPECT_TRUE(helpText.contains(column)) << column.toStdString();
    for (const char *option : {"--komma", "--nur-verlust", "--einstellungen", "--ueberschreiben", "--verkaeufertyp"})
        EXPECT_TRUE(helpText.contains(QLatin1StringView(option))) << option;

    const ProcessRun version = rechner({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The version line must match exactly, including its line end.
    EXPECT_EQ(version.out, "marvento-rechner 1.00\n");

    struct Mistake
    {
        QStringList arguments;
        const char *message;
    };
    const Mistake mistakes[] = {
        {{QStringLiteral("--schnell"), QStringLiteral("a.csv")}, "Unbekannte Option „--schnell“."},
        {{QStringLiteral("-q"), QStringLiteral("a.csv")}, "Unbekannte Option „-q“."},
        {{}, "Die Eingabedatei fehlt."},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         "Zu viele Dateien: erwartet werden EINGABE und höchstens AUSGABE."},
        {{QStringLiteral("--einstellungen")}, "Die Option „--einstellungen“ braucht einen Wert."},
        {{QStringLiteral("--komma=ja"), QStringLiteral("a.csv")}, "Die Option „--komma“ nimmt keinen Wert."},
        {{QStringLiteral("--shop"), QStringLiteral("Gold"), QStringLiteral("a.csv")},
         "--shop: „Gold“ ist keine Shop-Stufe (kein, basis, top, premium, platin)."},
        {{QStringLiteral("--ust-ebay"), QStringLiteral("viel"), QStringLiteral("a.csv")},
         "--ust-ebay: „viel“ ist keine Prozentzahl von 0 bis 100."},
    };
    for (const Mistake &mistake : mistakes) {
        const ProcessRun run = rechner(mistake.arguments);
        EXPECT_EQ(run.exitCode, 2) << mistake.message;
        // Each mistake gives status 2, the message after the program name, a hint to --help, and
        // nothing on standard output.
        EXPECT_EQ(run.errText(), u"marvento-rechner: "_s + QString::fromUtf8(mistake.message) +
                                     u"\nMit --help erhalten Sie eine Übersicht der Optionen.\n"_s);
        EXPECT_TRUE(run.out.isEmpty());
    }

    const ProcessRun missing = rechner({QStringLiteral("gibt-es-nicht.csv"), QStringLiteral("aus.csv")});
    EXPECT_EQ(missing.exitCode, 2);
    // The reason follows the colon in German, and the output file is not created.
    EXPECT_EQ(missing.errText(), u"marvento-rechner: Die Datei gibt-es-nicht.csv kann nicht geöffnet werden: Datei "
                                 u"oder Ordner nicht gefunden\n");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("aus.csv"))));
}

TEST_F(ArticleListTest, TheShippedExampleIsCalculatedWithoutComplaint)
{
    // The example CSV the build points to must be calculated with status 0.
    const ProcessRun run = rechner({QStringLiteral(MARVENTO_EXAMPLE_CSV)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    // A header plus at least five rows.
    EXPECT_GE(parseCsv(run.out, u';').size(), 6);
}

// --- one settings file, one profile: the window and the tool read it by the same rules ---

void expectSameProfile(const TSellerProfile &window, const TSellerProfile &tool)
{
    // Every profile field must match exactly, the growth and shop discounts included.
    EXPECT_EQ(window.Verkaeufertyp, tool.Verkaeufertyp);
    EXPECT_EQ(window.ShopType, tool.ShopType);
    EXPECT_EQ(window.Wachstum, tool.Wachstum);
    EXPECT_EQ(window.Wachstumsrabatt, tool.Wachstumsrabatt);
    EXPECT_EQ(window.ShopRabatt, tool.ShopRabatt);
    EXPECT_EQ(window.UStSatzEinkaufVersandEbay, tool.UStSatzEinkaufVersandEbay);
    EXPECT_EQ(window.UStSatzEinkaufVersandDP, tool.UStSatzEinkaufVersandDP);
    EXPECT_EQ(window.UStSatzEinkaufVersandDHL, tool.UStSatzEinkaufVersandDHL);
    EXPECT_EQ(window.UStSatzEinkaufVersandHermes, tool.UStSatzEinkaufVersandHermes);
    EXPECT_EQ(window.UStSatzVerkaufArtikel, tool.UStSatzVerkaufArtikel);
    EXPECT_EQ(window.UStSatzVerkaufVersand, tool.UStSatzVerkaufVersand);
}

TSellerProfile toolProfile(const QString &settingsFile)
{
    // The tool's way of reading, through TIniDocument and SellerProfileFromSettings rather than
    // the window's code.
    return SellerProfileFromSettings(TIniDocument::Load(settingsFile.toStdString()));
}

QByteArray utf16WithMark(const QString &text)
{
    // A little-endian mark followed by the QString's UTF-16 code units as they lie in memory.
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

TEST_F(ArticleListTest, WindowAndToolTakeTheSameProfileAndFiguresFromOneSettingsFile)
{
    struct SettingsFile
    {
        const char *what;
        QByteArray bytes;
        int growthDiscount; // as the window has always given it
    };
    // A commercial seller at shop index 4 and one at index 3, which the cases below call Platin
    // and Premium.
    const QByteArray platin = "[FrmMain]\r\nCbxVerkaeufertyp=1\r\nCbxShopType=4\r\n";
    const QByteArray premium = "[FrmMain]\r\nCbxVerkaeufertyp=1\r\nCbxShopType=3\r\n";
    // Four VAT texts both readers must treat alike: a decimal comma, a decimal point, a whole
    // number and text that is no number.
    const QByteArray rates = "[FrmInfo]\r\nCbxUStSatzEinkaufVersandEbay=19,5\r\nCbxUStSatzEinkaufVersandDHL=19.5\r\n"
                             "CbxUStSatzVerkaufArtikel=7\r\nCbxUStSatzVerkaufVersand=abc\r\n";
    const QByteArray stored = platin + "EdtWachstum=12,5\r\n" + rates;
    // The expected discounts mark the thresholds: on Platin 9,996 gives 0 and 10 gives 5; on
    // Premium 14,999 gives 0 and 59,999 gives 10. With the repeated section the 0 is that of the
    // first value, 5, which is below 10.
    const SettingsFile files[] = {
        {"growth 9,996 on Platin", platin + "EdtWachstum=9,996\r\n", 0},
        {"growth 10 on Platin", platin + "EdtWachstum=10\r\n", 5},
        {"growth 9.996 with a decimal point", platin + "EdtWachstum=9.996\r\n", 0},
        {"growth 14,999 on Premium", premium + "EdtWachstum=14,999\r\n", 0},
        {"growth 59,999 on Premium", premium + "EdtWachstum=59,999\r\n", 10},
        {"VAT texts 19,5, 19.5, 7 and abc", platin + "EdtWachstum=40\r\n" + rates, 20},
        {"whole numbers beyond int",
         "[FrmMain]\r\nCbxVerkaeufertyp=4294967297\r\nCbxShopType=4294967300\r\nEdtWachstum=50\r\n", 0},
        {"hexadecimal", "[FrmMain]\r\nCbxVerkaeufertyp=0x1\r\nCbxShopType=0x4\r\nEdtWachstum=20\r\n", 10},
        {"no shop level chosen", "[FrmMain]\r\nCbxVerkaeufertyp=1\r\nCbxShopType=-1\r\nEdtWachstum=50\r\n", 0},
        {"a repeated section", platin + "EdtWachstum=5\r\n[FrmMain]\r\nEdtWachstum=50\r\n", 0},
        {"lone CR line ends", QByteArray(stored).replace("\r\n", "\r"), 5},
        {"UTF-16", utf16WithMark(u"; Geändert\r\n"_s + QString::fromLatin1(stored)), 5},
        {"windows-1252", "; Ge\xE4ndert f\xFCr den Shop\r\n" + stored, 5},
    };
    // The commercial example, on the gross and on the net basis.
    const QList<Offer> rows = offers().mid(0, 2);
    // The first two offers: the commercial example on the gross and on the net basis.
    writeFile(path(QStringLiteral("liste.csv")), offersCsv(rows, false));
    QList<QList<QStringList>> figures;
    for (const SettingsFile &file : files) {
        SCOPED_TRACE(file.what);
        // A new file name per case, numbered by how many cases ran before it.
        const QString settings = path(QStringLiteral("profil%1.ini").arg(figures.size()));
        writeFile(settings, file.bytes);
        const TSellerProfile tool = toolProfile(settings);
        // The tool's reader gives the discount the table expects for this file.
        EXPECT_EQ(tool.Wachstumsrabatt, file.growthDiscount);
        {
            // Kept before the settings dialog is built, and in the dialog's controls.
            TFrmMain window(settings);
            // The window's profile is checked twice: from the settings it keeps before the dialog
            // is built, and from the dialog's controls.
            expectSameProfile(InfoSellerProfile(window.InfoSettings()), tool);
            expectSameProfile(window.FrmInfo()->SellerProfile(), tool);
        }

        // Then the tool's figures for the same file must equal the window's texts.
        const ProcessRun run = rechner({QStringLiteral("--einstellungen"), settings, QStringLiteral("liste.csv")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QList<QStringList> result = parseCsv(run.out, u';');
        ASSERT_EQ(result.size(), rows.size() + 1);
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(result[i + 1].mid(InputColumns.size()), windowResults(settings, rows[i])) << rows[i].what;
        figures.append(result);
    }
    // The first two files differ only in growth, 9,996 against 10, so their figures must differ.
    EXPECT_NE(figures[0], figures[1]) << "a growth step shows in the fees";
}

#ifdef Q_OS_UNIX // the copied executable keeps its name without an extension
// The window started as from another folder in another environment: the current folder, HOME, XDG_CONFIG_HOME
// and the program's folder, with Qt's test folder off. Everything is restored at the end of the scope.
class WindowStart
{
public:
    // Saves the current folder and both variables before changing them; the destructor undoes each
    // change in reverse order.
    WindowStart(const QString &currentFolder, const QString &programFolder, const QByteArray &configHome,
                const QByteArray &home)
        : m_currentFolder(QDir::currentPath()), m_configHome(variable("XDG_CONFIG_HOME")), m_home(variable("HOME"))
    {
        QDir::setCurrent(currentFolder);
        qputenv("XDG_CONFIG_HOME", configHome);
        qputenv("HOME", home);
        // Qt's test mode would point QStandardPaths at test folders; with it off, locations come
        // from HOME and XDG_CONFIG_HOME as in a real start.
        QStandardPaths::setTestModeEnabled(false);
        // Makes programFolder the folder the window treats as its own, as the copy's folder is for
        // the tool.
        SetProgramFolderForTesting(programFolder);
    }
    ~WindowStart()
    {
        SetProgramFolderForTesting(std::nullopt);
        QStandardPaths::setTestModeEnabled(true);
        restore("XDG_CONFIG_HOME", m_configHome);
        restore("HOME", m_home);
        QDir::setCurrent(m_currentFolder);
        // MainIniFileName is cleared too, so no name found under this environment stays set for
        // later windows.
        MainIniFileName.clear();
    }
    WindowStart(const WindowStart &) = delete;
    WindowStart &operator=(const WindowStart &) = delete;

private:
    // nullopt for an unset variable, so restore can unset it instead of leaving it empty.
    static std::optional<QByteArray> variable(const char *name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    static void restore(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QString m_currentFolder;
    std::optional<QByteArray> m_configHome;
    std::optional<QByteArray> m_home;
};

TEST_F(ArticleListTest, WindowAndToolFindTheSameMainSettingsFile)
{
    // A copy of the tool in a folder of its own; the window is started as from the same folder.
    const QString programFolder = path(QStringLiteral("programm"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    const QString copy = programFolder + QStringLiteral("/marvento-rechner");
    ASSERT_TRUE(QFile::copy(Rechner, copy));
    // HOME for both programs; relative becomes XDG_CONFIG_HOME as a relative path.
    const QString home = path(QStringLiteral("heim"));
    const QString relative = QStringLiteral("relativ/konfig");

    // A profile in each place either program might look: a relative XDG_CONFIG_HOME counts for neither.
    const QString inHome = home + QStringLiteral("/.config/Marvento/Marvento.ini");
    const QString inProgramFolder = programFolder + QStringLiteral("/Daten/Marvento.ini");
    // The private default profile sits under the relative path, so a program that took it would
    // not match the expected output.
    writeProfile(path(relative + QStringLiteral("/Marvento/Marvento.ini")), Profile{});
    writeProfile(inHome, CommercialPlatin);
    // A third profile, commercial at shop index 3 with 59,999 % growth and 7 % VAT, so the two
    // expected files hold different profiles.
    writeProfile(inProgramFolder, Profile{1, 3, 59.999, QStringLiteral("7"), QStringLiteral("19")});
    writeFile(path(QStringLiteral("liste.csv")), offersCsv(offers(), false));

    struct Case
    {
        const char *what;
        std::optional<QByteArray> redirection;
        QString expected;
    };
    const Case cases[] = {
        {"relative XDG_CONFIG_HOME: $HOME/.config", std::nullopt, inHome},
        {"Pfad.ini with *\\Daten written on Windows", QByteArray("[Pfad]\r\nIni=*\\Daten\r\n"), inProgramFolder},
    };
    QList<QByteArray> outputs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Pfad.ini is removed before each case and written only for the redirection case.
        QFile::remove(programFolder + QStringLiteral("/Pfad.ini"));
        if (c.redirection)
            writeFile(programFolder + QStringLiteral("/Pfad.ini"), *c.redirection);

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), relative);
        environment.insert(QStringLiteral("HOME"), home);
        // The tool copy runs with the relative XDG_CONFIG_HOME and the test HOME.
        const ProcessRun run =
            runProgram(copy, {QStringLiteral("liste.csv")}, m_dir.path(), configHome(), {}, {}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Its output must equal that of the tool given the expected file by option.
        EXPECT_EQ(run.out, rechner({QStringLiteral("--einstellungen"), c.expected, QStringLiteral("liste.csv")}).out);
        outputs.append(run.out);

        // The window then starts in the same folder and environment, with no file name passed.
        WindowStart start(m_dir.path(), programFolder, relative.toUtf8(), home.toUtf8());
        TFrmMain window;
        // The window picks the same file and reads the same profile as the tool.
        EXPECT_EQ(window.mainIniFileName(), c.expected);
        expectSameProfile(InfoSellerProfile(window.InfoSettings()), toolProfile(c.expected));
    }
    EXPECT_NE(outputs[0], outputs[1]) << "the two places hold different profiles";
}
#endif

} // namespace
