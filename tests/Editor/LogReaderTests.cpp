#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorLog.h"
#include "Vorna/Editor/LogReader.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <filesystem>
#include <fstream>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// Builds backing-file records by hand, in the stored form: 8-byte time, type byte, 2-byte flags,
// 4-byte length, then the text (little-endian, no padding).
std::string Record(uint64_t time, uint8_t type, int16_t flags, std::string_view text)
{
	std::string bytes;
	auto append = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
	append(time);
	append(type);
	append(flags);
	append(uint32_t(text.size()));
	bytes += text;
	return bytes;
}

class LogReaderTest : public ::testing::Test
{
protected:
	fs::path m_File = fs::temp_directory_path() / "EditorConsole.bin";

	void TearDown() override { fs::remove(m_File); }

	void Append(const std::string& bytes)
	{
		std::ofstream(m_File, std::ios::binary | std::ios::app) << bytes;
	}
};

} // namespace

TEST_F(LogReaderTest, IndexesCompleteRecordsAndFiltersByTypeAndLevel)
{
	Append(Record(100, 0, ConsoleMessageFlags::Info, "core info\n"));
	Append(Record(101, 1, ConsoleMessageFlags::Warning, "app warning\n"));
	Append(Record(102, 0, ConsoleMessageFlags::Error, "hub error\r\nsecond line\n"));
	Append(Record(103, 7, ConsoleMessageFlags::Error, "unknown type"));

	LogReader reader;
	reader.RefreshFrom(m_File);
	ASSERT_EQ(reader.GetRowCount(), 3u) << "a record of an unknown type is indexed but never shown";

	const ConsoleMessage third = reader.Get(2);
	EXPECT_EQ(third.Time, 102u);
	EXPECT_EQ(third.Type, EditorLogType::Core);
	EXPECT_EQ(third.Flags, ConsoleMessageFlags::Error);
	EXPECT_EQ(third.LongMessage, "hub error\r\nsecond line\n");
	EXPECT_EQ(third.ShortMessage, "hub error\xE2\x86\xB5second line");
	EXPECT_TRUE(reader.Get(3).LongMessage.empty());

	struct Case
	{
		bool ShowCore;
		bool ShowApp;
		uint16_t LevelMask;
		std::vector<uint64_t> Times;
	};
	const Case cases[] = {
		{ false, true, 7, { 101 } },
		{ true, false, 7, { 100, 102 } },
		{ true, true, ConsoleMessageFlags::Error | ConsoleMessageFlags::Warning, { 101, 102 } },
		{ true, true, 0, {} },
		{ true, true, 7, { 100, 101, 102 } },
	};
	for (const Case& filter : cases)
	{
		reader.SetFilters(filter.ShowCore, filter.ShowApp, filter.LevelMask);
		std::vector<uint64_t> times;
		for (size_t row = 0; row < reader.GetRowCount(); row++)
			times.push_back(reader.Get(row).Time);
		EXPECT_EQ(times, filter.Times) << filter.ShowCore << filter.ShowApp << filter.LevelMask;
	}
}

TEST_F(LogReaderTest, ATruncatedLastRecordWaitsUntilItIsComplete)
{
	const std::string last = Record(201, 1, ConsoleMessageFlags::Info, "written in two parts");
	Append(Record(200, 0, ConsoleMessageFlags::Info, "first"));
	Append(last.substr(0, 20));

	LogReader reader;
	reader.RefreshFrom(m_File);
	EXPECT_EQ(reader.GetRowCount(), 1u);

	Append(last.substr(20));
	reader.RefreshFrom(m_File);
	ASSERT_EQ(reader.GetRowCount(), 2u);
	EXPECT_EQ(reader.Get(1).LongMessage, "written in two parts");

	// A head claiming more text than the file holds is not a record either.
	Append(Record(202, 0, ConsoleMessageFlags::Info, "").substr(0, 11) + std::string("\xFF\xFF\xFF\x7F", 4));
	reader.RefreshFrom(m_File);
	EXPECT_EQ(reader.GetRowCount(), 2u);

	reader.Reset();
	EXPECT_EQ(reader.GetRowCount(), 0u);
	EXPECT_TRUE(reader.Get(0).LongMessage.empty());
}

TEST_F(LogReaderTest, FollowsTheEditorLog)
{
	Log::Init();
	LogReader reader;
	reader.Refresh();
	const size_t before = reader.GetRowCount();
	Log::GetEditorAppLogger()->warn("reader sees this");
	reader.Refresh();
	Log::Shutdown();

	ASSERT_EQ(reader.GetRowCount(), before + 1);
	const ConsoleMessage message = reader.Get(before);
	EXPECT_EQ(message.Type, EditorLogType::App);
	EXPECT_NE(message.LongMessage.find("reader sees this"), std::string::npos);
}

} // namespace Vorna
