#include "PindoEditor/EntryPoint.h"

#include "PindoEditor/CreateApplication.h"
#include "PindoEditor/TerminationSignals.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Base.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"

#include <cstdio>

namespace Vorna {

int Main(int argc, char** argv)
{
	// First of all: the process the user started becomes the supervisor here and never returns.
	StartCrashSupervision(argc, argv);
	TerminationSignals::Install();
	int exitCode = 0;
	while (g_ApplicationRunning)
	{
		InitializeCore();
		Application* application = CreateApplication(argc, argv);
		application->Run();
		exitCode = application->GetExitCode();
		delete application;
		ShutdownCore();
	}
	// Everything else went to the log files; this line says where they are.
	std::printf("Pindo Editor %s ended; logs in %s\n", VN_VERSION, Log::GetLogsDirectory().c_str());
	return exitCode;
}

} // namespace Vorna
