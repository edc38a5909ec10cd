#pragma once

// Shared by the two start-up probes (the plain window and Marvento): each quits at its first paint and prints
// one line "first_paint_ms=<ms since process start> peak_rss_kb=<peak resident memory> window=<width>x<height>".
//
// Process start: the driver (startup_bench) puts its CLOCK_MONOTONIC reading taken right before spawning the
// probe into STARTUP_PROBE_SPAWNED_NS, so dynamic loading counts too. Started by hand, the probe takes the
// kernel's start time of the process instead (10 ms resolution).

namespace StartupProbe {

// Call first in main(): remembers the start and moves the user's configuration folder to a fresh temporary
// one (removed again at the report), so a probe neither reads nor writes the real user's settings.
void begin();

// Call before or after the QApplication exists: the first paint of a visible top-level window ends the
// process after the report.
void watchFirstPaint();

} // namespace StartupProbe
