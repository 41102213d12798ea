#include "EditorLayer/DevMenuActions.h"

#include "Vorna/Platform/Platform.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace Vorna {

bool DevMenuActions::IsEnabled()
{
	// A function-local static: its first initialisation is thread-safe.
	static const bool enabled = Platform::GetEnvironmentVariable("PINDOEDITOR_DEV_MENU") == "1";
	return enabled;
}

void DevMenuActions::SimulateCrash()
{
	// volatile, so the store is neither removed nor turned into a trap by the optimiser.
	volatile uint32_t* volatile address = nullptr;
	*address = 0xDEAD;
	std::terminate();
}

void DevMenuActions::SimulateHang()
{
	for (;;)
		std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace Vorna
