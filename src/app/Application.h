#pragma once

// Sets up the application object (name, look, German standard buttons, icon), creates the main window and
// runs the message loop until the window is closed.
int RunMarvento(int argc, char **argv);
