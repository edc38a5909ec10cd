// Start-up to first paint and peak memory of Marvento against a plain Qt window of 60 widgets, measured in
// the same run: both probes are started alternately (so drifting machine load hits both alike), and the
// medians and their ratios are printed. Usage: startup_bench [runs, default 21]
//
// The probes run on the platform the environment names (QT_QPA_PLATFORM); without one and without a display,
// on the offscreen platform.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample
{
    double firstPaintMs = 0;
    long peakRssKb = 0;
};

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// Starts one probe and reads its report line; false when it did not report.
bool runProbe(const std::string &program, Sample &sample)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Qt's start-up chatter would drown the table; a probe that fails is run by hand to see why.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const std::string stamp = "STARTUP_PROBE_SPAWNED_NS=" + std::to_string(monotonicNs());
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, "STARTUP_PROBE_SPAWNED_NS=", 25) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char *>(stamp.c_str()));
    env.push_back(nullptr);
    char *args[] = {const_cast<char *>(program.c_str()), nullptr};

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return std::sscanf(output.c_str(), "first_paint_ms=%lf peak_rss_kb=%ld", &sample.firstPaintMs, &sample.peakRssKb) ==
           2;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series
{
    std::vector<double> ms;
    std::vector<double> mb;
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string plain = (folder / "startup_plain_window").string();
    const std::string marvento = (folder / "startup_marvento").string();

    // One unmeasured start of each fills the file system cache.
    Sample warmUp;
    runProbe(plain, warmUp);
    runProbe(marvento, warmUp);

    Series plainSeries;
    Series marventoSeries;
    for (int i = 0; i < runs; ++i) {
        for (auto [program, series] : {std::pair{&plain, &plainSeries}, std::pair{&marvento, &marventoSeries}}) {
            Sample sample;
            if (!runProbe(*program, sample)) {
                std::fprintf(stderr, "%s did not report its first paint\n", program->c_str());
                return 1;
            }
            series->ms.push_back(sample.firstPaintMs);
            series->mb.push_back(static_cast<double>(sample.peakRssKb) / 1024.0);
        }
    }

    const double plainMs = median(plainSeries.ms);
    const double plainMb = median(plainSeries.mb);
    const double marventoMs = median(marventoSeries.ms);
    const double marventoMb = median(marventoSeries.mb);
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, %d alternating runs each, medians\n", platform ? platform : "Qt's default (display set)",
                runs);
    std::printf("%-24s %16s %14s\n", "", "first paint (ms)", "peak RSS (MB)");
    std::printf("%-24s %16.1f %14.1f\n", "plain window, 60 widgets", plainMs, plainMb);
    std::printf("%-24s %16.1f %14.1f\n", "Marvento", marventoMs, marventoMb);
    std::printf("%-24s %15.2fx %13.2fx   (targets: 1.30x, 1.15x)\n", "ratio", marventoMs / plainMs,
                marventoMb / plainMb);
    return 0;
}
