#include "AgentBridge/SceneTools/ScriptBuildTools.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "Vorna/Core/Log.h"

#include <atomic>
#include <future>
#include <mutex>

namespace Vorna {

namespace {

std::mutex s_CallbackMutex;
ScriptBuildTools::BuildCallback s_Callback;

std::atomic<int64_t> s_RequestTimeoutMs = ScriptBuildTools::DefaultRequestTimeout.count();

// Guards the pending flag's changes and the promise.
std::mutex s_BuildMutex;
// Read without the lock by the per-frame check.
std::atomic<bool> s_BuildPending = false;
std::promise<std::string> s_BuildPromise;

std::string RunBuild()
{
	const ScriptBuildTools::BuildCallback callback = ScriptBuildTools::GetBuildCallback();
	if (!callback)
		return "ERROR: Build callback not set.";
	try
	{
		return callback();
	}
	catch (const std::exception& exception)
	{
		return std::string("ERROR: Exception during build: ") + exception.what();
	}
	catch (...)
	{
		return "ERROR: Exception during build: unknown exception";
	}
}

} // namespace

void ScriptBuildTools::SetBuildCallback(BuildCallback callback)
{
	std::lock_guard lock(s_CallbackMutex);
	s_Callback = std::move(callback);
}

ScriptBuildTools::BuildCallback ScriptBuildTools::GetBuildCallback()
{
	std::lock_guard lock(s_CallbackMutex);
	return s_Callback;
}

std::string ScriptBuildTools::BuildScriptAssembly()
{
	if (!GetBuildCallback())
		return "ERROR: Build callback not set. EditorLayer may not be initialized.";
	// Only the main thread serves requests: waiting on it would freeze the editor for the whole
	// time-out and then fail.
	if (MainThreadDispatcher::IsMainThread())
		return "ERROR: BuildScriptAssembly must not be called on the main thread";

	// The requester keeps its own future: a shared one could be replaced by the next request
	// while this one still reads it.
	std::future<std::string> result;
	{
		std::lock_guard lock(s_BuildMutex);
		if (s_BuildPending.load())
			return "ERROR: A build is already in progress. Please wait for it to finish.";
		s_BuildPromise = std::promise<std::string>();
		result = s_BuildPromise.get_future();
		s_BuildPending.store(true);
	}
	VN_CORE_INFO("[ScriptBuildTools] Build requested, waiting for main thread...");

	try
	{
		if (result.wait_for(GetRequestTimeout()) != std::future_status::ready)
			return "ERROR: Build timed out waiting for main thread.";
		return result.get();
	}
	catch (const std::exception& exception)
	{
		return std::string("ERROR: Exception waiting for build: ") + exception.what();
	}
}

bool ScriptBuildTools::ProcessPendingBuild()
{
	if (!s_BuildPending.load(std::memory_order_acquire))
		return false;

	// Held for the whole build: a request made meanwhile waits here and then finds the channel idle.
	std::lock_guard lock(s_BuildMutex);
	if (!s_BuildPending.load())
		return false;
	VN_CORE_INFO("[ScriptBuildTools] Processing pending build on main thread...");
	s_BuildPromise.set_value(RunBuild());
	s_BuildPending.store(false);
	VN_CORE_INFO("[ScriptBuildTools] Pending build completed.");
	return true;
}

bool ScriptBuildTools::IsBuildPending() { return s_BuildPending.load(); }

void ScriptBuildTools::SetRequestTimeout(std::chrono::milliseconds timeout) { s_RequestTimeoutMs.store(timeout.count()); }

std::chrono::milliseconds ScriptBuildTools::GetRequestTimeout() { return std::chrono::milliseconds(s_RequestTimeoutMs.load()); }

} // namespace Vorna
