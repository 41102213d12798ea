#include "Vorna/Editor/EditorLog.h"

#include "Vorna/Core/Log.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <tuple>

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
	// The Logs folder exists first, so the log this process creates has its console file.
	void SetUp() override
	{
		Log::Init();
		EditorLog::ClearAll();
	}
	void TearDown() override
	{
		EditorLog::ClearAll();
		Log::Shutdown();
	}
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

// The messages of one log file, in order, from the lines of one format: engine loggers write
// "[time] [level] NAME: message", the editor's "[date time] [NAME] [level] message" (each through
// a file sink of its own, whose buffers reach the file at different times). Continuation lines of
// a multi-line message are skipped.
std::vector<std::string> LogFileMessages(const std::filesystem::path& path, const std::string& loggerName, bool editorFormat)
{
	std::vector<std::string> messages;
	const std::string engineMarker = loggerName + ": ";
	const std::string editorMarker = "] [" + loggerName + "] [";
	for (const std::string& line : TestSupport::ReadLines(path))
	{
		if (!line.starts_with('['))
			continue;
		const size_t editorAt = line.find(editorMarker);
		const size_t engineAt = line.find(engineMarker);
		if (editorFormat && editorAt != std::string::npos)
			messages.push_back(line.substr(line.find("] ", editorAt + editorMarker.size()) + 2));
		else if (!editorFormat && editorAt == std::string::npos && engineAt != std::string::npos)
			messages.push_back(line.substr(engineAt + engineMarker.size()));
	}
	return messages;
}

TEST_F(EditorLogFileTest, ConsoleFileHoldsTheLoggedMessagesInOrder)
{
	const auto session = [this] {
		StartLog();
		VN_CORE_INFO_TAG("Core", "engine line");
		Log::GetEditorCoreLogger()->info("first core line");
		Log::GetEditorAppLogger()->warn("first app line");
		VN_WARN("application line");
		Log::GetEditorCoreLogger()->error("second core line\nwith a second row");
		Log::GetEditorAppLogger()->info("second app line");
		EditorLog::PushMessage(EditorLogType::App, MakeMessage("", 0));
		EditorLog::FlushBackingFile();
		Log::Shutdown();
		std::exit(0);
	};
	EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), "");

	const std::vector<Record> records = DecodeBackingFile(TestSupport::ReadTextFile(LogsFolder() / "EditorConsole.bin"));
	ASSERT_FALSE(records.empty());
	EXPECT_TRUE(records.back().Text.empty()) << "an empty text makes a bare 15-byte record";
	EXPECT_EQ(records.back().Type, 1);

	// Each log file's messages appear in the console file, with their log type, in the same order,
	// and the console file holds nothing else.
	for (const auto& [file, logger, type] : { std::tuple{ "VORNA.log", "VORNA", 0 }, std::tuple{ "APP.log", "APP", 1 } })
	{
		SCOPED_TRACE(file);
		std::vector<const Record*> ofType;
		for (const Record& record : records)
		{
			if (record.Type == type && !record.Text.empty())
				ofType.push_back(&record);
		}
		size_t fileMessages = 0;
		for (const bool editorFormat : { false, true })
		{
			const std::vector<std::string> messages = LogFileMessages(LogsFolder() / file, logger, editorFormat);
			fileMessages += messages.size();
			size_t next = 0;
			for (const std::string& message : messages)
			{
				while (next < ofType.size() && ofType[next]->Text.find(message) == std::string::npos)
					++next;
				ASSERT_LT(next, ofType.size()) << "missing or out of order: " << message;
				EXPECT_GT(ofType[next]->Time, 1700000000);
				++next;
			}
		}
		EXPECT_EQ(fileMessages, ofType.size());
	}
	const auto second = std::ranges::find_if(records, [](const Record& record) { return record.Text.find("second core line\nwith a second row") != std::string::npos; });
	ASSERT_NE(second, records.end());
	EXPECT_EQ(second->Flags, ConsoleMessageFlags::Error);
}

TEST_F(EditorLogFileTest, UnopenableConsoleFileIsReportedToTheFileLogOnly)
{
	const auto session = [this] {
		StartLog();
		// A folder where the console file belongs cannot be opened as a file.
		std::filesystem::create_directories(LogsFolder() / "EditorConsole.bin");
		std::vector<std::string> console;
		EditorLog::AddListener([&console](const ConsoleMessage& message) { console.push_back(message.LongMessage); });
		Log::GetEditorAppLogger()->warn("logged without a console file");
		Log::Shutdown();
		// The report went to the file only; the console saw just the message itself.
		if (console.size() != 1 || console[0].find("logged without a console file") == std::string::npos)
			std::exit(1);
		std::exit(0);
	};
	EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), "");

	const std::string coreFile = TestSupport::ReadTextFile(LogsFolder() / "VORNA.log");
	EXPECT_NE(coreFile.find("[EditorLog] Could not open console backing file"), std::string::npos);
	EXPECT_NE(TestSupport::ReadTextFile(LogsFolder() / "APP.log").find("logged without a console file"), std::string::npos);
}

} // namespace Vorna
