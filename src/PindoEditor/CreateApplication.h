#pragma once

namespace Vorna {

class Application;

// Builds the editor application from the program's arguments: crash reporting first, then the
// command line (a sign-in deep link that a running editor takes ends the process with 0), the
// working directory, the choice between a window and a headless run, and the application
// specification. A windowed start without the engine's shader pack is fatal. The caller owns the
// result. Main thread, after the core started.
Application* CreateApplication(int argc, char** argv);

} // namespace Vorna
