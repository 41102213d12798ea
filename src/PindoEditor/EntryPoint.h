#pragma once

namespace Vorna {

// The editor program: starts the core, creates the editor application, runs it, deletes it and
// shuts the core down, for as long as the application asks to run again (once, normally).
// Returns the process's exit status.
int Main(int argc, char** argv);

} // namespace Vorna
