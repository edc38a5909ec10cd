// marvento-rechner: calculates a whole CSV list of offers with the main window's calculation.

#include "calc/NumberFormat.h"
#include "calc/SellerProfile.h"
#include "cli/ArticleList.h"
#include "cli/OutputFile.h"
#include "settings/InfoSettings.h"
#include "settings/IniDocument.h"
#include "settings/SettingsLocation.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
// On Windows the POSIX names used below map to the io.h function and to the fixed descriptor
// numbers of standard error and standard output.
#define isatty _isatty
#define STDERR_FILENO 2
#define STDOUT_FILENO 1
#else
#include <unistd.h>
#endif

namespace {

// Exit codes as the help text lists them: 1 only when the run finished but single rows failed, 2
// for everything else that stops it.
constexpr int ExitOk = 0;
constexpr int ExitBadRows = 1;
constexpr int ExitError = 2;

// Prefix of every message; it is passed to fprintf via data(), which works because a string
// literal ends in a null character.
constexpr std::string_view ProgramName = "marvento-rechner";

// The column description between the options and the exit codes is taken from
// ArticleListColumnHelp.
void printUsage(std::ostream &out)
{
    out << "Aufruf: marvento-rechner [OPTIONEN] EINGABE.csv [AUSGABE.csv]\n"
           "\n"
           "Berechnet jede Zeile einer Artikelliste (CSV) wie das Programmfenster von Marvento und schreibt\n"
           "die Zeilen mit den angehängten Ergebnissen. EINGABE \"-\" liest die Standardeingabe; ohne AUSGABE\n"
           "(oder mit \"-\") geht das Ergebnis auf die Standardausgabe. Die Ausgabedatei wird erst am Ende\n"
           "ersetzt; bei einem Fehler bleibt sie, wie sie war.\n"
           "\n"
           "Optionen:\n"
           "  -k, --komma              Komma als Trennzeichen und Dezimalpunkt (englische Tabellen);\n"
           "                           ohne: Semikolon und Dezimalkomma (deutsche Tabellen)\n"
           "  -n, --nur-verlust        nur die Zeilen ausgeben, deren Gewinn unter null liegt\n"
           "  -e, --einstellungen DATEI  Verkäuferprofil und Umsatzsteuersätze aus dieser Einstellungsdatei\n"
           "                           statt aus der Einstellungsdatei des Programms (Marvento.ini)\n"
           "      --verkaeufertyp TYP  privat oder gewerblich\n"
           "      --shop STUFE         kein, basis, top, premium oder platin\n"
           "      --wachstum PROZENT   Wachstum für den Wachstumsrabatt\n"
           "      --ust-ebay PROZENT   Umsatzsteuer auf eBay-Gebühren und Provisionen\n"
           "      --ust-post PROZENT   Umsatzsteuer im Porto der Deutschen Post\n"
           "      --ust-dhl PROZENT    Umsatzsteuer im Porto von DHL\n"
           "      --ust-hermes PROZENT Umsatzsteuer im Porto von Hermes\n"
           "      --ust-artikel PROZENT  Umsatzsteuer auf Artikel und Zusatzkosten beim Verkauf\n"
           "      --ust-versand PROZENT  Umsatzsteuer auf die Versandkosten beim Verkauf\n"
           "      --ueberschreiben     AUSGABE darf dieselbe Datei wie EINGABE sein\n"
           "  -h, --help               diese Hilfe anzeigen\n"
           "  -V, --version            die Version anzeigen\n"
           "\n"
        << ArticleListColumnHelp()
        << "\n"
           "Rückgabewerte: 0 alles berechnet; 1 einzelne Zeilen fehlerhaft (auf der Standardfehlerausgabe mit\n"
           "Zeile und Spalte genannt, ihre Ergebnisse bleiben leer); 2 Aufruf- oder Dateifehler.\n"
           "\n"
           "Beispiel:\n"
           "  marvento-rechner artikel.csv ergebnis.csv\n"
           "  marvento-rechner --nur-verlust --verkaeufertyp gewerblich artikel.csv verluste.csv\n";
}

// Returns ExitError so that callers can end main with return usageError(...); the second line
// points to --help.
int usageError(const std::string &message)
{
    std::cerr << ProgramName << ": " << message << "\nMit --help erhalten Sie eine Übersicht der Optionen.\n";
    return ExitError;
}

// Only A to Z are folded, so "GEWERBLICH" matches "gewerblich" while letters such as Ä stay as
// they are.
std::string fold(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// ParseNumber is tried with "," first and with "." only when that gives nothing.
std::optional<double> parsePercent(std::string_view text)
{
    if (auto value = ParseNumber(text, ","))
        return value;
    return ParseNumber(text, ".");
}

// Messages on standard error first clear a progress line standing there.
class TProgressLine
{
public:
    // Progress is drawn only when standard error is a terminal, so redirected output gets no
    // carriage returns or escape sequences; the clock starts at construction.
    TProgressLine() : m_enabled(isatty(STDERR_FILENO) != 0), m_start(std::chrono::steady_clock::now()) {}

    void Update(std::size_t rows)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Nothing in the first second, so short runs never show a line, then at most every 200 ms:
        // calls at 0.5 s, 1.0 s, 1.1 s and 1.3 s draw only at 1.0 s and 1.3 s.
        if (now - m_start < std::chrono::seconds(1) || (m_shown && now - m_last < std::chrono::milliseconds(200)))
            return;
        m_last = now;
        m_shown = true;
        // The carriage return rewrites the same line and \033[K erases what a longer earlier text
        // left to its right.
        std::fprintf(stderr, "\r%s: %zu Zeilen berechnet …\033[K", ProgramName.data(), rows);
        std::fflush(stderr);
    }

    void Clear()
    {
        if (!m_shown)
            return;
        // Empties the line and leaves the cursor at its start, so the next message begins in
        // column one.
        std::fputs("\r\033[K", stderr);
        m_shown = false;
    }

    // Turns a shown progress line into the final count with a line break; after a run that never
    // drew one, nothing is printed.
    void Finish(std::size_t rows)
    {
        if (m_shown) {
            std::fprintf(stderr, "\r%s: %zu Zeilen berechnet.\033[K\n", ProgramName.data(), rows);
            m_shown = false;
        }
    }

private:
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
};

// Everything parseCommandLine gathers; main checks Help and Version before Files, so they need no
// file names.
struct TCommandLine
{
    TArticleListOptions Options;
    std::optional<std::string> SettingsFile;
    std::vector<std::pair<std::string, std::string>> ProfileOptions; // applied in order over the settings
    bool Overwrite = false;
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Files;
};

// It is asked only for names already known to be options, so the "ust-" prefix stands for the six
// rate options.
bool takesValue(std::string_view name)
{
    return name == "einstellungen" || name == "verkaeufertyp" || name == "shop" || name == "wachstum" ||
           name.starts_with("ust-");
}

// Returns an error message, or nothing.
std::optional<std::string> parseCommandLine(int argc, char **argv, TCommandLine &line)
{
    // Set by "--": every later argument is a file name, even one starting with "-".
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" is a file name, meaning standard input or standard output.
        if (onlyFiles || argument == "-" || !argument.starts_with("-")) {
            line.Files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        std::string name;
        std::optional<std::string> value;
        if (argument.starts_with("--")) {
            name = std::string(argument.substr(2));
            // A long option takes its value after "=", as in "--shop=top"; otherwise a needed
            // value is the next argument.
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
        } else {
            // A short option's value may follow the letter directly, so "-emeine.ini" names the
            // settings file meine.ini.
            static const std::pair<char, const char *> shortNames[] = {
                {'k', "komma"}, {'n', "nur-verlust"}, {'e', "einstellungen"}, {'h', "help"}, {'V', "version"}};
            const char *found = nullptr;
            if (argument.size() >= 2)
                for (const auto &[letter, longName] : shortNames)
                    if (argument[1] == letter)
                        found = longName;
            // Letters cannot be combined: "-kn" is rejected because komma takes no value, and "-x"
            // because no name matches.
            if (!found || (argument.size() > 2 && !takesValue(found)))
                return "Unbekannte Option „" + std::string(argument) + "“.";
            name = found;
            if (argument.size() > 2)
                value = std::string(argument.substr(2));
        }

        static const char *const knownNames[] = {"komma",          "nur-verlust", "einstellungen", "verkaeufertyp",
                                                 "shop",           "wachstum",    "ust-ebay",      "ust-post",
                                                 "ust-dhl",        "ust-hermes",  "ust-artikel",   "ust-versand",
                                                 "ueberschreiben", "help",        "version"};
        bool known = false;
        for (const char *knownName : knownNames)
            known = known || name == knownName;
        if (!known)
            return "Unbekannte Option „" + std::string(argument) + "“.";
        if (takesValue(name)) {
            if (!value) {
                // The next argument is taken whatever it looks like: "--wachstum -5" takes "-5",
                // which applyProfileOptions then refuses as out of range.
                if (i + 1 >= argc)
                    return "Die Option „--" + name + "“ braucht einen Wert.";
                value = argv[++i];
            }
        } else if (value) {
            return "Die Option „--" + name + "“ nimmt keinen Wert.";
        }

        // Repeated options: the last settings file counts and flags stay set; the remaining value
        // options (seller type, shop, growth, rates) are kept in order for applyProfileOptions.
        if (name == "komma")
            line.Options.Form = EnglishCsvForm;
        else if (name == "nur-verlust")
            line.Options.LossOnly = true;
        else if (name == "einstellungen")
            line.SettingsFile = *value;
        else if (name == "ueberschreiben")
            line.Overwrite = true;
        else if (name == "help")
            line.Help = true;
        else if (name == "version")
            line.Version = true;
        else
            line.ProfileOptions.emplace_back(name, *value);
    }
    return std::nullopt;
}

// The profile options over the profile from the settings file.
std::optional<std::string> applyProfileOptions(const TCommandLine &line, TSellerProfile &profile)
{
    // Seller type, shop and growth are collected here so that a later option beats an earlier one
    // and the profile is rebuilt once at the end; rates go straight into profile.
    TVerkaeufertyp type = profile.Verkaeufertyp;
    TShopType shop = profile.ShopType;
    double growth = profile.Wachstum;
    for (const auto &[name, value] : line.ProfileOptions) {
        const std::string folded = fold(value);
        if (name == "verkaeufertyp") {
            if (folded == "privat")
                type = vtPrivat;
            else if (folded == "gewerblich")
                type = vtGewerblich;
            else
                return "--verkaeufertyp: „" + value + "“ ist weder „privat“ noch „gewerblich“.";
            continue;
        }
        if (name == "shop") {
            const TShopType shops[] = {stNone, stBasis, stTop, stPremium, stPlatin};
            bool found = false;
            for (TShopType candidate : shops) {
                // Each level matches its ShopTypeName in lower case; stNone also answers to
                // "kein".
                if (folded == fold(ShopTypeName(candidate)) || (candidate == stNone && folded == "kein")) {
                    shop = candidate;
                    found = true;
                }
            }
            if (!found)
                return "--shop: „" + value + "“ ist keine Shop-Stufe (kein, basis, top, premium, platin).";
            continue;
        }
        const std::optional<double> number = parsePercent(value);
        // Both ends count: "0" and "100" pass, "100,5" and "-5" are refused.
        if (!number || *number < 0.0 || *number > 100.0)
            return "--" + name + ": „" + value + "“ ist keine Prozentzahl von 0 bis 100.";
        if (name == "wachstum")
            growth = WachstumFrom(*number); // as the settings dialog's growth box keeps it
        else if (name == "ust-ebay")
            profile.UStSatzEinkaufVersandEbay = *number;
        else if (name == "ust-post")
            profile.UStSatzEinkaufVersandDP = *number;
        else if (name == "ust-dhl")
            profile.UStSatzEinkaufVersandDHL = *number;
        else if (name == "ust-hermes")
            profile.UStSatzEinkaufVersandHermes = *number;
        else if (name == "ust-artikel")
            profile.UStSatzVerkaufArtikel = *number;
        else if (name == "ust-versand")
            profile.UStSatzVerkaufVersand = *number;
    }
    // Assigning MakeSellerProfile's result replaces the whole profile, so the six rates from the
    // settings file and the options are saved first and copied back, whatever it puts into them.
    const TSellerProfile rates = profile;
    profile = MakeSellerProfile(type, shop, growth);
    profile.UStSatzEinkaufVersandEbay = rates.UStSatzEinkaufVersandEbay;
    profile.UStSatzEinkaufVersandDP = rates.UStSatzEinkaufVersandDP;
    profile.UStSatzEinkaufVersandDHL = rates.UStSatzEinkaufVersandDHL;
    profile.UStSatzEinkaufVersandHermes = rates.UStSatzEinkaufVersandHermes;
    profile.UStSatzVerkaufArtikel = rates.UStSatzVerkaufArtikel;
    profile.UStSatzVerkaufVersand = rates.UStSatzVerkaufVersand;
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    TCommandLine line;
    // A parse error wins over --help: "--help --foo" prints the error and exits with 2.
    if (const std::optional<std::string> error = parseCommandLine(argc, argv, line))
        return usageError(*error);
    // With both --help and --version only the help is printed.
    if (line.Help) {
        printUsage(std::cout);
        return ExitOk;
    }
    if (line.Version) {
        std::cout << ProgramName << ' ' << MARVENTO_PRODUCT_VERSION << '\n';
        return ExitOk;
    }
    if (line.Files.empty())
        return usageError("Die Eingabedatei fehlt.");
    if (line.Files.size() > 2)
        return usageError("Zu viele Dateien: erwartet werden EINGABE und höchstens AUSGABE.");

    const std::string inputName = line.Files[0];
    // Without a second file name the output goes to standard output, as with "-".
    const std::string outputName = line.Files.size() > 1 ? line.Files[1] : std::string("-");
    const bool toStandardOutput = outputName == "-";
    const bool fromStandardInput = inputName == "-";

    // The seller profile: the program's main settings file or the one named, then the options.
    std::string settingsPath;
    if (line.SettingsFile) {
        settingsPath = *line.SettingsFile;
        // Only a named settings file is probed, so a wrong name stops the run with exit code 2;
        // the located main settings file goes to Load unchecked.
        std::FILE *probe = std::fopen(settingsPath.c_str(), "rb");
        if (!probe) {
            std::cerr << ProgramName << ": Die Einstellungsdatei " << settingsPath
                      << " kann nicht geöffnet werden: " << SystemErrorText(errno) << '\n';
            return ExitError;
        }
        std::fclose(probe);
    } else {
        settingsPath = LocateMainIniPath(ExecutableFolder());
    }
    // The profile is read and the options applied before the input is opened, so an invalid
    // profile option never touches any file.
    TSellerProfile profile = SellerProfileFromSettings(TIniDocument::Load(settingsPath));
    if (const std::optional<std::string> error = applyProfileOptions(line, profile))
        return usageError(*error);

    // The same-file check runs only for two real files and is skipped with --ueberschreiben;
    // IsSameFile is false while the output does not exist yet.
    if (!fromStandardInput && !toStandardOutput && !line.Overwrite && IsSameFile(inputName, outputName)) {
        std::cerr << ProgramName << ": " << inputName
                  << " ist Eingabe und Ausgabe zugleich. Die Eingabe wird nur mit --ueberschreiben ersetzt.\n";
        return ExitError;
    }

    // A named input is opened in binary mode, so ProcessArticleList gets its bytes unchanged, line
    // ends included.
    std::FILE *input = fromStandardInput ? stdin : std::fopen(inputName.c_str(), "rb");
    if (!input) {
        std::cerr << ProgramName << ": Die Datei " << inputName
                  << " kann nicht geöffnet werden: " << SystemErrorText(errno) << '\n';
        return ExitError;
    }

    TAtomicOutputFile outputFile;
    // Only file output goes through the replaced file; when it cannot be opened, the input is
    // closed unless it is standard input.
    if (!toStandardOutput && !outputFile.Open(outputName)) {
        std::cerr << ProgramName << ": " << outputFile.Error() << '\n';
        if (!fromStandardInput)
            std::fclose(input);
        return ExitError;
    }
    bool writeFailed = false;
    // Each chunk goes to standard output via WriteAll or into the replacement file, and the result
    // is handed back to ProcessArticleList.
    const TArticleListSink sink = [&](std::string_view data) {
        const bool written = toStandardOutput ? WriteAll(STDOUT_FILENO, data) : outputFile.Write(data);
        writeFailed = writeFailed || !written;
        return written;
    };

    TProgressLine progressLine;
    // Messages clear the progress line first, so a row error is never printed after the progress
    // text on the same line.
    const TMessageCallback messages = [&progressLine](const std::string &message) {
        progressLine.Clear();
        std::fprintf(stderr, "%s\n", message.c_str());
    };
    std::size_t rowsDone = 0;
    line.Options.InputName = fromStandardInput ? std::string("Standardeingabe") : inputName;
    const TArticleListStatus status =
        ProcessArticleList(input, sink, profile, line.Options, messages, [&](std::size_t rows) {
            rowsDone = rows;
            progressLine.Update(rows);
        });
    // The input is closed before Commit, so with --ueberschreiben the file is replaced only after
    // reading it has ended.
    if (!fromStandardInput)
        std::fclose(input);

    switch (status) {
    case TArticleListStatus::Ok:
    case TArticleListStatus::BadRows:
        // Output with bad rows is still committed; only the exit code differs, 1 instead of 0, and
        // a failed Commit makes it 2.
        if (!toStandardOutput && !outputFile.Commit()) {
            messages(std::string(ProgramName) + ": " + outputFile.Error());
            return ExitError;
        }
        // Finish comes after a successful Commit, so the final count appears only when the output
        // is in place.
        progressLine.Finish(rowsDone);
        return status == TArticleListStatus::Ok ? ExitOk : ExitBadRows;
    case TArticleListStatus::WriteError:
        messages(std::string(ProgramName) + ": " +
                 (toStandardOutput
                      ? std::string("Die Standardausgabe kann nicht geschrieben werden: ") + SystemErrorText(errno)
                      : outputFile.Error()));
        break;
    case TArticleListStatus::NotCsv:
    case TArticleListStatus::ReadError:
        break;
    }
    // Discard drops the temporary file, so an existing output file keeps its old contents; every
    // path that reaches here exits with 2.
    outputFile.Discard();
    return ExitError;
}
