#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Vorna {

// The switch that runs Vulkan under the validation layer with synchronisation validation, and the
// count of error reports made while it is on. Test programs, harnesses and benchmarks turn it on
// through the environment (VORNA_VULKAN_VALIDATION=1) and fail when anything was reported. Any
// thread.
class VulkanValidationGate
{
public:
	using ErrorHook = std::function<void(const std::string& message)>;

	// Whether VORNA_VULKAN_VALIDATION is set to 1 (read once).
	static bool IsEnabled();
	// Counts an error-kind validation report and hands it to the hook.
	static void ReportError(const std::string& message);
	static uint64_t GetErrorCount();
	// Called on the reporting thread for each error; empty removes it. Returns the previous hook.
	static ErrorHook SetErrorHook(ErrorHook hook);
};

} // namespace Vorna
