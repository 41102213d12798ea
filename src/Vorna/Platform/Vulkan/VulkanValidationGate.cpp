#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Vorna {

namespace {

std::atomic<uint64_t> s_ErrorCount = 0;
std::mutex s_HookMutex; // guards s_Hook
VulkanValidationGate::ErrorHook s_Hook;

} // namespace

bool VulkanValidationGate::IsEnabled()
{
	static const bool enabled = [] {
		const char* value = std::getenv("VORNA_VULKAN_VALIDATION");
		return value && std::strcmp(value, "1") == 0;
	}();
	return enabled;
}

void VulkanValidationGate::ReportError(const std::string& message)
{
	++s_ErrorCount;
	ErrorHook hook;
	{
		std::scoped_lock lock(s_HookMutex);
		hook = s_Hook;
	}
	if (hook)
		hook(message);
}

uint64_t VulkanValidationGate::GetErrorCount()
{
	return s_ErrorCount;
}

VulkanValidationGate::ErrorHook VulkanValidationGate::SetErrorHook(ErrorHook hook)
{
	std::scoped_lock lock(s_HookMutex);
	std::swap(s_Hook, hook);
	return hook;
}

} // namespace Vorna
