#pragma once

namespace Vorna {

// SIGINT and SIGTERM as requests to close: the first of each is noted for the main thread to act
// on, so the program ends through its normal close path (saving what it saves); a second one
// ends it at once, as the signal would have without a handler.
class TerminationSignals
{
public:
	// Installs the handlers. Main thread, first thing in the program.
	static void Install();
	// True once for every signal received since the last call. Any thread.
	static bool TakeRequest();
};

} // namespace Vorna
