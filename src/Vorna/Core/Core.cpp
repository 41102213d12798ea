#include "Vorna/Core/Core.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/Memory.h"
#include "Vorna/Platform/Platform.h"

bool g_ApplicationRunning = true;

namespace Vorna {

void InitializeCore()
{
	Platform::Init();
	Allocator::Init();
	Log::Init();

	VN_CORE_TRACE_TAG("Core", VN_ENGINE_NAME " " VN_VERSION);
	VN_CORE_TRACE_TAG("Core", "Initializing...");
}

void ShutdownCore()
{
	VN_CORE_TRACE_TAG("Core", "Shutting down...");
	Log::Shutdown();
}

} // namespace Vorna
