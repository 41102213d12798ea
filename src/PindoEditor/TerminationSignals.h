#pragma once

namespace Vorna {

// SIGINT and SIGTERM as requests to close: the first of each is noted for the main thread to act
// on, so the program ends through its normal close path (saving what it saves); a second one
// ends it at once, as the signal would have without a handler. SIGHUP (the terminal or the crash
// supervisor is gone) asks to close as often as it comes: a supervisor's end reaches every thread
// of the editor, so it may arrive more than once.
class TerminationSignals
{
public:
	// Installs the handlers. Main thread, first thing in the program.
	static void Install();
	// True once for every signal received since the last call. Any thread.
	static bool TakeRequest();
};

} // namespace Vorna
