#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace Vorna {

// The channel through which a thread other than the main one has the project's scripts built and
// reloaded: building and reloading belong to the main thread, so a request only marks a build as
// pending, the editor layer runs it at its next frame and the requester waits for the text. One
// request is pending at a time.
//
// Idle -> Requested (BuildScriptAssembly) -> Built (ProcessPendingBuild) -> Idle (the requester
// takes the text). A requester that gave up leaves the request pending; the next frame still
// builds, and the text is dropped.
class ScriptBuildTools
{
public:
	using BuildCallback = std::function<std::string()>;

	// How long a request waits for the main thread by default.
	static constexpr std::chrono::milliseconds DefaultRequestTimeout{ 30000 };

	// Stores the build to run on the main thread, replacing any earlier one. The tool interface
	// sets it whenever an editor host is attached. Any thread.
	static void SetBuildCallback(BuildCallback callback);
	// The stored callback; empty when none was set. Any thread.
	static BuildCallback GetBuildCallback();

	// Requests a build and waits for its text or for the request time-out. "ERROR: " and why when
	// no build was set, a request is already pending, the main thread did not build in time, or the
	// caller is the main thread itself (which could never serve its own request). Any thread but
	// the main one.
	static std::string BuildScriptAssembly();
	// Runs the pending build, if any, and hands its text to the requester; true when it built.
	// Costs no lock when nothing is pending. Main thread, once per frame.
	static bool ProcessPendingBuild();
	// True while a request waits for the main thread. Any thread.
	static bool IsBuildPending();

	// How long BuildScriptAssembly waits. Tests shorten it. Any thread.
	static void SetRequestTimeout(std::chrono::milliseconds timeout);
	static std::chrono::milliseconds GetRequestTimeout();
};

} // namespace Vorna
