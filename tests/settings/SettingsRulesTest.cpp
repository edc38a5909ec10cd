// The settings rules of the library both front ends stand on, without Qt: the seller profile a settings file
// holds, the dialog's values read and written, and where the main settings file is found.

#include "settings/InfoSettings.h"
#include "settings/IniDocument.h"
#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// UTF-16 bytes with a byte order mark of ASCII and Latin-1 text given as UTF-8.
std::string utf16WithMark(std::string_view utf8, bool bigEndian)
{
    // The mark comes first in the chosen byte order, FE FF for big endian and FF FE for little
    // endian, so a reader can tell the order from the first two bytes alone.
    std::string bytes = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A lead byte of 0xC0 or more starts a two-byte sequence. Its low five bits and the next
        // byte's low six bits form one code point: 0xC2 0xA9 gives (0x02 << 6) | 0x29 = 0xA9. The
        // index also steps past that second byte. Any byte below 0xC0 becomes one code unit by
        // itself.
        unsigned code = static_cast<unsigned char>(utf8[i]);
        if (code >= 0xC0) // two-byte sequences only
            code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // Each code point fits one 16-bit unit, split here into its high and low byte. For 0xA9
        // these are 0x00 and 0xA9, written as A9 00 little endian or 00 A9 big endian.
        const char high = static_cast<char>(code >> 8);
        const char low = static_cast<char>(code & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The profile a test case expects. The member defaults are what an empty file yields, so {} in a
// case stands for the dialog's initial values.
struct ExpectedProfile
{
    TVerkaeufertyp type = vtPrivat;
    TShopType shop = stNone;
    double growth = 0.0;
    // The discounts are whole numbers compared exactly. The cases give 5 at 12.5 % growth on
    // stPlatin and 0 at 9.996, just below 10.
    int growthDiscount = 0;
    int shopDiscount = 0;
    // Ebay, Deutsche Post, DHL, Hermes, sale of the article, sale of the shipping.
    std::array<double, 6> vat = {16, 0, 0, 16, 16, 16};
};

// Compares field by field with exact equality, doubles included, so the reading must produce the
// very value a case names, such as 12.5 from "12,5".
void expectProfile(const TSellerProfile &profile, const ExpectedProfile &expected)
{
    EXPECT_EQ(profile.Verkaeufertyp, expected.type);
    EXPECT_EQ(profile.ShopType, expected.shop);
    EXPECT_EQ(profile.Wachstum, expected.growth);
    EXPECT_EQ(profile.Wachstumsrabatt, expected.growthDiscount);
    EXPECT_EQ(profile.ShopRabatt, expected.shopDiscount);
    // The six rates are gathered in the order of ExpectedProfile::vat, so one comparison checks
    // all of them and a failure prints both arrays.
    const std::array<double, 6> vat = {profile.UStSatzEinkaufVersandEbay, profile.UStSatzEinkaufVersandDP,
                                       profile.UStSatzEinkaufVersandDHL,  profile.UStSatzEinkaufVersandHermes,
                                       profile.UStSatzVerkaufArtikel,     profile.UStSatzVerkaufVersand};
    EXPECT_EQ(vat, expected.vat);
}

// A commercial seller with the Platin level, 12.5 % growth and 19 % VAT but for DHL, as the Windows program writes
// it (CR LF line ends).
const std::string StoredPlatin = "[FrmMain]\r\n"
                                 "CbxVerkaeufertyp=1\r\n"
                                 "CbxShopType=4\r\n"
                                 "EdtWachstum=12,5\r\n"
                                 "[FrmInfo]\r\n"
                                 "CbxUStSatzEinkaufVersandEbay=19\r\n"
                                 "CbxUStSatzEinkaufVersandDP=0\r\n"
                                 "CbxUStSatzEinkaufVersandDHL=7\r\n"
                                 "CbxUStSatzEinkaufVersandHermes=19\r\n"
                                 "CbxUStSatzVerkaufArtikel=19\r\n"
                                 "CbxUStSatzVerkaufVersand=19\r\n";
// Growth 12.5 yields the growth discount 5, and the level stPlatin yields the shop discount 10.
// The rates follow the file's [FrmInfo] lines in the order of ExpectedProfile::vat.
const ExpectedProfile Platin{vtGewerblich, stPlatin, 12.5, 5, 10, {19, 0, 7, 19, 19, 19}};

// One row of the table: a name shown by SCOPED_TRACE, the raw file bytes and the profile they must
// give.
struct ProfileCase
{
    const char *name;
    std::string bytes;
    ExpectedProfile expected;
};

// Builds a minimal [FrmMain] section with LF line ends for a commercial seller, taking the level
// index and the growth as raw text. commercial("4", "10") gives the lines CbxVerkaeufertyp=1,
// CbxShopType=4 and EdtWachstum=10.
std::string commercial(const char *shop, const char *growth)
{
    return "[FrmMain]\nCbxVerkaeufertyp=1\nCbxShopType="s + shop + "\nEdtWachstum=" + growth + "\n";
}

TEST(SellerProfileFromSettings, ReadsTheFileAsTheWindowDoes)
{
    // Bad input never fails the read; it falls back to a default. Growth is clamped to 0..100 (150
    // gives 100, -45 gives 0) and rounded to 13 decimals with halves away from zero, so
    // 33,333333333333333333 becomes 33.3333333333333. Growth text with an exponent or digit
    // grouping counts as 0. Whole numbers beyond int and indices outside the list give the
    // defaults, while hexadecimal is read. When a section repeats, every line of the later one is
    // ignored, including CbxShopType=4 and EdtWachstum=50.
    const std::vector<ProfileCase> cases = {
        {"no file: the dialog's initial values", "", {}},
        {"the program's own file", StoredPlatin, Platin},

        // The growth keeps 13 decimals, so a growth just below a step gets no discount of that step.
        {"9,996 on Platin is below 10", commercial("4", "9,996"), {vtGewerblich, stPlatin, 9.996, 0, 10}},
        {"10 on Platin", commercial("4", "10"), {vtGewerblich, stPlatin, 10, 5, 10}},
        {"9.996 with a decimal point", commercial("4", "9.996"), {vtGewerblich, stPlatin, 9.996, 0, 10}},
        {"14,999 on Premium is below 15", commercial("3", "14,999"), {vtGewerblich, stPremium, 14.999, 0, 0}},
        {"59,999 on Premium is below 60", commercial("3", "59,999"), {vtGewerblich, stPremium, 59.999, 10, 0}},
        {"39,9999999999999 on Platin is below 40",
         commercial("4", "39,9999999999999"),
         {vtGewerblich, stPlatin, 39.9999999999999, 10, 10}},
        {"more decimals than the edit keeps",
         commercial("4", "33,333333333333333333"),
         {vtGewerblich, stPlatin, 33.3333333333333, 10, 10}},
        {"a tie in the last kept decimal rounds up",
         commercial("4", "0.00006103515625"),
         {vtGewerblich, stPlatin, 0.0000610351563, 0, 10}},
        {"above the range", commercial("4", "150"), {vtGewerblich, stPlatin, 100, 20, 10}},
        {"negative growth", commercial("4", "-45"), {vtGewerblich, stPlatin, 0, 0, 10}},
        {"growth that is no number", commercial("4", "viel"), {vtGewerblich, stPlatin, 0, 0, 10}},
        {"growth with an exponent", commercial("4", "1e2"), {vtGewerblich, stPlatin, 0, 0, 10}},
        {"growth with grouping", commercial("4", "1.000,5"), {vtGewerblich, stPlatin, 0, 0, 10}},

        // VAT texts are taken whole, with a decimal comma or point; what is no number counts as 0 percent.
        {"VAT texts",
         "[FrmInfo]\n"
         "CbxUStSatzEinkaufVersandEbay=19,5\n"
         "CbxUStSatzEinkaufVersandDP=19.5\n"
         "CbxUStSatzEinkaufVersandDHL=7\n"
         "CbxUStSatzEinkaufVersandHermes=abc\n"
         "CbxUStSatzVerkaufArtikel=\n"
         "CbxUStSatzVerkaufVersand=  123  \n",
         {vtPrivat, stNone, 0, 0, 0, {19.5, 19.5, 7, 0, 0, 123}}},

        // Whole numbers outside int give the default, however many of their bits would fit.
        {"seller type 2147483648", "[FrmMain]\nCbxVerkaeufertyp=2147483648\n", {}},
        {"seller type 4294967297", "[FrmMain]\nCbxVerkaeufertyp=4294967297\nCbxShopType=4\n", {vtPrivat, stPlatin}},
        {"shop 4294967300", "[FrmMain]\nCbxVerkaeufertyp=1\nCbxShopType=4294967300\n", {vtGewerblich}},
        {"hexadecimal", "[FrmMain]\nCbxVerkaeufertyp=0x1\nCbxShopType=0x4\n", {vtGewerblich, stPlatin, 0, 0, 10}},
        {"no selection: -1", "[FrmMain]\nCbxVerkaeufertyp=-1\nCbxShopType=-1\n", {}},
        {"no selection: 0xFFFFFFFF", "[FrmMain]\nCbxVerkaeufertyp=1\nCbxShopType=0xFFFFFFFF\n", {vtGewerblich}},
        {"shop outside the list", "[FrmMain]\nCbxVerkaeufertyp=1\nCbxShopType=5\n", {vtGewerblich}},

        // The file's form.
        {"a repeated section: the first one counts",
         "[FrmMain]\nCbxVerkaeufertyp=1\n[FrmInfo]\nCbxUStSatzVerkaufArtikel=7\n"
         "[FrmMain]\nCbxShopType=4\nEdtWachstum=50\nCbxVerkaeufertyp=0\n",
         {vtGewerblich, stNone, 0, 0, 0, {16, 0, 0, 16, 7, 16}}},
        {"a repeated key: the first one counts", "[FrmMain]\nCbxVerkaeufertyp=1\nCbxVerkaeufertyp=0\n", {vtGewerblich}},
        {"names without regard to case, values in quotes",
         "[frmmain]\ncbxverkaeufertyp = \"1\"\nCBXSHOPTYPE='4'\nedtwachstum=\" 12,5 \"\n",
         {vtGewerblich, stPlatin, 12.5, 5, 10}},
        {"lone CR line ends",
         "[FrmMain]\rCbxVerkaeufertyp=1\rCbxShopType=4\rEdtWachstum=12,5\r[FrmInfo]\r"
         "CbxUStSatzEinkaufVersandEbay=19\rCbxUStSatzEinkaufVersandDHL=7\rCbxUStSatzEinkaufVersandHermes=19\r"
         "CbxUStSatzVerkaufArtikel=19\rCbxUStSatzVerkaufVersand=19",
         Platin},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF; Ge\xC3\xA4ndert\r\n" + StoredPlatin, Platin},
        {"UTF-16 little endian", utf16WithMark("; Ge\xC3\xA4ndert\r\n" + StoredPlatin, false), Platin},
        {"UTF-16 big endian", utf16WithMark("; Ge\xC3\xA4ndert\r\n" + StoredPlatin, true), Platin},
        {"windows-1252", "; Ge\xE4ndert f\xFCr den Shop \x80\r\n" + StoredPlatin, Platin},
        {"keys in another section do not count",
         "[Preisrechner]\nCbxVerkaeufertyp=1\n[FrmInfo]\nCbxShopType=4\nEdtWachstum=50\n",
         {}},
    };
    // Each case parses its bytes into a document and derives the profile from it. The trace names
    // the case in any failure.
    for (const ProfileCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectProfile(SellerProfileFromSettings(TIniDocument::FromBytes(c.bytes)), c.expected);
    }
}

TEST(InfoSettings, MissingOrUnreadableValuesKeepWhatHasNoDefault)
{
    // Every field here differs from its default, so each case shows which fields fall back to a
    // default and which keep the value passed in as current.
    TInfoSettings current;
    current.AutoCheckUpdates = false;
    current.TouchModeIndex = 1;
    current.VerkaeufertypIndex = 1;
    current.ShopTypeIndex = 3;
    current.Wachstum = 20;
    current.UStSaetze = {"1", "2", "3", "4", "5", "6"};

    struct Case
    {
        const char *name;
        std::string bytes;
        TInfoSettings expected;
    };
    TInfoSettings defaults = current; // type, level and growth have a default, the others stay
    defaults.VerkaeufertypIndex = 0;
    defaults.ShopTypeIndex = 0;
    defaults.Wachstum = 0;
    // Expected result of the case "every value". ChkAutoCheckUpdates=2 reads as on. RadTouchMode=7
    // and CbxVerkaeufertyp=2 lie outside their lists and read as -1. "42,5" gives 42.5. Of '"16"'
    // only the outer single quotes are removed.
    TInfoSettings read = current;
    read.AutoCheckUpdates = true;
    read.TouchModeIndex = -1;
    read.VerkaeufertypIndex = -1;
    read.ShopTypeIndex = 4;
    read.Wachstum = 42.5;
    read.UStSaetze = {"19", "", "7 %", "1 2", "\"16\"", "\xE2\x82\xAC"}; // a control character reads as a blank
    // The first two cases expect the same defaults: an unreadable value counts as a missing one.
    const std::vector<Case> cases = {
        {"an empty file", "", defaults},
        {"values that are no numbers",
         "[FrmInfo]\nChkAutoCheckUpdates=ja\nRadTouchMode=x\n[FrmMain]\nCbxVerkaeufertyp=a\nCbxShopType=\n"
         "EdtWachstum=b\n",
         defaults},
        {"every value",
         "[FrmInfo]\nChkAutoCheckUpdates=2\nRadTouchMode=7\nCbxUStSatzEinkaufVersandEbay=19\n"
         "CbxUStSatzEinkaufVersandDP=\nCbxUStSatzEinkaufVersandDHL=7 %\nCbxUStSatzEinkaufVersandHermes=1\x01\x32\n"
         "CbxUStSatzVerkaufArtikel='\"16\"'\nCbxUStSatzVerkaufVersand=\xE2\x82\xAC\n"
         "[FrmMain]\nCbxVerkaeufertyp=2\nCbxShopType=4\nEdtWachstum=42,5\n",
         read},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The current settings are passed as the fallback, so whatever the file lacks keeps that
        // value.
        const TInfoSettings settings = ReadInfoSettings(TIniDocument::FromBytes(c.bytes), current);
        // The fields are compared one at a time, so a failure names the field.
        EXPECT_EQ(settings.AutoCheckUpdates, c.expected.AutoCheckUpdates);
        EXPECT_EQ(settings.TouchModeIndex, c.expected.TouchModeIndex);
        EXPECT_EQ(settings.VerkaeufertypIndex, c.expected.VerkaeufertypIndex);
        EXPECT_EQ(settings.ShopTypeIndex, c.expected.ShopTypeIndex);
        EXPECT_EQ(settings.Wachstum, c.expected.Wachstum);
        EXPECT_EQ(settings.UStSaetze, c.expected.UStSaetze);
    }
}

TEST(InfoSettings, WrittenValuesReadBackTheSame)
{
    // Every selection is -1 and the check box is off. "No selection" must survive writing and
    // reading and not turn into the first item.
    TInfoSettings none;
    none.AutoCheckUpdates = false;
    none.TouchModeIndex = -1;
    none.VerkaeufertypIndex = -1;
    none.ShopTypeIndex = -1;
    // The growth goes through WachstumFrom first, so it already has the 13 kept decimals and reads
    // back as the same double. The VAT texts include a non-number, an empty text and non-ASCII
    // UTF-8.
    TInfoSettings sharp;
    sharp.VerkaeufertypIndex = 1;
    sharp.ShopTypeIndex = 4;
    sharp.Wachstum = WachstumFrom(33.333333333333333);
    sharp.UStSaetze = {"19,5",
                       "19.5",
                       "abc",
                       "",
                       "Gr\xC3\xB6\xC3\x9F"
                       "e \xE2\x82\xAC",
                       "7"};
    // 1e-13 is the smallest positive growth that 13 decimals hold. Because text with an exponent
    // reads as 0, the writer must print it in plain decimals for it to come back.
    TInfoSettings tiny;
    tiny.Wachstum = WachstumFrom(0.0000000000001);

    // Four settings times two decimal separators times four starting documents: empty, the stored
    // commercial file with CR LF, a bare UTF-16 little-endian mark, and a windows-1252 comment
    // line.
    for (const TInfoSettings &settings : {TInfoSettings{}, none, sharp, tiny}) {
        for (const std::string_view separator : {",", "."}) {
            SCOPED_TRACE(std::string(separator) + " " + std::to_string(settings.Wachstum));
            for (const std::string &start : {""s, StoredPlatin, "\xFF\xFE"s, "; \xE4\r\n"s}) {
                // The settings are written into the parsed document, turned back into bytes and
                // parsed anew, so the check covers the file's bytes and not only the document in
                // memory.
                TIniDocument document = TIniDocument::FromBytes(start);
                WriteInfoSettings(document, settings, separator);
                const TIniDocument written = TIniDocument::FromBytes(document.Bytes());
                // Reading with default settings as the fallback means every field must come from
                // the file.
                EXPECT_EQ(ReadInfoSettings(written, TInfoSettings{}), settings);
                const std::optional<std::string> growth = written.Value("FrmMain", "EdtWachstum");
                ASSERT_TRUE(growth);
                // With the comma as separator the growth text may hold no point; with the point it
                // may hold no comma.
                EXPECT_EQ(growth->find(separator == "," ? '.' : ','), std::string::npos) << *growth;
            }
        }
    }

    // The growth as the window writes it, and not a value more.
    TIniDocument document;
    // Outside the loop, an empty document gets a growth of 9.996, which must be written with
    // exactly its three decimals.
    sharp.Wachstum = 9.996;
    WriteInfoSettings(document, sharp, ",");
    EXPECT_EQ(document.Value("FrmMain", "EdtWachstum"), "9,996");
    EXPECT_EQ(document.Value("FrmMain", "CbxShopType"), "4");
    // sharp keeps the default AutoCheckUpdates, which is written as "1".
    EXPECT_EQ(document.Value("FrmInfo", "ChkAutoCheckUpdates"), "1");
    EXPECT_EQ(document.Value("FrmInfo", "CbxUStSatzVerkaufArtikel"), "Gr\xC3\xB6\xC3\x9F"
                                                                     "e \xE2\x82\xAC");
}

TEST(InfoSettings, ValuesAsTheDialogsControlsKeepThem)
{
    // WachstumFrom clamps to 0..100 and rounds to 13 decimals. 0.00000000000006 is 0.6 of the last
    // kept decimal, so it rounds up to 1e-13. 0.00000000000004 rounds down to 0, and so does its
    // negative. 99.99999999999996 rounds to 100, and anything larger stays at 100.
    const std::pair<double, double> growth[] = {
        {9.996, 9.996},
        {-0.00000000000004, 0},
        {0.00000000000004, 0},
        {0.00000000000006, 0.0000000000001},
        {0.00006103515625, 0.0000610351563}, // exactly a tie: away from zero
        {99.99999999999996, 100},
        {100.00000000000001, 100},
        {1e300, 100},
        {-1e300, 0},
    };
    for (const auto &[value, kept] : growth)
        EXPECT_EQ(WachstumFrom(value), kept) << value;

    // ComboIndexFrom keeps an index inside the list and turns any other into -1, the combo box's
    // "no selection". For the level list, 4 is kept and 5 and -7 are not. TouchModeIndexFrom turns
    // 2 into -1 the same way.
    EXPECT_EQ(ComboIndexFrom(4, TInfoSettings::ShopTypeCount), 4);
    EXPECT_EQ(ComboIndexFrom(5, TInfoSettings::ShopTypeCount), -1);
    EXPECT_EQ(ComboIndexFrom(-7, TInfoSettings::ShopTypeCount), -1);
    EXPECT_EQ(TouchModeIndexFrom(2), -1);

    // The line edit's maximum length counts UTF-16 units: a character beyond the first plane counts twice.
    EXPECT_EQ(UStSatzTextFrom(std::string(40000, 'x')).size(), 32767u);
    // U+1D11E takes four UTF-8 bytes and two UTF-16 units, so 16384 of them make 32768 units, one
    // too many. The last whole character is dropped, leaving 16383 (32766 units). With "a" first
    // the total is 1 + 32766 = 32767 units, which is still room for exactly 16383.
    std::string clefs;
    for (int i = 0; i < 16384; ++i)
        clefs += "\xF0\x9D\x84\x9E"; // U+1D11E
    EXPECT_EQ(UStSatzTextFrom(clefs).size(), 16383u * 4);
    EXPECT_EQ(UStSatzTextFrom("a" + clefs).size(), 1 + 16383u * 4);
}

TEST(InfoSettings, ItemTextsOfTheChosenItems)
{
    TInfoSettings settings;
    settings.VerkaeufertypIndex = 1;
    settings.ShopTypeIndex = 0;
    // Index 1 and index 0 name the items "Gewerblich" and "Kein Shop". An index of -1 names
    // nothing.
    EXPECT_EQ(InfoVerkaeufertypName(settings), "Gewerblich");
    EXPECT_EQ(InfoShopTypeName(settings), "Kein Shop");
    settings.VerkaeufertypIndex = -1;
    settings.ShopTypeIndex = -1;
    EXPECT_EQ(InfoVerkaeufertypName(settings), "");
    EXPECT_EQ(InfoShopTypeName(settings), "");
    EXPECT_EQ(InfoSellerProfile(settings).Verkaeufertyp, vtPrivat) << "no selection computes as the first item";
}

// --- where the main settings file is ---

#ifndef _WIN32
// Sets environment variables for one test and restores them afterwards.
class EnvironmentGuard
{
public:
    // Saves the variable's current value, or the fact that it was unset, before changing it, so
    // the destructor can put it back. A nullopt value unsets the variable.
    void set(const char *name, const std::optional<std::string> &value)
    {
        if (const char *old = std::getenv(name))
            m_saved.emplace_back(name, std::string(old));
        else
            m_saved.emplace_back(name, std::nullopt);
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Restores in reverse order, so a variable set twice ends at the value it had before the first
    // set.
    ~EnvironmentGuard()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first, it->second->c_str(), 1);
            else
                unsetenv(it->first);
        }
    }

private:
    // Names are kept as pointers, not copies, so every name passed to set must outlive the guard.
    // The tests pass string literals.
    std::vector<std::pair<const char *, std::optional<std::string>>> m_saved;
};

TEST(SettingsLocation, RoamingFolderFollowsTheXdgRules)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // An absolute XDG_CONFIG_HOME is used after normalising doubled separators, "." and "..". A
    // relative or empty one is ignored in favour of HOME plus ".config", and without HOME the
    // result is empty. A home of "/" gives "/.config" with no doubled separator.
    const Case cases[] = {
        {"absolute XDG_CONFIG_HOME", "/srv/konfig", "/home/anna", "/srv/konfig"},
        {"trailing and doubled separators, dots", "/srv//konfig/./alt/../", "/home/anna", "/srv/konfig"},
        {"relative XDG_CONFIG_HOME is ignored", "konfig", "/home/anna", "/home/anna/.config"},
        {"./ is relative too", "./konfig", "/home/anna/", "/home/anna/.config"},
        {"empty XDG_CONFIG_HOME", "", "/home/anna", "/home/anna/.config"},
        {"no XDG_CONFIG_HOME", std::nullopt, "/home/anna", "/home/anna/.config"},
        {"no home either: no folder", std::nullopt, std::nullopt, ""},
        {"a root home", "rel", "/", "/.config"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh guard per case restores both variables before the next case and after the test.
        EnvironmentGuard environment;
        environment.set("XDG_CONFIG_HOME", c.xdgConfigHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(RoamingSettingsFolder(), c.expected);
        // An empty roaming folder puts the main file beside the program. Otherwise the file lies
        // in the program's own subfolder of the roaming folder.
        EXPECT_EQ(LocateMainIniPath("/opt/marvento"),
                  c.expected.empty() ? "/opt/marvento/Marvento.ini" : c.expected + "/Marvento/Marvento.ini");
    }
}

class RedirectionTest : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary root holding a program folder. TearDown removes the whole
    // root.
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so after the call
        // the buffer holds the created name. A null result ends SetUp through the ASSERT.
        std::string pattern = (std::filesystem::temp_directory_path() / "marvento-lage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        std::filesystem::create_directory(program());
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::string program() const { return m_root + "/Programm"; }
    void writeRedirection(const std::string &bytes) const
    {
        // Binary mode writes the bytes unchanged, so CR LF line ends, byte order marks and
        // windows-1252 bytes reach the file as given. The ASSERT returns early if the file cannot
        // be opened.
        std::FILE *file = std::fopen((program() + "/Pfad.ini").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::string m_root;
};

TEST_F(RedirectionTest, PfadIniMovesTheMainFileAsInTheWindow)
{
    // The path a redirection replaces. It is only text, and no such file is created.
    const std::string defaultPath = "/home/anna/.config/Marvento/Marvento.ini";
    const std::string p = program() + "/";
    struct Case
    {
        const char *name;
        std::optional<std::string> redirection;
        std::string expected;
    };
    // A leading asterisk stands for the program folder, and once one leads, every asterisk is
    // replaced. Backslashes become slashes and a trailing one is dropped. An empty value means the
    // root folder, and a relative one stays relative. Values in windows-1252 and UTF-16 come back
    // as UTF-8.
    const std::vector<Case> cases = {
        {"no Pfad.ini", std::nullopt, defaultPath},
        {"key missing", "[Pfad]\nAnders=1\n", defaultPath},
        {"lone asterisk", "[Pfad]\nIni=*\n", p + "Marvento.ini"},
        {"asterisk, backslash, Daten", "[Pfad]\r\nIni=*\\Daten\r\n", p + "Daten/Marvento.ini"},
        {"asterisk, slash, Daten", "[Pfad]\nIni=*/Daten\n", p + "Daten/Marvento.ini"},
        {"backslashes inside and at the end", "[Pfad]\r\nIni=*\\Daten\\Neu\\\r\n", p + "Daten/Neu/Marvento.ini"},
        {"absolute folder", "[Pfad]\nIni=/srv/Daten\n", "/srv/Daten/Marvento.ini"},
        {"empty value: the root folder", "[Pfad]\nIni=\n", "/Marvento.ini"},
        {"relative folder stays relative", "[Pfad]\nIni=Daten\n", "Daten/Marvento.ini"},
        {"asterisk not at the beginning is kept", "[Pfad]\nIni=/srv/*\n", "/srv/*/Marvento.ini"},
        {"every asterisk is replaced once one leads", "[Pfad]\nIni=*a*b\n", p + "a" + p + "b/Marvento.ini"},
        {"names without regard to case, value in quotes", "[pfad]\nINI = \"*\\Daten\"\n", p + "Daten/Marvento.ini"},
        {"umlauts in windows-1252",
         "[Pfad]\r\nIni=*\\Gr\xF6\xDF"
         "e\r\n",
         p + "Gr\xC3\xB6\xC3\x9F"
             "e/Marvento.ini"},
        {"UTF-16", utf16WithMark("[Pfad]\r\nIni=*\\\xC3\x84ra\r\n", false), p + "\xC3\x84ra/Marvento.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case so the previous case's file cannot redirect the next.
        std::filesystem::remove(program() + "/Pfad.ini");
        if (c.redirection)
            writeRedirection(*c.redirection);
        EXPECT_EQ(RedirectIniPath(defaultPath, program()), c.expected);
        // The roaming folder is passed in, so the result depends only on Pfad.ini and not on the
        // environment.
        EXPECT_EQ(LocateMainIniPath(program(), "/home/anna/.config"), c.expected);
    }

    // A folder named Pfad.ini redirects nothing; without a settings folder the file is beside the program.
    std::filesystem::remove(program() + "/Pfad.ini");
    // Only a regular file redirects; a folder of that name is passed over.
    std::filesystem::create_directory(program() + "/Pfad.ini");
    EXPECT_EQ(RedirectIniPath(defaultPath, program()), defaultPath);
    EXPECT_EQ(LocateMainIniPath(program(), ""), p + "Marvento.ini");
    // A trailing separator on the program folder does not double the slash.
    EXPECT_EQ(LocateMainIniPath(program() + "/", ""), p + "Marvento.ini");
}
#endif

TEST(SettingsLocation, ExecutableFolderIsThisTestsFolder)
{
    // ExecutableFolder must name an existing folder, without a trailing slash, that holds this
    // test binary with or without the Windows suffix.
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "settings_rules_tests") ||
                std::filesystem::exists(std::filesystem::path(folder) / "settings_rules_tests.exe"));
}

} // namespace
