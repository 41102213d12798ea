// Starts the engine core, reports what it found on the command line and shuts the core down.
// It stands in for the editor program until the editor exists.

#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"

#include <cstdio>

int main(int argc, char** argv)
{
	Vorna::InitializeCore();

	// "--headless" is a switch: the project path after it must stay positional.
	const Vorna::CommandLineParser parser(argc, argv, { "headless" }, false);
	const auto positional = parser.GetRawArgs();
	const bool headless = parser.HaveOpt("headless");

	VN_CORE_INFO_TAG("Core", "Core host started (headless: {}, project: '{}')", headless, positional.empty() ? "" : positional.front());
	std::printf("Pindo Engine %s core started; logs in %s\n", VN_VERSION, Vorna::Log::GetLogsDirectory().c_str());

	Vorna::ShutdownCore();
	std::printf("Core shut down cleanly\n");
	return 0;
}
