#include "Vorna/Core/Log.h"
#include "Vorna/Data/Parquet/ParquetWriter.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace Vorna::Data {

namespace {

constexpr const char* SessionVariable = "VORNA_CRASH_TEST_SESSION";
constexpr const char* Report = "closed data file ";

std::filesystem::path DataFile(const std::filesystem::path& session, int32_t file)
{
	return session / "data" / "chunk-000" / fmt::format("file-{:03d}.parquet", file);
}

bool EndsWithParquetFooter(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary | std::ios::ate);
	if (!file || file.tellg() < 12)
		return false;
	file.seekg(-4, std::ios::end);
	char magic[4] = {};
	file.read(magic, 4);
	return std::string(magic, 4) == "PAR1";
}

} // namespace

// The recording that the crash test kills: episodes of 60 rows at the 50 Hz pace of a real
// session, one data file each; every data file that appears under its dataset name is reported
// on standard output. Runs only when the crash test starts it.
TEST(ParquetCrashChild, DISABLED_RecordsUntilKilled)
{
	const char* session = std::getenv(SessionVariable);
	ASSERT_TRUE(session);
	Log::Init();
	RecordingSessionInfo info;
	info.Meta.SessionPath = session;
	info.Meta.ActionNames = { "a", "b" };
	info.Meta.ObservationNames = { "x", "y", "z" };
	DataConfig config;
	config.EnableRecordVideo = false;
	ParquetWriter writer;
	ASSERT_TRUE(writer.Init(info, config));
	ASSERT_TRUE(writer.StartSession());

	for (int32_t episode = 0; episode < 1000; ++episode)
	{
		writer.BeginEpisode(uint32_t(episode));
		for (int64_t first = 0; first < 60; first += 50)
		{
			std::shared_ptr<TimeSliceBuffer> batch;
			while (!(batch = writer.GetFreeBuffer()))
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			for (int64_t frame = first; frame < std::min<int64_t>(first + 50, 60); ++frame)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
				batch->BeginRow({ 1, episode, frame, double(frame) / 50.0, 0 });
				batch->Actions.insert(batch->Actions.end(), { double(frame), 1.0 });
				batch->Observations.insert(batch->Observations.end(), { 1.0, 2.0, double(episode) });
				batch->FinishRow();
			}
			writer.SubmitBatch(std::move(batch));
		}
		writer.EndEpisode(true, {});
		// Reported once the file is in place and the dataset description lists its episode.
		const std::string listed = fmt::format("\"total_episodes\": {},", episode + 1);
		while (!std::filesystem::exists(DataFile(session, episode)) ||
			TestSupport::ReadTextFile(std::filesystem::path(session) / "meta" / "info.json").find(listed) == std::string::npos)
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		std::printf("%s%d\n", Report, episode);
		std::fflush(stdout);
	}
}

class ParquetCrashTest : public TestSupport::TemporaryFolderTest
{
};

// A recording killed with SIGKILL after its third closed data file leaves a dataset the checker
// accepts, with at least those three episodes, and no file under a data-file name without its footer.
TEST_F(ParquetCrashTest, AKilledRecordingLeavesACompleteDataset)
{
	const std::filesystem::path session = m_Root / "session";
	setenv(SessionVariable, session.c_str(), 1);
	ProcessInfo child;
	child.FilePath = FileSystem::GetExePath();
	child.Arguments = { "--gtest_also_run_disabled_tests", "--gtest_filter=ParquetCrashChild.DISABLED_RecordsUntilKilled" };
	child.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(child);
	unsetenv(SessionVariable);
	ASSERT_NE(process, 0u);

	std::string output;
	size_t reports = 0;
	char buffer[512];
	while (reports < 3)
	{
		const uint64_t read = ProcessHelper::ReadProcessOutput(process, buffer, sizeof(buffer));
		if (read == 0)
			break;
		output.append(buffer, read);
		reports = 0;
		for (size_t at = output.find(Report); at != std::string::npos; at = output.find(Report, at + 1))
			++reports;
	}
	ProcessHelper::KillProcess(process);
	const ProcessResult ended = ProcessHelper::WaitProcess(process);
	ASSERT_EQ(reports, 3u) << output << ended.Output;
	EXPECT_EQ(ended.ExitCode, -SIGKILL);

	for (const auto& entry : std::filesystem::directory_iterator(session / "data" / "chunk-000"))
	{
		const std::string name = entry.path().filename().string();
		if (name.starts_with("file-"))
		{
			EXPECT_TRUE(EndsWithParquetFooter(entry.path())) << name;
		}
	}

	ProcessInfo check;
	check.FilePath = TestSupport::DepsPythonPath();
	check.Arguments = { (TestSupport::ToolsSourceDirectory() / "check_dataset.py").string(), session.string() };
	check.RedirectOutput = true;
	const ProcessResult checked = ProcessHelper::WaitProcess(ProcessHelper::StartProcess(check));
	EXPECT_EQ(checked.ExitCode, 0) << checked.Output;

	const std::string info = TestSupport::ReadTextFile(session / "meta" / "info.json");
	const size_t at = info.find("\"total_episodes\": ");
	ASSERT_NE(at, std::string::npos) << info;
	EXPECT_GE(std::stoi(info.substr(at + 18)), 3) << info;
}

} // namespace Vorna::Data
