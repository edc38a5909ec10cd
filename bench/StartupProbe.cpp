#include "StartupProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace StartupProbe {
namespace {

long long g_startNs = 0;
std::string g_configDir;

long long clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

// The process's start on the CLOCK_MONOTONIC scale: from the driver when it tells us, else from the kernel's
// start time (clock ticks since boot, field 22 of /proc/self/stat) measured against CLOCK_BOOTTIME.
long long processStartNs()
{
    if (const char *spawned = std::getenv("STARTUP_PROBE_SPAWNED_NS"))
        return std::atoll(spawned);
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may hold blanks: count the fields after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long long ticks = std::atoll(field.c_str());
    const long long startSinceBootNs = ticks * (1'000'000'000LL / sysconf(_SC_CLK_TCK));
    return clockNs(CLOCK_MONOTONIC) - (clockNs(CLOCK_BOOTTIME) - startSinceBootNs);
}

// With STARTUP_PROBE_MAPS set, the resident memory per mapped file (and anonymous memory) goes to stderr.
void printResidentMappings()
{
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> residentKb;
    std::string line;
    std::string current;
    while (std::getline(smaps, line)) {
        long kb = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
            residentKb[current] += kb;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [path]": the path, if any, begins at the sixth field.
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i)
                fields >> skip;
            current.clear();
            std::getline(fields >> std::ws, current);
            if (current.empty())
                current = "[anonymous]";
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto &[name, kb] : residentKb)
        sorted.emplace_back(kb, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto &[kb, name] : sorted)
        if (kb >= 100)
            std::fprintf(stderr, "%8ld kB  %s\n", kb, name.c_str());
}

QSize g_windowSize;

void report()
{
    if (std::getenv("STARTUP_PROBE_MAPS"))
        printResidentMappings();
    const double ms = static_cast<double>(clockNs(CLOCK_MONOTONIC) - g_startNs) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first_paint_ms=%.2f peak_rss_kb=%ld window=%dx%d\n", ms, usage.ru_maxrss, g_windowSize.width(),
                g_windowSize.height());
    std::fflush(stdout);
    if (!g_configDir.empty())
        QDir(QString::fromStdString(g_configDir)).removeRecursively();
    // Nothing after the first paint is of interest; leave without closing windows (which would save settings).
    std::_Exit(0);
}

class FirstPaintWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isVisible()) {
                m_seen = true;
                g_windowSize = widget->size();
                // The whole window is painted and flushed within this event; report once it is done.
                QMetaObject::invokeMethod(this, &report, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

void installWatcher()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintWatcher(app));
}

} // namespace

void begin()
{
    g_startNs = processStartNs();
    char pattern[] = "/tmp/marvento-startup-XXXXXX";
    if (const char *dir = mkdtemp(pattern)) {
        g_configDir = dir;
        setenv("XDG_CONFIG_HOME", dir, 1);
    }
}

void watchFirstPaint()
{
    if (QCoreApplication::instance())
        installWatcher();
    else
        qAddPreRoutine(&installWatcher);
}

} // namespace StartupProbe
