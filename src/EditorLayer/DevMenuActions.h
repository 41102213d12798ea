#pragma once

namespace Vorna {

// The developer menu's switch and its two test actions.
class DevMenuActions
{
public:
	// Whether PINDOEDITOR_DEV_MENU is exactly "1", read at the first call and remembered for the
	// run. Any thread.
	static bool IsEnabled();
	// Ends the process with a memory-access fault, so the crash capture runs as for a real crash.
	[[noreturn]] static void SimulateCrash();
	// Sleeps on the calling thread for ever, a second at a time.
	[[noreturn]] static void SimulateHang();
};

} // namespace Vorna
