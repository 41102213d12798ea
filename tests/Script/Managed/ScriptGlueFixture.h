#pragma once

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"

#include <string>

namespace Vorna::ScriptGlueTest {

// Where the build laid out the managed assemblies.
std::string CoreAssemblyPath();
std::string TestScriptsPath();
std::string IncompleteCorePath(const char* variant);
std::string TesselManagedDirectory();
// The test project's client assembly; its server assembly sits beside it.
std::string ProjectAssemblyPath(const char* name);
// The expected registration order, one call name a line.
std::string CallNamesPath();

// The process's runtime, started once.
Tessel::HostInstance& Host();

// A load context holding the engine's core assembly and the test scripts, with the scripting API
// bound to it; unloaded (type cache cleared) when the test ends.
struct BoundCoreAssembly
{
	BoundCoreAssembly();
	~BoundCoreAssembly();
	Tessel::AssemblyLoadContext Context;
	Tessel::ManagedAssembly* Core = nullptr;
	Tessel::ManagedAssembly* Scripts = nullptr;
};

} // namespace Vorna::ScriptGlueTest
