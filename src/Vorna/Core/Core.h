#pragma once

namespace Vorna {

// Starts the platform clock, the tracking allocator's books and the loggers, and logs the banner.
// Main thread, before any application exists; callable again after ShutdownCore.
void InitializeCore();
// Logs the farewell and closes the loggers. The clock and the allocator's books stay.
void ShutdownCore();

} // namespace Vorna

// True while the program's entry should create and run another application.
extern bool g_ApplicationRunning;
