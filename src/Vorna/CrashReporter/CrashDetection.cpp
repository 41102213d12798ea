#include "Vorna/CrashReporter/CrashDetection.h"

#include "Vorna/CrashReporter/ChildProcess.h"
#include "Vorna/CrashReporter/CrashReporter.h"
#include "Vorna/CrashReporter/SupervisorPipes.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace Vorna {

namespace {

constexpr const char* HandoverVariables[] = { "VORNA_SUPERVISED_CHILD", "VORNA_DUMP_PIPE_HANDLE", "VORNA_CONTROL_PIPE_HANDLE",
	"VORNA_SCREENSHOT_DONE_HANDLE" };

} // namespace

void DetectCrashesIfNeeded(int argc, char** argv, CrashReportingConfig config)
{
	if (const char* supervised = std::getenv("VORNA_SUPERVISED_CHILD"); supervised && *supervised)
	{
		// Gone before anything else starts, so programs this editor starts never think they are supervised.
		::unsetenv("VORNA_SUPERVISED_CHILD");
		return;
	}
	if (const char* detection = std::getenv("VORNA_CRASH_DETECTION"); detection && std::strcmp(detection, "0") == 0)
		return;

	std::optional<PipePair> events = MakeInheritablePipe();
	std::optional<PipePair> control = MakeInheritablePipe();
	std::optional<Wakeup> screenshotDone = Wakeup::MakeInheritable();
	if (!events || !control || !screenshotDone)
		return;

	PublishHandleToEnv("VORNA_DUMP_PIPE_HANDLE", events->Write);
	PublishHandleToEnv("VORNA_CONTROL_PIPE_HANDLE", control->Read);
	PublishHandleToEnv("VORNA_SCREENSHOT_DONE_HANDLE", screenshotDone->ReadEnd());
	::setenv("VORNA_SUPERVISED_CHILD", "1", 1);

	ChildProcess child = ChildProcess::SpawnSelf(argc, argv);

	for (const char* name : HandoverVariables)
		::unsetenv(name);
	events->Write.Close();
	control->Read.Close();
	// The supervisor keeps both ends of the wakeup, but the programs it starts (a screenshot tool)
	// must not inherit the child's end.
	::fcntl(screenshotDone->ReadEnd().Get(), F_SETFD, FD_CLOEXEC);

	if (child.GetPid() < 0 || !child.GetWatch().IsValid())
		return; // unsupervised; a child started without a watch goes on by itself

	SupervisedChild supervised;
	supervised.Process = std::move(child);
	supervised.Events = PipeReader(std::move(events->Read));
	supervised.Control = std::move(control->Write);
	supervised.ScreenshotDone = std::move(*screenshotDone);
	CrashpadDatabase database(config.CrashpadDir());
	CrashReporter reporter(config, std::move(supervised), std::move(database));
	reporter.Run();
}

} // namespace Vorna
