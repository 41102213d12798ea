#pragma once

namespace Vorna {

class Application;

// Puts the program under the crash supervisor (this process then becomes the supervisor and never
// returns) or goes on as the editor. Once, before the core starts, so the supervisor shares none
// of the editor's state or log files.
void StartCrashSupervision(int argc, char** argv);

// Builds the editor application from the program's arguments: the crash reporter client first
// (its fatal handlers go in before the script host's), then the
// command line (a sign-in deep link that a running editor takes ends the process with 0), the
// working directory, the choice between a window and a headless run, and the application
// specification. A windowed start without the engine's shader pack is fatal. The caller owns the
// result. Main thread, after the core started.
Application* CreateApplication(int argc, char** argv);

} // namespace Vorna
