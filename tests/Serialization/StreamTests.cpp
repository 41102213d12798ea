#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

namespace Vorna {

namespace {

// A structured element that writes itself, as asset formats do.
struct Waypoint
{
	std::string Name;
	float Height = 0.0f;

	static void Serialize(StreamWriter* writer, const Waypoint& point)
	{
		writer->WriteString(point.Name);
		writer->WriteRaw(point.Height);
	}
	static void Deserialize(StreamReader* reader, Waypoint& point)
	{
		reader->ReadString(point.Name);
		reader->ReadRaw(point.Height);
	}
	bool operator==(const Waypoint&) const = default;
};

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts)
{
	Bytes all;
	for (const Bytes& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

Bytes Text(std::string_view text)
{
	return Bytes(text.begin(), text.end());
}

class StreamTest : public TestSupport::TemporaryFolderTest
{
protected:
	Bytes ReadFileBytes(const std::filesystem::path& path)
	{
		const std::string text = TestSupport::ReadTextFile(path);
		return Bytes(text.begin(), text.end());
	}

	void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes)
	{
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
	}

	// The bytes a writer produces, through a file writer and through a memory writer alike.
	std::vector<Bytes> WriteBothWays(const std::function<void(StreamWriter&)>& write)
	{
		const std::filesystem::path path = m_Root / "out.bin";
		{
			FileStreamWriter fileWriter(path);
			write(fileWriter);
			EXPECT_TRUE(fileWriter.IsStreamGood());
		}

		Buffer buffer;
		MemoryStreamWriter memoryWriter(buffer, 256);
		write(memoryWriter);
		EXPECT_TRUE(memoryWriter.IsStreamGood());
		Bytes memoryBytes(buffer.Data, buffer.Data + memoryWriter.GetStreamPosition());
		buffer.Release();
		return { ReadFileBytes(path), memoryBytes };
	}
};

} // namespace

TEST_F(StreamTest, StoredFormsMatchTheirGoldenBytes)
{
	const std::pair<std::function<void(StreamWriter&)>, Bytes> cases[] = {
		{ [](StreamWriter& w) { w.WriteString("ninechars"); }, Concat({ { 9, 0, 0, 0, 0, 0, 0, 0 }, Text("ninechars") }) },
		{ [](StreamWriter& w) { w.WriteString(""); }, Bytes(8, 0) },
		{ [](StreamWriter& w) { w.WriteZero(3); }, Bytes(3, 0) },
		{ [](StreamWriter& w) {
			 char bytes[] = { 'a', 'b' };
			 w.WriteBuffer(Buffer(bytes, 2), false);
		 },
			Text("ab") },
		{ [](StreamWriter& w) {
			 char bytes[] = { 'a', 'b' };
			 w.WriteBuffer(Buffer(bytes, 2));
		 },
			Concat({ { 2, 0, 0, 0, 0, 0, 0, 0 }, Text("ab") }) },
		{ [](StreamWriter& w) { w.WriteArray(std::vector<uint16_t>{ 0x0102, 0x0304 }); }, { 2, 0, 0, 0, 0x02, 0x01, 0x04, 0x03 } },
		{ [](StreamWriter& w) { w.WriteArray(std::vector<uint16_t>{ 7 }, false); }, { 7, 0 } },
		{ [](StreamWriter& w) { w.WriteArray(std::vector<std::string>{ "x" }); }, Concat({ { 1, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, Text("x") }) },
		{ [](StreamWriter& w) { w.WriteMap(std::map<std::string, int32_t>{ { "k", -2 } }); },
			Concat({ { 1, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, Text("k"), { 0xFE, 0xFF, 0xFF, 0xFF } }) },
		{ [](StreamWriter& w) { w.WriteArray(std::vector<Waypoint>{ { "p", 1.0f } }); },
			Concat({ { 1, 0, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, Text("p"), { 0x00, 0x00, 0x80, 0x3F } }) },
	};
	for (size_t i = 0; i < std::size(cases); i++)
	{
		for (const Bytes& written : WriteBothWays(cases[i].first))
			EXPECT_EQ(written, cases[i].second) << "case " << i;
	}
}

TEST_F(StreamTest, ReadersGiveBackWhatWritersWrote)
{
	const std::filesystem::path path = m_Root / "round.bin";
	const std::vector<Waypoint> points = { { "start", 0.5f }, { "", -3.0f } };
	const std::unordered_map<uint32_t, std::string> names = { { 1, "one" }, { 2, "two" } };
	{
		FileStreamWriter writer(path);
		writer.WriteString("header");
		writer.WriteArray(points);
		writer.WriteMap(names);
		char raw[] = { 1, 2, 3 };
		writer.WriteBuffer(Buffer(raw, 3), false);
		ASSERT_TRUE(writer.Close());
	}

	const Buffer bytes = FileSystem::ReadBytes(path);
	std::unique_ptr<StreamReader> readers[] = { std::make_unique<FileStreamReader>(path), std::make_unique<MemoryStreamReader>(bytes) };
	for (const std::unique_ptr<StreamReader>& reader : readers)
	{
		std::string header;
		std::vector<Waypoint> readPoints;
		std::unordered_map<uint32_t, std::string> readNames;
		Buffer raw;
		EXPECT_TRUE(reader->ReadString(header));
		EXPECT_TRUE(reader->ReadArray(readPoints));
		EXPECT_TRUE(reader->ReadMap(readNames));
		EXPECT_TRUE(reader->ReadBuffer(raw, 3));
		EXPECT_TRUE(reader->IsStreamGood());
		EXPECT_EQ(header, "header");
		EXPECT_EQ(readPoints, points);
		EXPECT_EQ(readNames, names);
		ASSERT_EQ(raw.Size, 3u);
		EXPECT_EQ(raw.Data[2], 3);
		raw.Release();
		EXPECT_EQ(reader->GetRemainingBytes(), 0u);
	}
	Buffer(bytes).Release();
}

TEST_F(StreamTest, CorruptLengthsAreRefusedBeforeAnyAllocation)
{
	// A length of 2^62 with four bytes behind it: a reader that trusted it would try to allocate
	// four exbibytes.
	const Bytes corrupt = Concat({ { 0, 0, 0, 0, 0, 0, 0, 0x40 }, Text("abcd") });
	const Bytes corruptCount = Concat({ { 0xFF, 0xFF, 0xFF, 0xFF }, Text("abcd") });
	const std::filesystem::path path = m_Root / "corrupt.bin";
	const std::filesystem::path countPath = m_Root / "count.bin";
	WriteFileBytes(path, corrupt);
	WriteFileBytes(countPath, corruptCount);
	Buffer memory(const_cast<uint8_t*>(corrupt.data()), corrupt.size());
	Buffer memoryCount(const_cast<uint8_t*>(corruptCount.data()), corruptCount.size());

	using MakeReader = std::function<std::unique_ptr<StreamReader>(bool count)>;
	const MakeReader makers[] = {
		[&](bool count) { return std::make_unique<FileStreamReader>(count ? countPath : path); },
		[&](bool count) { return std::make_unique<MemoryStreamReader>(count ? memoryCount : memory); },
	};
	for (const MakeReader& make : makers)
	{
		std::string text = "kept";
		auto reader = make(false);
		EXPECT_FALSE(reader->ReadString(text));
		EXPECT_FALSE(reader->IsStreamGood());
		EXPECT_EQ(text, "kept");

		Buffer buffer;
		EXPECT_FALSE(make(false)->ReadBuffer(buffer));
		EXPECT_EQ(buffer.Data, nullptr);

		std::vector<uint32_t> numbers = { 9 };
		EXPECT_FALSE(make(true)->ReadArray(numbers));
		EXPECT_EQ(numbers, std::vector<uint32_t>{ 9 });

		std::map<uint8_t, uint8_t> map;
		EXPECT_FALSE(make(true)->ReadMap(map));
		EXPECT_TRUE(map.empty());
	}
}

TEST_F(StreamTest, ZeroCountsEmptyAnArrayAndLeaveAMap)
{
	Buffer zero;
	zero.Allocate(4);
	std::fill_n(zero.Data, 4, 0);
	std::vector<int> numbers = { 1, 2 };
	std::map<int, int> map = { { 1, 1 } };
	EXPECT_TRUE(MemoryStreamReader(zero).ReadArray(numbers));
	EXPECT_TRUE(MemoryStreamReader(zero).ReadMap(map));
	EXPECT_TRUE(numbers.empty());
	EXPECT_EQ(map.size(), 1u);
	zero.Release();
}

TEST_F(StreamTest, MemoryStreamsRefuseTransfersPastTheEnd)
{
	Buffer buffer;
	MemoryStreamWriter writer(buffer, 8);
	EXPECT_TRUE(writer.WriteRaw<uint32_t>(1));
	EXPECT_TRUE(writer.WriteRaw<uint32_t>(2));
	EXPECT_TRUE(writer.IsStreamGood()) << "a stream at its very end has not failed";
	EXPECT_FALSE(writer.WriteRaw<uint32_t>(3));
	EXPECT_FALSE(writer.IsStreamGood());
	EXPECT_EQ(writer.GetStreamPosition(), 8u);

	// An offset near the top of the range must not wrap around into the buffer.
	MemoryStreamWriter farWriter(buffer, 8);
	farWriter.SetStreamPosition(std::numeric_limits<uint64_t>::max() - 1);
	EXPECT_FALSE(farWriter.WriteRaw<uint32_t>(4));

	MemoryStreamReader reader(buffer);
	uint64_t both = 0;
	uint32_t extra = 7;
	EXPECT_TRUE(reader.ReadRaw(both));
	EXPECT_EQ(reader.GetStreamLength(), 8u) << "a memory reader's length is the whole buffer";
	EXPECT_FALSE(reader.ReadRaw(extra));
	EXPECT_EQ(extra, 7u);
	EXPECT_FALSE(reader.IsStreamGood());
	reader.SetStreamPosition(std::numeric_limits<uint64_t>::max() - 1);
	EXPECT_FALSE(reader.ReadRaw(extra));
	buffer.Release();
}

TEST_F(StreamTest, FileReaderLengthIsWhatRemainsAndShortReadsFail)
{
	const std::filesystem::path path = m_Root / "six.bin";
	WriteFileBytes(path, Text("abcdef"));
	FileStreamReader reader(path);
	EXPECT_EQ(reader.GetStreamLength(), 6u);
	uint32_t four = 0;
	EXPECT_TRUE(reader.ReadRaw(four));
	EXPECT_EQ(reader.GetStreamLength(), 2u);
	EXPECT_FALSE(reader.ReadRaw(four)) << "two bytes cannot fill four";
	EXPECT_FALSE(reader.IsStreamGood());

	const std::filesystem::path empty = m_Root / "empty.bin";
	WriteFileBytes(empty, {});
	std::string text = "untouched";
	EXPECT_EQ(FileStreamReader(empty).ReadAsString(text), 0u);
	EXPECT_EQ(text, "untouched");
	EXPECT_EQ(FileStreamReader(path).ReadAsString(text), 6u);
	EXPECT_EQ(text, "abcdef");
}

TEST_F(StreamTest, FileWriterReplacesTheFileOnlyWhenComplete)
{
	const std::filesystem::path path = m_Root / "cache.bin";
	WriteFileBytes(path, Text("old"));
	{
		FileStreamWriter writer(path);
		writer.WriteString("new");
		EXPECT_EQ(TestSupport::ReadTextFile(path), "old") << "readers see the old file until the new one is whole";
		// Go back and fill in a header, as pack writers do.
		writer.SetStreamPosition(0);
		writer.WriteRaw<uint64_t>(3);
	}
	EXPECT_EQ(ReadFileBytes(path), Concat({ { 3, 0, 0, 0, 0, 0, 0, 0 }, Text("new") }));

	FileStreamWriter nowhere(m_Root / "missing" / "cache.bin");
	EXPECT_FALSE(nowhere.IsStreamGood());
	EXPECT_FALSE(nowhere.WriteString("x"));
	EXPECT_EQ(nowhere.GetStreamPosition(), std::numeric_limits<uint64_t>::max());
	EXPECT_FALSE(nowhere.Close());

	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root), {}), 1) << "no temporary file is left behind";
}

} // namespace Vorna
