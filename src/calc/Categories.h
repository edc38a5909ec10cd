#pragma once

#include <span>
#include <string_view>
#include <vector>

// The object attached to each entry of the category list: the entry's fee class code.
class TKategorieInfo
{
public:
    explicit TKategorieInfo(int AKategorieTyp) : FKategorieTyp(AKategorieTyp) {}
    int KategorieTyp() const { return FKategorieTyp; }
    void setKategorieTyp(int value) { FKategorieTyp = value; }

private:
    int FKategorieTyp;
};

struct TCategoryEntry
{
    std::string_view Name; // UTF-8, shown letter for letter
    int KategorieTyp;
};

inline constexpr std::string_view CategoryMiscName = "Sonstige Kategorien";

// The 66 entries in the order in which the list is filled.
std::span<const TCategoryEntry> CategoryEntries();

// The entries in the order the list shows them. Settings files store the index into this order, so it is
// fixed by the program (GermanCollationLess) and never by the user's locale.
const std::vector<TCategoryEntry> &SortedCategoryEntries();

// Index of a name in SortedCategoryEntries(), or -1.
int SortedCategoryIndex(std::string_view name);

// Locale-independent German collation of UTF-8 names: case and umlauts are ignored first (ä as a, ß as ss),
// blanks and punctuation sort before digits and letters, then umlauts after their base letters, then case.
bool GermanCollationLess(std::string_view a, std::string_view b);
