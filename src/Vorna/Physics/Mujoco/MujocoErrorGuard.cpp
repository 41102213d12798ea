#include "Vorna/Physics/Mujoco/MujocoErrorGuard.h"

#include "Vorna/Core/Log.h"

#include <mujoco/mujoco.h>

#include <cstdio>
#include <cstdlib>

namespace Vorna::MujocoErrorGuard {

namespace {

constexpr const char* LogTag = "Mujoco";

void OnWarning(const char* message)
{
	VN_CORE_WARN_TAG(LogTag, "MuJoCo warning: {}", message ? message : "");
}

[[noreturn]] void OnError(const char* message)
{
	const char* text = message ? message : "";
	VN_CORE_ERROR_TAG(LogTag, "MuJoCo error, ending the program: {}", text);
	// Seen even when logging is not running or the tag is filtered out.
	std::fprintf(stderr, "MuJoCo error, ending the program: %s\n", text);
	Log::FlushAll();
	std::fflush(nullptr);
	// No destructors and no exit handlers: MuJoCo's state may be half-written.
	std::_Exit(ExitStatus);
}

} // namespace

void Install()
{
	mju_user_warning = OnWarning;
	mju_user_error = OnError;
}

} // namespace Vorna::MujocoErrorGuard
