/*
 * Holds the fixed table of category names with their fee class codes and orders it for the
 * category list by a German collation that does not depend on the locale. Each UTF-8 name is
 * decoded into collation elements with three weights. compareCollation compares two names level by
 * level and then byte by byte, so two different names never compare equal. SortedCategoryEntries
 * builds the sorted copy once, on its first call, and SortedCategoryIndex looks names up in that
 * copy, while CategoryEntries gives the table in fill order.
 */
#include "calc/Categories.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

// The entries in the order in which the list is filled; the list shows them sorted.
constexpr std::array<TCategoryEntry, 66> categoryTable{{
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
}};

// --- Collation ---
//
// Each character becomes one or two collation elements with three weights: the base letter (case and umlaut
// ignored), the umlaut mark and the case. Names are compared by the first weights of all their elements, then
// by the second, then by the third, and finally byte by byte, so the order is total and never depends on the
// user's locale.

struct CollationElement
{
    // Punctuation takes 1 to 1 plus its position in punctuationOrder, digits 100 to 109, letters
    // 200 to 225, other code points otherBase plus the code point, and bad bytes invalidBase plus
    // the byte. These ranges do not overlap, so the primary level alone puts punctuation before
    // digits, digits before letters, and letters before other characters.
    std::uint32_t Primary;
    std::uint8_t Secondary; // 0 plain letter, 1 umlaut or sharp s
    std::uint8_t Tertiary;  // 0 lower case or no case, 1 upper case
};

// Blanks and punctuation come first, in the order the common collation tables use for them.
constexpr std::string_view punctuationOrder = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
constexpr std::uint32_t punctuationBase = 1;
constexpr std::uint32_t digitBase = 100;
constexpr std::uint32_t letterBase = 200;
// Characters without a place of their own (other scripts, symbols) follow the letters by code point.
constexpr std::uint32_t otherBase = 1000;
// A byte that does not form a valid UTF-8 sequence sorts after everything else.
constexpr std::uint32_t invalidBase = otherBase + 0x110000;

// Decodes one code point starting at pos; returns 0 when the bytes do not form a valid sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t &codePoint)
{
    // The lead byte gives the length of the sequence, and each continuation byte adds 6 bits. For
    // example, "ä" is C3 A4: 0xC3 & 0x1F is 3, and (3 << 6) | (0xA4 & 0x3F) is 0xE4.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, so the loop below never reads
    // past text.size().
    if (pos + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms are rejected here, such as C0 80 for 0, whose value 0 is below the minimum of
    // 0x80. Values above 0x10FFFF and surrogate values are also rejected, so each accepted code
    // point has exactly one encoding.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    codePoint = value;
    return length;
}

std::uint32_t letterWeight(char lowerAscii)
{
    // The caller must pass a lower-case ASCII letter. For example, 'c' gives 202.
    return letterBase + static_cast<std::uint32_t>(lowerAscii - 'a');
}

// Appends the collation elements of one code point.
template <typename Sink>
void appendElements(char32_t c, Sink &&sink)
{
    if (c >= U'a' && c <= U'z') {
        sink({letterWeight(static_cast<char>(c)), 0, 0});
    } else if (c >= U'A' && c <= U'Z') {
        // An upper-case letter has the same primary weight as its lower-case form and differs only
        // in the tertiary weight, so "A" and "a" tie until the third level.
        sink({letterWeight(static_cast<char>(c - U'A' + U'a')), 0, 1});
    } else if (c >= U'0' && c <= U'9') {
        sink({digitBase + static_cast<std::uint32_t>(c - U'0'), 0, 0});
    } else if (c < 0x80) {
        // The weight is the character's position in punctuationOrder plus one. For example, ' '
        // gives 1 and '_' gives 2. A character that is not in the list gets 1, the same weight as
        // a blank.
        const auto index = punctuationOrder.find(static_cast<char>(c));
        // Control characters count as blanks.
        const std::uint32_t weight =
            index == std::string_view::npos ? punctuationBase : punctuationBase + static_cast<std::uint32_t>(index);
        sink({weight, 0, 0});
    } else {
        switch (c) {
        case U'\u00E4': // ä
            sink({letterWeight('a'), 1, 0});
            break;
        case U'\u00C4': // Ä
            sink({letterWeight('a'), 1, 1});
            break;
        case U'\u00F6': // ö
            sink({letterWeight('o'), 1, 0});
            break;
        case U'\u00D6': // Ö
            sink({letterWeight('o'), 1, 1});
            break;
        case U'\u00FC': // ü
            sink({letterWeight('u'), 1, 0});
            break;
        case U'\u00DC': // Ü
            sink({letterWeight('u'), 1, 1});
            break;
        case U'\u00DF': // ß
            // ß becomes two s elements, so "Maß" has the same primary weights as "Mass". The
            // secondary weight 1 then places it after "Mass".
            sink({letterWeight('s'), 1, 0});
            sink({letterWeight('s'), 1, 0});
            break;
        case U'\u1E9E': // capital sharp s
            sink({letterWeight('s'), 1, 1});
            sink({letterWeight('s'), 1, 1});
            break;
        case U'\u00A0': // no-break space
            sink({punctuationBase, 0, 0});
            break;
        default:
            // The largest code point gives otherBase + 0x10FFFF, which stays below invalidBase, so
            // a bad byte still sorts after every valid character.
            sink({otherBase + static_cast<std::uint32_t>(c), 0, 0});
            break;
        }
    }
}

// The collation elements of one name.
class CollationKey
{
public:
    explicit CollationKey(std::string_view text)
    {
        // Each code point yields at most two elements, and the only characters that yield two take
        // at least two bytes. The element count therefore never exceeds the byte count.
        m_elements.reserve(text.size() + 8);
        std::size_t pos = 0;
        while (pos < text.size()) {
            char32_t c = 0;
            const std::size_t length = decodeUtf8(text, pos, c);
            if (length == 0) {
                // A bad byte becomes one element weighted by its own value, so different bad bytes
                // stay distinct. Decoding then starts again at the next byte.
                m_elements.push_back({invalidBase + static_cast<unsigned char>(text[pos]), 0, 0});
                ++pos;
                continue;
            }
            appendElements(c, [this](CollationElement element) { m_elements.push_back(element); });
            pos += length;
        }
    }

    // -1, 0 or 1 by the given level.
    template <typename Weight>
    int compareLevel(const CollationKey &other, Weight weight) const
    {
        // When all shared elements are equal, the shorter key sorts first. For example, "Musik"
        // comes before "Musikinstrumente".
        const std::size_t common = std::min(m_elements.size(), other.m_elements.size());
        for (std::size_t i = 0; i < common; ++i) {
            const auto mine = weight(m_elements[i]);
            const auto theirs = weight(other.m_elements[i]);
            if (mine != theirs) {
                return mine < theirs ? -1 : 1;
            }
        }
        if (m_elements.size() == other.m_elements.size()) {
            return 0;
        }
        return m_elements.size() < other.m_elements.size() ? -1 : 1;
    }

private:
    std::vector<CollationElement> m_elements;
};

int compareCollation(std::string_view a, std::string_view b)
{
    const CollationKey keyA(a);
    const CollationKey keyB(b);
    // Each level is compared only when all earlier levels tie, and the first non-zero result
    // decides. For example, "Münzen" and "Munzen" tie on the primary level, and the ü's secondary
    // weight of 1 places "Münzen" after "Munzen".
    if (const int primary = keyA.compareLevel(keyB, [](const CollationElement &e) { return e.Primary; })) {
        return primary;
    }
    if (const int secondary = keyA.compareLevel(keyB, [](const CollationElement &e) { return e.Secondary; })) {
        return secondary;
    }
    if (const int tertiary = keyA.compareLevel(keyB, [](const CollationElement &e) { return e.Tertiary; })) {
        return tertiary;
    }
    // Different texts can produce identical elements, such as a space and a no-break space, or a
    // blank and a control character. The byte compare still orders them, so only identical strings
    // return 0.
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

} // namespace

// The span refers to the static table and so stays valid for the whole run.
std::span<const TCategoryEntry> CategoryEntries()
{
    return categoryTable;
}

const std::vector<TCategoryEntry> &SortedCategoryEntries()
{
    // The static local is filled once, on the first call. Later calls return the same vector
    // without sorting again.
    static const std::vector<TCategoryEntry> sorted = [] {
        std::vector<TCategoryEntry> entries(categoryTable.begin(), categoryTable.end());
        // stable_sort needs a strict weak ordering. GermanCollationLess provides one because
        // compareCollation is total.
        std::stable_sort(entries.begin(), entries.end(), [](const TCategoryEntry &a, const TCategoryEntry &b) {
            return GermanCollationLess(a.Name, b.Name);
        });
        return entries;
    }();
    return sorted;
}

int SortedCategoryIndex(std::string_view name)
{
    // The search compares names byte for byte, so a name that differs only in case or in an umlaut
    // is not found.
    const auto &entries = SortedCategoryEntries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [name](const TCategoryEntry &entry) { return entry.Name == name; });
    // The iterator's distance from the start is its position in the sorted order. A missing name
    // gives -1.
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// This is true only when compareCollation gives -1, so a name is never less than itself.
bool GermanCollationLess(std::string_view a, std::string_view b)
{
    return compareCollation(a, b) < 0;
}
