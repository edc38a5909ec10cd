// Writes "Porto.htm", the postage overview delivered beside the program. Every rate, surcharge, info text and
// limit comes from the program's own shipping table, so the page shows exactly what the calculation uses.
//
// Usage: porto_gen <output file> <product version>

#include "calc/SellerProfile.h"
#include "shipping/Shipping.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Copies each character and replaces only &, <, > and the double quote with their entities. The
// single quote passes unchanged, so the output is fit for element text and double-quoted
// attributes. The reserve is only a lower bound, since each replacement makes the text longer.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A radio caption as the user reads it: "&&" shows one ampersand.
std::string captionText(std::string_view caption)
{
    std::string out;
    // Each character is appended first; on a "&&" pair the loop then skips the second one, so
    // "Waren- && Bücher" becomes "Waren- & Bücher". A lone "&" is kept as it stands.
    for (std::size_t i = 0; i < caption.size(); ++i) {
        out += caption[i];
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&')
            ++i;
    }
    return out;
}

// The info box's lines ("\r\n" between them) as HTML lines.
std::string infoHtml(std::string_view info)
{
    std::string out;
    std::size_t start = 0;
    // Using "<=" lets an empty text, or one ending in "\r\n", still run once more and emit an
    // empty last line.
    while (start <= info.size()) {
        const std::size_t end = info.find("\r\n", start);
        // When no separator is left, npos as the length takes the rest of the text. Otherwise the
        // line runs from start up to the separator.
        const std::string_view line = info.substr(start, end == std::string_view::npos ? end : end - start);
        if (!out.empty())
            out += "<br>";
        // Lines are escaped one by one, so the "<br>" joining them stays markup.
        out += escapeHtml(line);
        if (end == std::string_view::npos)
            break;
        // Skips both characters of "\r\n". For "a\r\nb", start goes from 0 to 3, and the result is
        // "a<br>b".
        start = end + 2;
    }
    return out;
}

// "1.200": German digit grouping for whole numbers.
std::string groupedNumber(std::int64_t value)
{
    // Digits of the magnitude only; the sign is put back in front at the end.
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A dot goes before each digit that has a multiple of three digits from it to the end. For
        // "1200" (size 4), only i = 1 qualifies, giving "1.200"; 1234567 gives "1.234.567".
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// "0,85 €": two decimals with a decimal comma, as the program shows amounts.
std::string euro(double amount)
{
    char buffer[64];
    // With no setlocale call, printf formats in the C locale, whose decimal point is '.'. The loop
    // below turns it into a comma. There is no digit grouping, so 1200 gives "1200,00 €".
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    std::string text(buffer);
    for (char &c : text) {
        if (c == '.')
            c = ',';
    }
    return text + " €";
}

// The result is plain text; callers escape it for HTML.
std::string methodName(const TShippingMethodInfo &info)
{
    // Letter sizes carry only the size as caption; the table names the letter as well.
    if (IsLetter(info.Method))
        return "Brief " + captionText(info.Caption);
    return captionText(info.Caption);
}

// A limit of 0 means the measure is not checked and shows as a dash. For example, 1000 with "g"
// becomes "1.000 g".
std::string limitCell(std::int32_t limit, std::string_view unit)
{
    if (limit == 0)
        return "–";
    return groupedNumber(limit) + " " + std::string(unit);
}

// Inlined into the page's head. The classes "betrag" (right-aligned amounts) and "hinweis" (small
// notes) are the ones the writers below put on cells and paragraphs.
const char *const styleSheet = R"(
body { font-family: "Segoe UI", "Noto Sans", "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #202020;
       margin: 1.5em auto; max-width: 58em; padding: 0 1em; line-height: 1.45; }
h1 { font-size: 18pt; color: #12935d; margin-bottom: 0.2em; }
h2 { font-size: 13pt; color: #1f5fa8; margin-top: 1.6em; border-bottom: 1px solid #d0d7e0; }
table { border-collapse: collapse; margin: 0.6em 0; }
th, td { border: 1px solid #c8d0da; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
th { background: #eef3f9; }
td.betrag { text-align: right; white-space: nowrap; }
p.hinweis { color: #505a66; font-size: 9pt; }
)";

// "+1,23". Appending to a string that starts with the sign, rather than "+" + text, also keeps GCC 12 at -O3
// from a false -Wrestrict warning inside libstdc++.
std::string surcharge(double amount)
{
    std::string text = "+";
    text += euro(amount);
    return text;
}

// Walks the whole shipping table and keeps only this carrier's rows, in table order. Each row's id
// is the method's radio name, so rows can be reached as page anchors.
void writeMethodTable(std::ostream &out, TCarrier carrier)
{
    out << "<table>\n<tr><th>Versandart</th><th>Preis</th><th>Maße und Gewicht</th><th>PRIO</th>"
           "<th>Nachnahme</th></tr>\n";
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.Carrier != carrier)
            continue;
        std::string price = euro(info.Rate);
        // The price label is what the main window shows beside the radio button. When its text is
        // not exactly euro(Rate), the cell is marked, and writeLabelNotes explains the mark.
        if (info.PriceLabel != price)
            price += "<sup>*</sup>";
        // PRIO exists only for letters. Cash on delivery is refused for Hermes and costs a DHL
        // rate or another rate.
        const std::string prio = IsLetter(info.Method) ? surcharge(PrioSurcharge) : "–";
        const std::string nachnahme =
            IsHermes(info.Method) ? "nicht möglich"
                                  : surcharge(IsDhl(info.Method) ? NachnahmeSurchargeDhl : NachnahmeSurchargeOther);
        out << "<tr id=\"" << info.RadioName << "\"><td>" << escapeHtml(methodName(info))
            << "</td><td class=\"betrag\">" << price << "</td><td>" << infoHtml(info.Info)
            << "</td><td class=\"betrag\">" << prio << "</td><td class=\"betrag\">" << nachnahme << "</td></tr>\n";
    }
    out << "</table>\n";
}

// Uses the same text comparison as the asterisk in writeMethodTable. A label therefore needs no
// note only when it reads exactly like euro(Rate), e.g. "0,85 €".
void writeLabelNotes(std::ostream &out)
{
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.PriceLabel.empty() || info.PriceLabel == euro(info.Rate))
            continue;
        out << "<p class=\"hinweis\"><sup>*</sup> Im Hauptfenster steht neben „" << escapeHtml(methodName(info))
            << "“ der Preis „" << escapeHtml(info.PriceLabel) << "“; gerechnet wird mit " << euro(info.Rate)
            << ".</p>\n";
    }
}

// The amounts come from PurchaseShippingCost itself rather than being summed here, so they show
// what the program charges for these three selections.
void writeExamples(std::ostream &out)
{
    // Gross amounts do not depend on the VAT rates of the profile.
    const TSellerProfile profile;
    const auto &standard = ShippingMethodInfo(smBriefStd);
    const auto &paketM = ShippingMethodInfo(smPaketM);
    const auto &hermesS = ShippingMethodInfo(smHermesS);
    out << "<h2 id=\"beispiele\">Beispiele</h2>\n<table>\n<tr><th>Auswahl</th><th>Versandkosten (brutto)</th></tr>\n";
    out << "<tr><td>" << escapeHtml(methodName(standard)) << " mit PRIO und Nachnahme</td><td class=\"betrag\">"
        << euro(PurchaseShippingCost(smBriefStd, 0, true, true, false, profile)) << "</td></tr>\n";
    out << "<tr><td>" << escapeHtml(methodName(paketM)) << " mit Nachnahme</td><td class=\"betrag\">"
        << euro(PurchaseShippingCost(smPaketM, 0, false, true, false, profile)) << "</td></tr>\n";
    out << "<tr><td>" << escapeHtml(methodName(hermesS)) << "</td><td class=\"betrag\">"
        << euro(PurchaseShippingCost(smHermesS, 0, false, false, false, profile)) << "</td></tr>\n";
    out << "</table>\n";
}

void writeSuggestion(std::ostream &out)
{
    out << "<h2 id=\"vorschlag\">Grenzen des Versandvorschlags</h2>\n"
           "<p>Die Schaltfläche „Vorschlagen“ im Feld „Vorschlag ermitteln“ wählt die erste Versandart dieser "
           "Tabelle, deren Grenzen die Sendung einhält. Alle Grenzen schließen den genannten Wert ein. Länge, "
           "Breite und Höhe werden so verglichen, wie sie eingegeben sind; die Sendung wird nicht gedreht. "
           "„Längste + kürzeste Seite“ ist die Summe aus der längsten und der kürzesten der drei Seiten. "
           "Ein Strich bedeutet, dass das Maß nicht geprüft wird.</p>\n"
           "<table>\n<tr><th>Nr.</th><th>Versandart</th><th>Gewicht bis</th><th>Länge bis</th><th>Breite bis</th>"
           "<th>Höhe bis</th><th>Längste + kürzeste Seite bis</th><th>Preis</th></tr>\n";
    // Numbers the rows from 1 in the order SuggestionCandidates yields them.
    int number = 1;
    for (const TSuggestionCandidate &candidate : SuggestionCandidates()) {
        const TShippingMethodInfo &info = ShippingMethodInfo(candidate.Method);
        out << "<tr id=\"vorschlag-" << info.RadioName << "\"><td class=\"betrag\">" << number++ << "</td><td>"
            << escapeHtml(methodName(info)) << "</td><td class=\"betrag\">" << limitCell(candidate.MaxWeight, "g")
            << "</td><td class=\"betrag\">" << limitCell(candidate.MaxLaenge, "mm") << "</td><td class=\"betrag\">"
            << limitCell(candidate.MaxBreite, "mm") << "</td><td class=\"betrag\">"
            << limitCell(candidate.MaxHoehe, "mm") << "</td><td class=\"betrag\">"
            << limitCell(candidate.MaxSumme, "mm") << "</td><td class=\"betrag\">" << euro(info.Rate) << "</td></tr>\n";
    }
    // The weight ceiling is printed with digit grouping, e.g. "1.000", like the limits in the
    // table.
    out << "</table>\n"
           "<p>Die Grenzen des Vorschlags sind Marventos eigene und weichen teilweise von den Angaben in der Spalte "
           "„Maße und Gewicht“ oben ab. Sendungen über "
        << groupedNumber(SuggestionMaxWeight)
        << " g und Sendungen, für die keine Zeile der Tabelle passt, lehnt der Vorschlag ab. "
           "Dann erscheint eine dieser Meldungen:</p>\n<table>\n<tr><th>Meldung</th><th>Erläuterung</th></tr>\n";
    // These are the same texts that the main window's suggestion button shows in its error dialog,
    // so the page quotes the messages word for word.
    for (TSuggestionRefusal refusal : {srIncompleteInput, srWeightExceeded, srDimensionsExceeded}) {
        const TRefusalText text = SuggestionRefusalText(refusal);
        out << "<tr><td>" << escapeHtml(text.Instruction) << "</td><td>" << escapeHtml(text.Content) << "</td></tr>\n";
    }
    out << "</table>\n";
}

// Builds the whole document in memory in a fixed order: intro, one section per carrier,
// price-label notes, examples, suggestion limits, footer.
std::string page(std::string_view version)
{
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Portoübersicht – Marvento</title>\n<style>"
        << styleSheet << "</style>\n</head>\n<body>\n<h1>Portoübersicht</h1>\n"
        << "<p>Diese Übersicht zeigt die Versandarten, Preise und Zuschläge, mit denen Marvento " << escapeHtml(version)
        << " die Versandkosten des Verkäufers berechnet. Alle Preise sind Bruttopreise in Euro, also "
           "einschließlich Umsatzsteuer. Bei der Berechnung auf Basis „Netto“ zieht Marvento davon die "
           "Umsatzsteuer ab, deren Satz Sie unter „Einstellungen“ auf der Seite „USt-Sätze“ für jeden "
           "Versanddienst festlegen.</p>\n"
           "<p>Zuschläge: „PRIO“ gibt es nur für Briefe. „Nachnahme“ gibt es für die Versandarten der "
           "Deutschen Post und von DHL, nicht für Hermes. Beide Zuschläge werden nur zu einem Preis über "
           "0,00 € addiert.</p>\n";
    for (TCarrier carrier : {crDeutschePost, crDHL, crHermes}) {
        const std::string name(CarrierName(carrier));
        std::string id;
        // Makes an anchor id from the carrier name: spaces become '-', and ASCII capitals become
        // lower case. Any other byte is kept, so "Deutsche Post" would give "deutsche-post".
        for (char c : name)
            id += c == ' ' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        out << "<h2 id=\"" << id << "\">" << escapeHtml(name) << "</h2>\n";
        writeMethodTable(out, carrier);
    }
    writeLabelNotes(out);
    writeExamples(out);
    writeSuggestion(out);
    out << "<p>Erläuterungen zu den Versandarten und zum Versandvorschlag finden Sie in der "
           "<a href=\"hilfe/versand.html\">Hilfe</a>.</p>\n";
    out << "<p class=\"hinweis\">Diese Seite wird beim Bau von Marvento " << escapeHtml(version)
        << " aus den Versanddaten des Programms erzeugt.</p>\n</body>\n</html>\n";
    return out.str();
}

} // namespace

// Exits with 2 for a wrong argument count, 1 when the file cannot be opened or written, and 0 on
// success.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "Usage: porto_gen <output file> <product version>\n";
        return 2;
    }
    // Binary mode keeps each "\n" as written on every platform; trunc replaces any earlier page.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "porto_gen: cannot write " << argv[1] << '\n';
        return 1;
    }
    file << page(argv[2]);
    // Closing flushes the buffer, so checking the stream only after close also catches errors that
    // show up only on that final write.
    file.close();
    if (!file) {
        std::cerr << "porto_gen: writing " << argv[1] << " failed\n";
        return 1;
    }
    return 0;
}
