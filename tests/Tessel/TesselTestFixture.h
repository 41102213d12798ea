#pragma once

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"

#include <mutex>
#include <string>
#include <vector>

namespace TesselTest {

// The folder of Tessel.Managed.dll and the test assembly built beside it.
std::string ManagedDirectory();
std::string TestAssemblyPath();

// Records what the host reports, from any thread.
struct Recorder
{
	std::mutex Mutex;
	std::vector<std::string> Messages;
	std::vector<std::string> Exceptions;

	void Reset();
	std::vector<std::string> TakeExceptions();
	std::vector<std::string> TakeMessages();
};
Recorder& GetRecorder();

// Settings whose callbacks record into GetRecorder().
Tessel::HostSettings RecordingSettings();

// The process's runtime, started once with recording callbacks.
Tessel::HostInstance& Host();

// A load context holding the test assembly, unloaded when the test ends.
struct LoadedTestAssembly
{
	LoadedTestAssembly();
	~LoadedTestAssembly();
	Tessel::AssemblyLoadContext Context;
	Tessel::ManagedAssembly* Assembly = nullptr;
};

} // namespace TesselTest
