#pragma once

namespace ui {

// Runs the program: creates the windows, runs the event loop until the main window closes.
int Run(int argc, char** argv);

}  // namespace ui
