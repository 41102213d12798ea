#include "Tessel/TesselTestFixture.h"

#include "Tessel/TypeCache.h"

#include <gtest/gtest.h>

namespace TesselTest {

std::string ManagedDirectory()
{
	return TESSEL_MANAGED_DIR;
}

std::string TestAssemblyPath()
{
	return ManagedDirectory() + "/TesselTestAssembly.dll";
}

void Recorder::Reset()
{
	std::lock_guard lock(Mutex);
	Messages.clear();
	Exceptions.clear();
}

std::vector<std::string> Recorder::TakeExceptions()
{
	std::lock_guard lock(Mutex);
	return std::exchange(Exceptions, {});
}

std::vector<std::string> Recorder::TakeMessages()
{
	std::lock_guard lock(Mutex);
	return std::exchange(Messages, {});
}

Recorder& GetRecorder()
{
	static Recorder s_Recorder;
	return s_Recorder;
}

Tessel::HostSettings RecordingSettings()
{
	Tessel::HostSettings settings;
	settings.ManagedDirectory = ManagedDirectory();
	settings.MessageCallback = [](std::string_view message, Tessel::MessageLevel) {
		std::lock_guard lock(GetRecorder().Mutex);
		GetRecorder().Messages.emplace_back(message);
	};
	settings.ExceptionCallback = [](std::string_view message) {
		std::lock_guard lock(GetRecorder().Mutex);
		GetRecorder().Exceptions.emplace_back(message);
	};
	return settings;
}

Tessel::HostInstance& Host()
{
	static Tessel::HostInstance s_Host;
	static const Tessel::HostInitStatus s_Status = s_Host.Initialize(RecordingSettings());
	EXPECT_EQ(s_Status, Tessel::HostInitStatus::Success);
	return s_Host;
}

LoadedTestAssembly::LoadedTestAssembly()
{
	Context = Host().CreateAssemblyLoadContext("TesselTests");
	Assembly = &Context.LoadAssembly(TestAssemblyPath());
	GetRecorder().Reset();
}

LoadedTestAssembly::~LoadedTestAssembly()
{
	Host().UnloadAssemblyLoadContext(Context);
	Tessel::TypeCache::Get().Clear();
}

} // namespace TesselTest
