#include "Vorna/CrashReporter/CrashReportingConfig.h"

#include "Vorna/Platform/Platform.h"

#include <fmt/format.h>

namespace Vorna {

std::filesystem::path CrashReportingConfig::ReportsDir() const
{
	const std::filesystem::path folder = StorageDirectory / "CrashReports";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
		Platform::WriteDebugTrace(fmt::format("[Crash] Cannot create the crash report folder {}: {}\n", folder.string(), error.message()));
	return folder;
}

} // namespace Vorna
