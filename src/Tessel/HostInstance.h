#pragma once

#include "Tessel/HostSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel {

class AssemblyLoadContext;

enum class HostInitStatus : int32_t
{
	Success = 0,
	// No Tessel.Managed.dll in the managed folder.
	ManagedAssemblyMissing = 1,
	// The runtime, our managed assembly or its Initialize did not start.
	ManagedInitFailed = 2,
	// Mono's class library was not found; checked before the runtime starts, which would abort.
	HostResolverMissing = 3,
};

// Writes "[Tessel](Level): text" to standard output; the default message callback.
void DefaultMessageCallback(std::string_view message, MessageLevel level);

// The embedded managed runtime. The runtime starts once per process and is never torn down (it
// cannot restart); a later instance binds to the running one. Initialize runs on the start-up
// thread, everything else on the main thread.
class HostInstance
{
public:
	// Starts (or joins) the runtime and binds every entry point. Callable once per instance.
	HostInitStatus Initialize(HostSettings settings);
	// Ends this instance's use of the runtime; the runtime itself stays loaded.
	void Shutdown();

	// A new, empty load context (an application domain), made current for later loads and calls.
	AssemblyLoadContext CreateAssemblyLoadContext(std::string_view name);
	AssemblyLoadContext CreateAssemblyLoadContext(std::string_view name, std::string_view baseDirectory);
	// Unloads the context's domain and its assembly records; the context stays usable as an empty one.
	void UnloadAssemblyLoadContext(AssemblyLoadContext& context);

private:
	bool InitializeTesselManaged();

	HostSettings m_Settings;
	std::string m_ManagedAssemblyPath;
	bool m_Initialized = false;
};

} // namespace Tessel
