// marvento-rechner on generated article lists of 100,000 and 1,000,000 rows, each run as its own process,
// against the bare cost of the same work without the calculation: this program run as a child that reads the
// same file with libcsv and writes its fields back the same way (same parser options, same quoting test, same
// output file handling). Reported per size: rows per second of both, the tool's wall-clock and processor time
// relative to the bare copy, and the peak memory (maximum resident set) of both.
//
//   build/bench/cli_bench [--benchmark_filter=...]
//   build/bench/cli_bench --bare INPUT OUTPUT      (the bare child)

#include "cli/OutputFile.h"

#include <benchmark/benchmark.h>
#include <csv.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// --- the bare child: read and write back, no calculation ---

struct BareCopy
{
    std::string out;
    std::string quoteBuffer;
    bool firstField = true;
    TAtomicOutputFile *file = nullptr;
    bool failed = false;

    void Field(const char *data, std::size_t length)
    {
        if (!firstField)
            out.push_back(';');
        firstField = false;
        // The same test for quoting as the tool's, so the difference is the calculation alone.
        bool needsQuotes = false;
        for (std::size_t i = 0; i < length; ++i)
            needsQuotes = needsQuotes || data[i] == ';' || data[i] == '"' || data[i] == '\r' || data[i] == '\n';
        if (!needsQuotes) {
            out.append(data, length);
        } else {
            quoteBuffer.resize(length * 2 + 2);
            out.append(quoteBuffer.data(), csv_write(quoteBuffer.data(), quoteBuffer.size(), data, length));
        }
    }
    void Row(bool empty)
    {
        if (empty)
            return;
        out.append("\r\n");
        firstField = true;
        if (out.size() >= (1 << 16)) {
            failed = failed || !file->Write(out);
            out.clear();
        }
    }
};

int RunBareCopy(const char *input, const char *output)
{
    std::FILE *in = std::fopen(input, "rb");
    TAtomicOutputFile file;
    if (!in || !file.Open(output))
        return 2;
    BareCopy copy;
    copy.file = &file;
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
    csv_set_delim(&parser, ';');
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    auto onField = [](void *data, std::size_t length, void *self) {
        static_cast<BareCopy *>(self)->Field(static_cast<const char *>(data), length);
    };
    auto onRow = [](int, void *self) {
        auto *bare = static_cast<BareCopy *>(self);
        bare->Row(bare->firstField);
    };
    std::vector<char> chunk(1 << 16);
    std::size_t length = 0;
    while ((length = std::fread(chunk.data(), 1, chunk.size(), in)) > 0)
        if (csv_parse(&parser, chunk.data(), length, onField, onRow, &copy) != length)
            return 2;
    csv_fini(&parser, onField, onRow, &copy);
    csv_free(&parser);
    std::fclose(in);
    copy.failed = copy.failed || !file.Write(copy.out);
    return !copy.failed && file.Commit() ? 0 : 2;
}

// --- the generated article list ---

std::filesystem::path WorkFolder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "marvento-cli-bench-XXXXXX").string();
        const char *made = ::mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : ".");
    }();
    return folder;
}

std::string Amount(std::mt19937 &generator, int maxCents)
{
    const int cents = std::uniform_int_distribution<int>(0, maxCents)(generator);
    char text[32];
    std::snprintf(text, sizeof text, "%d,%02d", cents / 100, cents % 100);
    return text;
}

// Rows as a seller's spreadsheet holds them: every column, German form, a mix of formats, categories and
// shipping methods; now and then a quoted note with the separator in it.
std::filesystem::path ArticleList(long rows)
{
    static std::map<long, std::filesystem::path> made;
    if (const auto found = made.find(rows); found != made.end())
        return found->second;
    const std::filesystem::path path = WorkFolder() / ("artikel-" + std::to_string(rows) + ".csv");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fputs("\xEF\xBB\xBF"
               "Artikelnummer;Notiz;Kategorie;Format;Startpreis;Sofort-Kaufen-Preis;Mindestpreis;Höchstgebot;"
               "Anzahl eingestellt;Anzahl verkauft;Galerie-Plus;Untertitel;Bieterliste;Zwei Kategorien;"
               "Anzeige Standard;Versandart;PRIO;Nachnahme;Einkauf Versand;Einkauf Artikel;Einkauf Verpackung;"
               "Einkauf Sonstiges;Käufer Versand;Käufer Sonstiges;Angebotsgebühr;Provision;Basis\r\n",
               file);
    const char *const categories[] = {"Sonstige Kategorien",
                                      "\"Computer, Tablets & Netzwerk\"",
                                      "Haushaltsgeräte",
                                      "Handy & Kommunikation/Handy-Zubehör",
                                      "TV, Video & Audio",
                                      "4",
                                      "25"};
    const char *const methods[] = {
        "keine Versandkosten", "DHL Paket M",         "Maxi",         "Standard", "Hermes S-Paket",
        "DHL Päckchen S",      "Waren- & Bücher 500", "Freie Eingabe"};
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string line;
    for (long row = 0; row < rows; ++row) {
        const bool festpreis = pick(generator) < 60;
        const char *method = methods[static_cast<std::size_t>(pick(generator)) % std::size(methods)];
        line = "A-" + std::to_string(100000 + row) + ';';
        line += pick(generator) < 5 ? "\"Restposten; ohne OVP\";" : ";";
        line += categories[static_cast<std::size_t>(pick(generator)) % std::size(categories)];
        line += festpreis ? ";Festpreis;;" : ";Auktion;1,00;";
        line += Amount(generator, 30000) + ';' + (pick(generator) < 10 ? Amount(generator, 20000) : "") + ';';
        line += (festpreis ? "" : Amount(generator, 40000)) + ';';
        line += festpreis ? "10;3;" : "1;1;";
        line += pick(generator) < 20 ? "ja;" : ";";
        line += pick(generator) < 10 ? "x;;;" : ";;;";
        line += pick(generator) < 30 ? "5,5;" : ";";
        line += std::string(method) + ';' + (pick(generator) < 10 ? "ja" : "") + ';' +
                (pick(generator) < 5 ? "ja" : "") + ';';
        line += (std::strcmp(method, "Freie Eingabe") == 0 ? Amount(generator, 900) : "") + ';';
        line += Amount(generator, 20000) + ';' + Amount(generator, 200) + ";;" + Amount(generator, 900) + ";;ja;ja;";
        line += pick(generator) < 30 ? "Netto\r\n" : "Brutto\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    made.emplace(rows, path);
    return path;
}

// --- running a child and measuring it ---

struct ChildRun
{
    double seconds = 0.0;
    double cpuSeconds = 0.0; // user and system time of the child
    long peakKiB = 0;
    int status = -1;
};

ChildRun RunChild(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // The tool reads no settings of the user running the benchmark.
    std::vector<std::string> environment{"XDG_CONFIG_HOME=" + WorkFolder().string(), "HOME=" + WorkFolder().string(),
                                         "LC_ALL=C.UTF-8"};
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string SelfPath()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Each iteration runs the bare copy and the tool back to back, so both see the same load of a shared machine;
// the iteration's time is the tool's.
void BM_MarventoRechnerAgainstBare(benchmark::State &state)
{
    const long rows = state.range(0);
    const std::filesystem::path input = ArticleList(rows);
    const std::filesystem::path bareOutput = WorkFolder() / "bare.csv";
    const std::filesystem::path toolOutput = WorkFolder() / "ergebnis.csv";
    const std::vector<std::string> bareArguments{SelfPath(), "--bare", input.string(), bareOutput.string()};
    const std::vector<std::string> toolArguments{MARVENTO_RECHNER_EXE, input.string(), toolOutput.string()};
    ChildRun bareTotal;
    ChildRun toolTotal;
    long barePeak = 0;
    long toolPeak = 0;
    for (auto _ : state) {
        const ChildRun bare = RunChild(bareArguments);
        const ChildRun tool = RunChild(toolArguments);
        if (bare.status != 0 || tool.status != 0) {
            state.SkipWithError("a child failed");
            return;
        }
        state.SetIterationTime(tool.seconds);
        bareTotal.seconds += bare.seconds;
        bareTotal.cpuSeconds += bare.cpuSeconds;
        toolTotal.seconds += tool.seconds;
        toolTotal.cpuSeconds += tool.cpuSeconds;
        barePeak = std::max(barePeak, bare.peakKiB);
        toolPeak = std::max(toolPeak, tool.peakKiB);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = static_cast<double>(rows) * runs / toolTotal.seconds;
    state.counters["bare_rows_per_s"] = static_cast<double>(rows) * runs / bareTotal.seconds;
    state.counters["time_vs_bare"] = toolTotal.seconds / bareTotal.seconds;
    state.counters["cpu_vs_bare"] = toolTotal.cpuSeconds / bareTotal.cpuSeconds;
    state.counters["peak_MiB"] = static_cast<double>(toolPeak) / 1024.0;
    state.counters["bare_peak_MiB"] = static_cast<double>(barePeak) / 1024.0;
}

BENCHMARK(BM_MarventoRechnerAgainstBare)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--bare") == 0)
        return RunBareCopy(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(WorkFolder(), error);
    return 0;
}
