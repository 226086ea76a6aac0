#pragma once

#include <vector>

// The command line QApplication is made with, and the Chromium switches the hub's engine
// runs with: they let a hidden page's timers run when they are due (the main page waits
// 30 ms before it says "ready" while its window is still hidden). Qt WebEngine reads its
// switches from QTWEBENGINE_CHROMIUM_FLAGS when that is set, and otherwise from the
// arguments after "--webEngineArgs"; the switches join whichever of the two is in use.
// Qt keeps both members for the app's life.
struct EngineCommandLine {
  EngineCommandLine(int program_argc, char** program_argv);

  std::vector<char*> argv;  // ends with a null pointer, as argv does
  int argc;
};
