#include "Vorna/Editor/EditorLog.h"

#include "Vorna/Core/Log.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Vorna {

namespace {

ConsoleMessage MakeMessage(std::string text, int16_t flags)
{
	ConsoleMessage message;
	message.LongMessage = std::move(text);
	message.Flags = flags;
	message.Time = 1700000000;
	return message;
}

// The texts held for one severity, oldest first.
std::vector<std::string> BufferTexts(int16_t flags)
{
	std::vector<std::string> texts;
	EditorLog::Lock();
	const auto& buffers = EditorLog::GetRingBuffers();
	if (const auto it = buffers.find(flags); it != buffers.end())
	{
		for (uint64_t i = 0; i < it->second.GetCount(); ++i)
			texts.push_back(it->second[i].LongMessage);
	}
	EditorLog::Unlock();
	return texts;
}

struct Record
{
	int64_t Time = 0;
	uint8_t Type = 0;
	int16_t Flags = 0;
	std::string Text;
};

// Decodes the backing file by its documented layout: 15-byte heads, then the text.
std::vector<Record> DecodeBackingFile(const std::string& bytes)
{
	std::vector<Record> records;
	size_t offset = 0;
	while (offset + 15 <= bytes.size())
	{
		Record record;
		uint32_t length = 0;
		std::memcpy(&record.Time, bytes.data() + offset, 8);
		std::memcpy(&record.Type, bytes.data() + offset + 8, 1);
		std::memcpy(&record.Flags, bytes.data() + offset + 9, 2);
		std::memcpy(&length, bytes.data() + offset + 11, 4);
		record.Text = bytes.substr(offset + 15, length);
		offset += 15 + length;
		records.push_back(record);
	}
	EXPECT_EQ(offset, bytes.size()) << "the file ends on a record boundary";
	return records;
}

} // namespace

class EditorLogTest : public ::testing::Test
{
protected:
	void SetUp() override { EditorLog::ClearAll(); }
	void TearDown() override { EditorLog::ClearAll(); }
};

TEST_F(EditorLogTest, FullSeverityDropsItsOwnOldestMessageOnly)
{
	EditorLog::PushMessage(EditorLogType::Core, MakeMessage("info", ConsoleMessageFlags::Info));
	EditorLog::PushMessage(EditorLogType::Core, MakeMessage("error", ConsoleMessageFlags::Error));
	for (int i = 0; i < 1001; ++i)
		EditorLog::PushMessage(EditorLogType::Core, MakeMessage("warning " + std::to_string(i), ConsoleMessageFlags::Warning));

	const std::vector<std::string> warnings = BufferTexts(ConsoleMessageFlags::Warning);
	ASSERT_EQ(warnings.size(), EditorLog::k_RetentionPerLevel);
	EXPECT_EQ(warnings.front(), "warning 1");
	EXPECT_EQ(warnings.back(), "warning 1000");
	EXPECT_EQ(BufferTexts(ConsoleMessageFlags::Info), std::vector<std::string>{ "info" });
	EXPECT_EQ(BufferTexts(ConsoleMessageFlags::Error), std::vector<std::string>{ "error" });
}

TEST_F(EditorLogTest, ClearingOneTypeKeepsTheOthersInOrderAndNumberingGoesOn)
{
	std::vector<uint64_t> sequences;
	const auto listener = EditorLog::AddListener([&sequences](const ConsoleMessage& message) { sequences.push_back(message.Sequence); });
	const uint64_t changesBefore = EditorLog::GetChangeCounter();

	const std::pair<EditorLogType, const char*> pushed[] = {
		{ EditorLogType::Core, "c1" }, { EditorLogType::App, "a1" }, { EditorLogType::Core, "c2" }, { EditorLogType::App, "a2" }, { EditorLogType::Core, "c3" }
	};
	for (const auto& [type, text] : pushed)
		EditorLog::PushMessage(type, MakeMessage(text, ConsoleMessageFlags::Warning));
	EditorLog::Clear(EditorLogType::App);
	EXPECT_EQ(BufferTexts(ConsoleMessageFlags::Warning), (std::vector<std::string>{ "c1", "c2", "c3" }));

	EditorLog::ClearAll();
	EXPECT_TRUE(BufferTexts(ConsoleMessageFlags::Warning).empty());
	EditorLog::PushMessage(EditorLogType::App, MakeMessage("after", ConsoleMessageFlags::Info));
	EditorLog::RemoveListener(listener);

	EXPECT_EQ(EditorLog::GetChangeCounter(), changesBefore + 8) << "six pushes and two clears";
	ASSERT_EQ(sequences.size(), 6u);
	for (size_t i = 1; i < sequences.size(); ++i)
		EXPECT_EQ(sequences[i], sequences[i - 1] + 1);
}

TEST_F(EditorLogTest, MixedOrNoSeverityIsAnnouncedButNotKept)
{
	std::vector<std::string> seen;
	const auto listener = EditorLog::AddListener([&seen](const ConsoleMessage& message) { seen.push_back(message.LongMessage); });
	EditorLog::PushMessage(EditorLogType::Core, MakeMessage("none", 0));
	EditorLog::PushMessage(EditorLogType::Core, MakeMessage("mixed", 3));
	EditorLog::RemoveListener(listener);

	EXPECT_EQ(seen, (std::vector<std::string>{ "none", "mixed" }));
	for (const int16_t flags : { 0, 1, 2, 3, 4 })
		EXPECT_TRUE(BufferTexts(flags).empty()) << flags;
}

TEST_F(EditorLogTest, ListenersGetIdsInOrderAndAListenerThatLogsIsNotCalledAgain)
{
	Log::Init();
	std::vector<std::string> seen;
	const EditorLog::ListenerID first = EditorLog::AddListener([&seen](const ConsoleMessage& message) {
		seen.push_back(message.LongMessage);
		Log::GetEditorAppLogger()->warn("echo of a message");
	});
	const EditorLog::ListenerID second = EditorLog::AddListener({});
	EXPECT_EQ(second, first + 1);

	// The listener logs on the logger that is announcing the trigger, from inside its sink.
	Log::GetEditorAppLogger()->info("trigger");
	EditorLog::RemoveListener(first);
	EditorLog::RemoveListener(second);
	EditorLog::RemoveListener(999999); // unknown: nothing happens
	Log::Shutdown();

	ASSERT_EQ(seen.size(), 1u);
	EXPECT_NE(seen[0].find("trigger"), std::string::npos);
	const std::vector<std::string> warnings = BufferTexts(ConsoleMessageFlags::Warning);
	ASSERT_EQ(warnings.size(), 1u) << "the listener's own message is stored";
	EXPECT_NE(warnings[0].find("echo of a message"), std::string::npos);
}

TEST_F(EditorLogTest, RemovedListenerIsNeverCalledAfterRemoveReturns)
{
	std::atomic<bool> stop = false;
	std::thread logger([&stop] {
		while (!stop)
			EditorLog::PushMessage(EditorLogType::App, MakeMessage("busy", ConsoleMessageFlags::Info));
	});
	for (int round = 0; round < 200; ++round)
	{
		std::atomic<bool> removed = false;
		std::atomic<int> lateCalls = 0;
		const auto id = EditorLog::AddListener([&removed, &lateCalls](const ConsoleMessage&) {
			if (removed)
				++lateCalls;
		});
		std::this_thread::yield();
		EditorLog::RemoveListener(id);
		removed = true;
		std::this_thread::yield();
		EXPECT_EQ(lateCalls, 0);
	}
	stop = true;
	logger.join();
}

// A whole logging session in a child process, which starts its own Logs folder and console file.
class EditorLogFileTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::filesystem::path LogsFolder() const { return m_Root / ("PindoEngine-" + std::to_string(getuid())) / "Logs"; }

	void StartLog() const
	{
		setenv("TMPDIR", m_Root.c_str(), 1);
		Log::Init();
	}
};

TEST_F(EditorLogFileTest, ConsoleFileHoldsTheLoggedMessagesInOrder)
{
	const auto session = [this] {
		StartLog();
		Log::GetEditorCoreLogger()->info("first core line");
		Log::GetEditorAppLogger()->warn("first app line");
		Log::GetEditorCoreLogger()->error("second core line\nwith a second row");
		Log::GetEditorAppLogger()->info("second app line");
		EditorLog::PushMessage(EditorLogType::App, MakeMessage("", 0));
		EditorLog::FlushBackingFile();
		Log::Shutdown();
		std::exit(0);
	};
	EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), "");

	const std::vector<Record> records = DecodeBackingFile(TestSupport::ReadTextFile(LogsFolder() / "EditorConsole.bin"));
	ASSERT_EQ(records.size(), 5u);
	const std::pair<const char*, uint8_t> expected[] = {
		{ "first core line", 0 }, { "first app line", 1 }, { "second core line\nwith a second row", 0 }, { "second app line", 1 }
	};
	for (size_t i = 0; i < std::size(expected); ++i)
	{
		EXPECT_NE(records[i].Text.find(expected[i].first), std::string::npos) << i;
		EXPECT_EQ(records[i].Type, expected[i].second) << i;
		EXPECT_GT(records[i].Time, 1700000000);
	}
	EXPECT_EQ(records[1].Flags, ConsoleMessageFlags::Warning);
	EXPECT_EQ(records[2].Flags, ConsoleMessageFlags::Error);
	EXPECT_TRUE(records[4].Text.empty()) << "an empty text makes a bare 15-byte record";

	// The log files hold the same messages in the same order.
	const std::string coreFile = TestSupport::ReadTextFile(LogsFolder() / "VORNA.log");
	const std::string appFile = TestSupport::ReadTextFile(LogsFolder() / "APP.log");
	EXPECT_LT(coreFile.find("first core line"), coreFile.find("second core line"));
	EXPECT_LT(appFile.find("first app line"), appFile.find("second app line"));
	EXPECT_NE(appFile.find("second app line"), std::string::npos);
}

TEST_F(EditorLogFileTest, UnopenableConsoleFileIsReportedToTheFileLogOnly)
{
	const auto session = [this] {
		StartLog();
		// A folder where the console file belongs cannot be opened as a file.
		std::filesystem::create_directories(LogsFolder() / "EditorConsole.bin");
		Log::GetEditorAppLogger()->warn("logged without a console file");
		Log::Shutdown();
		std::exit(0);
	};
	EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), "");

	const std::string coreFile = TestSupport::ReadTextFile(LogsFolder() / "VORNA.log");
	EXPECT_NE(coreFile.find("[EditorLog] Could not open console backing file"), std::string::npos);
	EXPECT_NE(TestSupport::ReadTextFile(LogsFolder() / "APP.log").find("logged without a console file"), std::string::npos);
}

} // namespace Vorna
