#pragma once

// Sets up the running application object: name, icon, look and German standard buttons. No display name is
// set: the desktop would append it to every window title ("Fehler — Marvento"), and the titles are the
// program's own words.
void ConfigureApplication();

// Sets up the application object, creates the main window and runs the message loop until the window is closed.
int RunMarvento(int argc, char **argv);
