#include "Vorna/Core/Thread.h"
#include "Vorna/Platform/ProcessMemoryStats.h"
#include "Vorna/Platform/SystemInfo.h"
#include "Vorna/Platform/WindowHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <pthread.h>

namespace Vorna {

namespace {

std::string OwnThreadName()
{
	char name[32] = {};
	pthread_getname_np(pthread_self(), name, sizeof(name));
	return name;
}

// The one "<key> <n> kB" value of /proc/self/status, in bytes.
uint64_t StatusValue(const std::string& key)
{
	std::ifstream status("/proc/self/status");
	for (std::string line; std::getline(status, line);)
	{
		if (line.starts_with(key + ":"))
			return std::stoull(line.substr(key.size() + 1)) * 1024;
	}
	return 0;
}

} // namespace

TEST(ThreadTest, ThreadsCarryTheirNameCutToFifteenBytes)
{
	const std::pair<std::string, std::string> cases[] = {
		{ "Asset Thread", "Asset Thread" },
		{ "Vorna Audio Thread", "Vorna Audio Thr" },
		// A two-byte character straddling byte 15 is dropped whole, not split.
		{ "Robot Controls \xC3\xA9", "Robot Controls " },
		{ "Robot Contro \xC3\xA9x", "Robot Contro \xC3\xA9" },
	};
	for (const auto& [name, expected] : cases)
	{
		std::string seen;
		Thread thread(name);
		thread.Start([&seen] {
			// Naming happens right after the start; wait until it is visible.
			for (int i = 0; i < 200 && seen.empty(); i++)
			{
				const std::string current = OwnThreadName();
				if (current != "VornaTests")
					seen = current;
				else
					std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
		});
		EXPECT_NE(thread.GetID(), std::thread::native_handle_type(0));
		thread.Join();
		EXPECT_EQ(seen, expected);
	}

	std::string own;
	std::thread([&own] {
		Thread::SetOwnName("Render Thread");
		own = OwnThreadName();
	}).join();
	EXPECT_EQ(own, "Render Thread");

	Thread never("Never");
	never.Join();
	EXPECT_EQ(never.GetID(), std::thread::native_handle_type(0));
}

TEST(ProcessMemoryTest, FiguresComeFromProcStatus)
{
	const auto block = std::make_unique<char[]>(64 << 20);
	std::fill_n(block.get(), 64 << 20, 1);

	const ProcessMemoryStats basic = Memory::GetProcessMemoryStats();
	EXPECT_EQ(basic.CommitBytes, basic.WorkingSetBytes);
	EXPECT_GE(basic.WorkingSetBytes, uint64_t(64 << 20));
	EXPECT_GE(basic.PeakWorkingSetBytes, basic.WorkingSetBytes);
	EXPECT_EQ(basic.PrivateBytes, 0u);
	EXPECT_NEAR(double(basic.PeakWorkingSetBytes), double(StatusValue("VmHWM")), double(16 << 20));

	const ProcessMemoryStats detailed = Memory::GetProcessMemoryStatsDetailed();
	EXPECT_GE(detailed.PrivateBytes, uint64_t(64 << 20));
	EXPECT_EQ(detailed.ImageBytes, StatusValue("VmExe") + StatusValue("VmLib"));
	EXPECT_GT(detailed.SharedBytes, 0u);
	EXPECT_EQ(detailed.HeapCount, 0u);
}

TEST(SystemInfoTest, NamesTheSystemAndProcessor)
{
	const std::string os = SystemInfo::GetOsVersion();
	EXPECT_FALSE(os.empty());
	EXPECT_EQ(os.find('"'), std::string::npos);

	std::ifstream cpuInfo("/proc/cpuinfo");
	const std::string text((std::istreambuf_iterator<char>(cpuInfo)), {});
	if (text.find("model name") != std::string::npos)
	{
		EXPECT_FALSE(SystemInfo::GetCpuName().empty());
		EXPECT_NE(text.find(SystemInfo::GetCpuName()), std::string::npos) << SystemInfo::GetCpuName();
	}
	EXPECT_EQ(SystemInfo::GetCpuName().find(':'), std::string::npos);
}

TEST(WindowHelpersTest, NoWindowMeansNothingToDo)
{
	const uint8_t notAnImage[] = { 1, 2, 3 };
	SetWindowIcon(nullptr, notAnImage, sizeof(notAnImage));
	ConfigureWindowForCustomTitleBar(nullptr, 40.0f);
	EXPECT_FALSE(IsWindowInLiveResize(nullptr));
	EXPECT_FALSE(IsWindowFullscreen(nullptr));
}

} // namespace Vorna
