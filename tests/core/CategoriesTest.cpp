/*
 * Pins the category list: its entries in fill order with their codes, the German alphabetical
 * order in which it is shown, the lookup from a name to its sorted index, and GermanCollationLess,
 * which decides that order. expectedFillOrder and expectedSortedOrder are literal copies of both
 * orders, so any renamed, added or moved entry fails here. CodeOf finds a name's code in the fill
 * order and is used to check that sorting keeps each name with its code. The collation tests check
 * single rules pair by pair in both directions, then irreflexivity, totality and transitivity over
 * all names plus extra strings.
 */
#include "calc/Categories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The list in the order in which it is filled, names letter for letter.
const std::vector<TCategoryEntry> expectedFillOrder = {
    {"Sonstige Kategorien", 0},
    {"Auto & Motorrad: Fahrzeuge", 10},
    {"Sport/.../Wassermotorräder", 2},
    {"Sport/.../Motorboote", 2},
    {"Sport/.../Segelboote", 2},
    {"Sport/.../Sonstige Boote", 2},
    {"Sport/.../Flugzeuge", 2},
    {"Computer, Tablets & Netzwerk", 4},
    {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Drucker", 4},
    {"PC- & Videospiele/Ersatzteile & Werkzeuge", 4},
    {"Foto & Camcorder", 4},
    {"Foto & Camcorder/Kamera- & Fotozubehör/Speicherkarten", 4},
    {"Foto & Camcorder/Objektive & Filter/Objektive", 4},
    {"Handy & Kommunikation", 4},
    {"Handy & Kommunikation/Handy-Zubehör/Speicherkarten", 4},
    {"Haushaltsgeräte", 4},
    {"PC- & Videospiele/Konsolen", 4},
    {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Scanner", 4},
    {"PC- & Videospiele/Zubehör/Speicherkarten", 4},
    {"TV, Video & Audio", 4},
    {"Beauty & Gesundheit/Elektrische Geräte Enthaarung", 4},
    {"Beauty & Gesundheit/Elektrische Mund- & Zahnpflege", 4},
    {"Beauty & Gesundheit/Elektrische Haarstyling Geräte", 4},
    {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör", 25},
    {"TV, Video & Audio/Tragbare Geräte & Kopfhörer/Ersatzteile & Werkzeuge", 25},
    {"Handy & Kommunikation/Handy-Zubehör", 25},
    {"TV, Video & Audio/Haushaltsbatterien & Strom", 25},
    {"Computer, Tablets & Netzwerk/Kabel & Steckverbinder", 25},
    {"Foto & Camcorder/Kamera, Drohnen & Fotozubehör", 25},
    {"Computer, Tablets & Netzwerk/Notebook- & Desktop-Zubehör", 25},
    {"Foto & Camcorder/Objektive & Filter", 25},
    {"Foto & Camcorder/Stative & Zubehör", 25},
    {"Computer, Tablets & Netzwerk/Tablet & eBook Zubehör", 25},
    {"Computer, Tablets & Netzwerk/Tastaturen, Mäuse & Pointing", 25},
    {"TV, Video & Audio/TV- & Heim-Audio-Zubehör", 25},
    {"PC- & Videospiele/Zubehör", 25},
    {"TV, Video & Audio/Tragbare Geräte & Kopfhörer/Zubehör für tragbare Audiogeräte", 25},
    {"Auto & Motorrad: Teile", 8},
    {"Auto & Motorrad: Teile/Autoelektronik, GPS & Sicherheitstechnik/Autoentertainment", 19},
    {"Auto & Motorrad: Teile/Autoelektronik, GPS & Sicherheitstechnik/Dashcams, Alarmanlagen & "
     "Sicherheitstechnik/Dashcams",
     19},
    {"Auto & Motorrad: Teile/Elektronikzubehör", 19},
    {"Auto & Motorrad: Teile/Einparkhilfen", 19},
    {"Auto & Motorrad: Teile/GPS & Navigationsgeräte", 19},
    {"Auto & Motorrad: Teile/Autoreifen & Felgen/Felgen", 9},
    {"Auto & Motorrad: Teile/Autoreifen & Felgen/Kompletträder", 9},
    {"Auto & Motorrad: Teile/Autoreifen & Felgen/Reifen", 9},
    {"Auto & Motorrad: Teile/Kleidung, Helme, Schutz", 20},
    {"Auto & Motorrad: Teile/Auto-Anbau- & -Zubehörteile/Reisen & Touring", 20},
    {"Auto & Motorrad: Teile/Öl, Pflege- & Schmiermittel/Motoröl", 20},
    {"Business & Industrie", 16},
    {"Garten & Terasse", 15},
    {"Heimwerker", 15},
    {"Kleidung & Accessoires", 5},
    {"Kleidung & Accessoires/../Sneaker", 34},
    {"Uhren & Schmuck", 13},
    {"Uhren & Schmuck/Armband- & Taschenuhren", 21},
    {"Uhren & Schmuck/Sammleruhren", 21},
    {"Uhren & Schmuck/Weitere Uhren", 21},
    {"Uhren & Schmuck/Uhren, -teile & -zubehör/Zubehör", 21},
    {"Filme & DVDs", 6},
    {"Musik", 6},
    {"Tickets", 6},
    {"PC- & Videospiele", 6},
    {"Musikinstrumente", 32},
    {"Münzen", 33},
    {"Handy & Kommunikation/Mobilfunkverträge", 3},
};

// The order the list shows. Settings files store an index into it, so a change here breaks stored files.
const std::vector<std::string_view> expectedSortedOrder = {
    "Auto & Motorrad: Fahrzeuge",
    "Auto & Motorrad: Teile",
    "Auto & Motorrad: Teile/Auto-Anbau- & -Zubehörteile/Reisen & Touring",
    "Auto & Motorrad: Teile/Autoelektronik, GPS & Sicherheitstechnik/Autoentertainment",
    "Auto & Motorrad: Teile/Autoelektronik, GPS & Sicherheitstechnik/Dashcams, Alarmanlagen & "
    "Sicherheitstechnik/Dashcams",
    "Auto & Motorrad: Teile/Autoreifen & Felgen/Felgen",
    "Auto & Motorrad: Teile/Autoreifen & Felgen/Kompletträder",
    "Auto & Motorrad: Teile/Autoreifen & Felgen/Reifen",
    "Auto & Motorrad: Teile/Einparkhilfen",
    "Auto & Motorrad: Teile/Elektronikzubehör",
    "Auto & Motorrad: Teile/GPS & Navigationsgeräte",
    "Auto & Motorrad: Teile/Kleidung, Helme, Schutz",
    "Auto & Motorrad: Teile/Öl, Pflege- & Schmiermittel/Motoröl",
    "Beauty & Gesundheit/Elektrische Geräte Enthaarung",
    "Beauty & Gesundheit/Elektrische Haarstyling Geräte",
    "Beauty & Gesundheit/Elektrische Mund- & Zahnpflege",
    "Business & Industrie",
    "Computer, Tablets & Netzwerk",
    "Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör",
    "Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Drucker",
    "Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Scanner",
    "Computer, Tablets & Netzwerk/Kabel & Steckverbinder",
    "Computer, Tablets & Netzwerk/Notebook- & Desktop-Zubehör",
    "Computer, Tablets & Netzwerk/Tablet & eBook Zubehör",
    "Computer, Tablets & Netzwerk/Tastaturen, Mäuse & Pointing",
    "Filme & DVDs",
    "Foto & Camcorder",
    "Foto & Camcorder/Kamera- & Fotozubehör/Speicherkarten",
    "Foto & Camcorder/Kamera, Drohnen & Fotozubehör",
    "Foto & Camcorder/Objektive & Filter",
    "Foto & Camcorder/Objektive & Filter/Objektive",
    "Foto & Camcorder/Stative & Zubehör",
    "Garten & Terasse",
    "Handy & Kommunikation",
    "Handy & Kommunikation/Handy-Zubehör",
    "Handy & Kommunikation/Handy-Zubehör/Speicherkarten",
    "Handy & Kommunikation/Mobilfunkverträge",
    "Haushaltsgeräte",
    "Heimwerker",
    "Kleidung & Accessoires",
    "Kleidung & Accessoires/../Sneaker",
    "Münzen",
    "Musik",
    "Musikinstrumente",
    "PC- & Videospiele",
    "PC- & Videospiele/Ersatzteile & Werkzeuge",
    "PC- & Videospiele/Konsolen",
    "PC- & Videospiele/Zubehör",
    "PC- & Videospiele/Zubehör/Speicherkarten",
    "Sonstige Kategorien",
    "Sport/.../Flugzeuge",
    "Sport/.../Motorboote",
    "Sport/.../Segelboote",
    "Sport/.../Sonstige Boote",
    "Sport/.../Wassermotorräder",
    "Tickets",
    "TV, Video & Audio",
    "TV, Video & Audio/Haushaltsbatterien & Strom",
    "TV, Video & Audio/Tragbare Geräte & Kopfhörer/Ersatzteile & Werkzeuge",
    "TV, Video & Audio/Tragbare Geräte & Kopfhörer/Zubehör für tragbare Audiogeräte",
    "TV, Video & Audio/TV- & Heim-Audio-Zubehör",
    "Uhren & Schmuck",
    "Uhren & Schmuck/Armband- & Taschenuhren",
    "Uhren & Schmuck/Sammleruhren",
    "Uhren & Schmuck/Uhren, -teile & -zubehör/Zubehör",
    "Uhren & Schmuck/Weitere Uhren",
};

// Linear search over the fill order for an exactly equal name. An unknown name records a nonfatal
// failure and yields −1, which no entry uses, so the caller's comparison fails as well.
int CodeOf(std::string_view name)
{
    for (const TCategoryEntry &entry : CategoryEntries()) {
        if (entry.Name == name) {
            return entry.KategorieTyp;
        }
    }
    ADD_FAILURE() << "no category named " << name;
    return -1;
}

} // namespace

TEST(CategoryList, HoldsTheEntriesLetterForLetterInFillOrder)
{
    // The size is asserted first so the indexed loop never reads past either vector.
    const auto entries = CategoryEntries();
    ASSERT_EQ(entries.size(), expectedFillOrder.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Adds the 1-based entry number to every failure inside the loop, the same numbering the
        // code map test uses.
        SCOPED_TRACE("entry No. " + std::to_string(i + 1));
        EXPECT_EQ(entries[i].Name, expectedFillOrder[i].Name);
        EXPECT_EQ(entries[i].KategorieTyp, expectedFillOrder[i].KategorieTyp);
    }
    // The first entry filled must be the one named CategoryMiscName.
    EXPECT_EQ(entries.front().Name, CategoryMiscName);
}

TEST(CategoryList, EachCodeBelongsToTheEntriesItStandsFor)
{
    // Code -> the numbers (1-based, fill order) of its entries.
    const std::map<int, std::vector<int>> expected = {
        {0, {1}},
        {2, {3, 4, 5, 6, 7}},
        {3, {66}},
        {4, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
        {5, {53}},
        {6, {60, 61, 62, 63}},
        {8, {38}},
        {9, {44, 45, 46}},
        {10, {2}},
        {13, {55}},
        {15, {51, 52}},
        {16, {50}},
        {19, {39, 40, 41, 42, 43}},
        {20, {47, 48, 49}},
        {21, {56, 57, 58, 59}},
        {25, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}},
        {32, {64}},
        {33, {65}},
        {34, {54}},
    };
    // Every entry's 1-based number is grouped under its code and the whole maps are compared, so
    // codes absent from expected, such as 1 or 7, must have no entries, and each listed code must
    // have exactly these.
    std::map<int, std::vector<int>> actual;
    const auto entries = CategoryEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        actual[entries[i].KategorieTyp].push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(actual, expected);
}

TEST(CategoryList, EdgeCaseEntriesCarryTheirCodes)
{
    struct Case
    {
        std::string_view Name;
        int Code;
    };
    // Cases where a child's code differs from its parent's, such as Handy 4, Handy-Zubehör 25,
    // Speicherkarten 4 again, plus the misc entry with code 0.
    const std::vector<Case> cases = {
        {"Auto & Motorrad: Fahrzeuge", 10},
        {"Sport/.../Segelboote", 2},
        {"Kleidung & Accessoires", 5},
        {"Kleidung & Accessoires/../Sneaker", 34},
        {"Handy & Kommunikation", 4},
        {"Handy & Kommunikation/Handy-Zubehör", 25},
        {"Handy & Kommunikation/Handy-Zubehör/Speicherkarten", 4},
        {"Handy & Kommunikation/Mobilfunkverträge", 3},
        {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör", 25},
        {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Drucker", 4},
        {"Computer, Tablets & Netzwerk/Drucker, Scanner & Zubehör/Scanner", 4},
        {"Sonstige Kategorien", 0},
        {"Business & Industrie", 16},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CodeOf(c.Name), c.Code) << c.Name;
    }
}

TEST(CategoryList, ShowsTheEntriesInGermanAlphabeticalOrder)
{
    const auto &sorted = SortedCategoryEntries();
    // Checked first so indexing both vectors stays in range.
    ASSERT_EQ(sorted.size(), expectedSortedOrder.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(sorted[i].Name, expectedSortedOrder[i]) << "at index " << i;
        // the code travels with its name
        EXPECT_EQ(sorted[i].KategorieTyp, CodeOf(sorted[i].Name));
    }
}

TEST(CategoryList, SortedIndexFindsEveryNameAndNothingElse)
{
    // Each name must map to its position in expectedSortedOrder, the index that settings files
    // store.
    for (std::size_t i = 0; i < expectedSortedOrder.size(); ++i) {
        EXPECT_EQ(SortedCategoryIndex(expectedSortedOrder[i]), static_cast<int>(i)) << expectedSortedOrder[i];
    }
    // The misc category sits at 0-based index 49.
    EXPECT_EQ(SortedCategoryIndex("Sonstige Kategorien"), 49);
    // Lookup is exact: the empty name, other case, and a trailing blank all give −1.
    EXPECT_EQ(SortedCategoryIndex(""), -1);
    EXPECT_EQ(SortedCategoryIndex("sonstige kategorien"), -1);
    EXPECT_EQ(SortedCategoryIndex("Sonstige Kategorien "), -1);
}

TEST(GermanCollation, OrdersByTheFirstLevelBeforeUmlautsCaseAndBytes)
{
    struct Case
    {
        std::string_view Lower;
        std::string_view Higher;
        const char *Rule;
    };
    // The rules form levels: letters first, with umlauts as their base letter, ß as ss, case
    // ignored, and punctuation and blanks before digits and digits before letters; ties are broken
    // by umlaut, then by case, then by bytes.
    const std::vector<Case> cases = {
        {"apfel", "Birne", "case is ignored at the first level"},
        {"Äpfel", "Birne", "an umlaut sorts as its base letter"},
        {"Münzen", "Musik", "ü counts as u: mun before mus"},
        {"Käse", "Kasten", "ä counts as a: kase before kasten"},
        {"Möbel", "Mode", "ö counts as o: mob before mod"},
        {"Tür", "Turm", "ü counts as u: a prefix first"},
        {"Musik", "Musikinstrumente", "a prefix comes before its longer names"},
        {"Öl", "Pflege", "Ö counts as O"},
        {"Maß", "Masse", "ß counts as ss"},
        {"Strassen", "Straßenbahn", "ß counts as ss inside a word"},
        {"Handy & Kommunikation", "Handy & Kommunikation/Handy-Zubehör", "a path after its parent"},
        {"Handy & Kommunikation/Handy-Zubehör", "Handy & Kommunikation/Handy-Zubehör/Speicherkarten",
         "a path after its parent"},
        {"A B", "A0", "a blank before a digit"},
        {"A B", "AB", "a blank before a letter"},
        {"A-B", "AB", "a hyphen before a letter"},
        {"A/B", "AB", "a slash before a letter"},
        {"A&B", "AB", "an ampersand before a letter"},
        {"A.B", "A0", "a full stop before a digit"},
        {"A:B", "AB", "a colon before a letter"},
        {"A,B", "AB", "a comma before a letter"},
        {"A9", "AA", "digits before letters"},
        {"A B", "A-B", "the blank first among the punctuation"},
        {"Kamera- & Foto", "Kamera, Drohnen", "hyphen before comma"},
        {"Auto-Anbau", "Autoelektronik", "hyphen before a letter inside a word"},
        {"Tragbare", "TV-", "case is ignored: tr before tv"},
        {"Muller", "Müller", "same letters: the umlaut after its base"},
        {"Müller", "Mullers", "the first level outranks the umlaut"},
        {"Strasse", "Straße", "same letters: ss before ß"},
        {"Muller", "müller", "the umlaut outranks the case"},
        {"musik", "Musik", "same letters: lower case first"},
        {"Musik", "musikinstrumente", "the first level outranks the case"},
        {"a b", "a\u00a0b", "a no-break space sorts as a blank; bytes decide the tie"},
        {"a\x01"
         "b",
         "a b", "a control character sorts as a blank; bytes decide the tie"},
        {"zz", "\xff", "a byte that is no UTF-8 comes last"},
        {"z", "\u00e9", "other letters follow the alphabet"},
        {"", "a", "the empty name first"},
    };
    for (const Case &c : cases) {
        // Checking both directions shows the pair is strictly ordered; for a tie both calls would
        // return false.
        EXPECT_TRUE(GermanCollationLess(c.Lower, c.Higher)) << c.Rule << ": " << c.Lower << " < " << c.Higher;
        EXPECT_FALSE(GermanCollationLess(c.Higher, c.Lower)) << c.Rule << ": " << c.Higher << " < " << c.Lower;
    }
}

TEST(GermanCollation, IsAStrictTotalOrderOnTheNames)
{
    // All category names, to which the extras below are added.
    std::vector<std::string> names;
    for (const TCategoryEntry &entry : CategoryEntries()) {
        names.emplace_back(entry.Name);
    }
    // The extras differ from each other only by case, umlaut, ß, blank, hyphen or digit, plus an
    // empty name, a blank, and two byte strings that are not valid UTF-8, so every tie-breaking
    // level is exercised.
    for (const char *extra : {"Musik", "musik", "MUSIK", "Müsik", "Mußik", "Mussik", "Mu-sik", "Mu sik", "Mu9sik", "",
                              " ", "ä", "a", "A", "Ä", "\xc3", "\xe2\x82"}) {
        names.emplace_back(extra);
    }
    const std::size_t count = names.size();
    // Every comparison is computed once, so the cubic transitivity loop only reads this table.
    std::vector<std::vector<bool>> less(count, std::vector<bool>(count));
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            less[i][j] = GermanCollationLess(names[i], names[j]);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // No name may be less than itself.
        EXPECT_FALSE(less[i][i]) << names[i];
        for (std::size_t j = 0; j < count; ++j) {
            // Identical strings are skipped because "Musik" is both a category and an extra, and
            // for equal names neither is less.
            if (names[i] != names[j]) {
                // total: exactly one of the two holds for different names
                EXPECT_NE(less[i][j], less[j][i]) << names[i] << " / " << names[j];
            }
            for (std::size_t k = 0; k < count; ++k) {
                // Transitivity: whenever i < j and j < k, i < k must hold too.
                if (less[i][j] && less[j][k]) {
                    EXPECT_TRUE(less[i][k]) << names[i] << " < " << names[j] << " < " << names[k];
                }
            }
        }
    }
}
