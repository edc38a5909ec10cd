// Marvento's real start-up (application set-up, main window, settings read from a fresh configuration folder),
// quitting at the main window's first paint. Run through startup_bench.

#include "StartupProbe.h"
#include "app/Application.h"

int main(int argc, char **argv)
{
    StartupProbe::begin();
    StartupProbe::watchFirstPaint();
    return RunMarvento(argc, argv);
}
