#pragma once

// Shared by the benchmarks that time an engine call from C# beside the same body called natively:
// the runtime with the core assembly bound and the benchmark's own assembly loaded, the best-of-five
// timing and the row they print.

#include "Vorna/Script/ScriptGlue.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#ifndef TESSEL_MANAGED_DIR
#error "TESSEL_MANAGED_DIR names the folder of Tessel.Managed.dll and the benchmark's assembly"
#endif

namespace Vorna::Bench {

// The engine's load context with the core assembly, whose calls are bound, and the benchmark's
// assembly. The records stay where they are when the context moves.
struct ScriptBenchAssemblies
{
	Tessel::AssemblyLoadContext Context;
	Tessel::ManagedAssembly* Core = nullptr;
	Tessel::ManagedAssembly* Bench = nullptr;
};

// Starts `host` quietly and loads "<name>.dll" from the managed folder beside the core assembly;
// nullopt when the runtime or either assembly fails.
inline std::optional<ScriptBenchAssemblies> StartScriptBench(Tessel::HostInstance& host, std::string_view name)
{
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TESSEL_MANAGED_DIR;
	settings.MessageFilter = Tessel::MessageLevel::Warning | Tessel::MessageLevel::Error;
	if (host.Initialize(std::move(settings)) != Tessel::HostInitStatus::Success)
		return std::nullopt;
	ScriptBenchAssemblies assemblies{ host.CreateAssemblyLoadContext("VornaLoadContext", TESSEL_MANAGED_DIR) };
	assemblies.Core = &assemblies.Context.LoadAssembly(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll");
	assemblies.Bench = &assemblies.Context.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/" + std::string(name) + ".dll");
	if (assemblies.Core->m_LoadStatus != 0 || assemblies.Bench->m_LoadStatus != 0)
		return std::nullopt;
	ScriptGlue::RegisterGlue(*assemblies.Core);
	return assemblies;
}

// Nanoseconds per call of the best of five runs of `run`, which makes `calls` calls.
inline double BestNanosecondsPerCall(int64_t calls, auto run)
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = std::min(best, seconds * 1e9 / double(calls));
	}
	return best;
}

inline void PrintCallRow(const char* call, double native, double managed)
{
	std::printf("  %-50s native %8.2f ns/call, through the runtime %8.2f ns/call, runtime / native %6.2fx\n", call, native, managed,
		managed / native);
}

} // namespace Vorna::Bench
