#pragma once

#include <cstdint>

namespace Vorna {

enum class RendererAPIType : uint8_t
{
	None = 0,  // headless: no graphics device, the main window is a null window
	Vulkan = 1
};

// The graphics interface the engine renders through, chosen before the application is created.
class RendererAPI
{
public:
	static RendererAPIType Current() { return s_CurrentRendererAPI; }
	// Selects the interface: Vulkan, or None for a headless run. Any other value is a broken
	// invariant (fatal). Main thread, before the application is created.
	static void SetAPI(RendererAPIType type);

	static inline RendererAPIType s_CurrentRendererAPI = RendererAPIType::Vulkan;
};

} // namespace Vorna
