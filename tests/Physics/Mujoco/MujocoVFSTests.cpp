#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoVFS.h"

#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using Entry = MujocoVFS::PackedFileEntry;

// The "[MujocoVFS]" lines the core log gained since `before` characters.
std::vector<std::string> VfsLinesSince(size_t before)
{
	std::istringstream text(TestSupport::ReadLogFile("VORNA.log").substr(before));
	std::vector<std::string> lines;
	for (std::string line; std::getline(text, line);)
	{
		if (line.find("[MujocoVFS]") != std::string::npos)
			lines.push_back(line.substr(line.find("[MujocoVFS]")));
	}
	return lines;
}

struct BoundsCase
{
	const char* Name;
	std::vector<Entry> Entries;
	uint64_t BufferSize;
	bool ExpectTable;
	std::vector<std::string> ExpectedLines; // every "[MujocoVFS]" line, in order
};

class MujocoVFSTest : public ::testing::Test
{
protected:
	void SetUp() override { Log::Init(); }
	void TearDown() override { Log::Shutdown(); }
};

} // namespace

TEST_F(MujocoVFSTest, EntriesMustLieWhollyInsideTheBuffer)
{
	const std::vector<BoundsCase> cases = {
		{ "range ending at the buffer's end", { { "a.xml", 0, 10 }, { "b.stl", 10, 22 } }, 32, true, {} },
		{ "one byte past the end", { { "a.xml", 0, 10 }, { "b.stl", 10, 23 } }, 32, false,
		  { "[MujocoVFS] Packed file entry 'b.stl' is out of bounds (offset: 10, size: 23, buffer size: 32)" } },
		{ "empty file at the end", { { "a.xml", 0, 32 }, { "empty.txt", 32, 0 } }, 32, true, {} },
		{ "offset alone past the end", { { "a.xml", 33, 0 } }, 32, false,
		  { "[MujocoVFS] Packed file entry 'a.xml' is out of bounds (offset: 33, size: 0, buffer size: 32)" } },
		{ "offset and size that wrap around", { { "a.xml", ~uint64_t(0) - 3, 8 } }, 32, false,
		  { "[MujocoVFS] Packed file entry 'a.xml' is out of bounds (offset: 18446744073709551612, size: 8, buffer size: 32)" } },
		{ "a repeated name", { { "a.xml", 0, 8 }, { "a.xml", 8, 8 } }, 32, false, { "[MujocoVFS] mj_addBufferVFS failed for 'a.xml' (result=2)" } },
		// Were the later two passed on, the repeated name would add a second line.
		{ "the first of three out of bounds", { { "far.xml", 30, 8 }, { "b.xml", 0, 8 }, { "b.xml", 8, 8 } }, 32, false,
		  { "[MujocoVFS] Packed file entry 'far.xml' is out of bounds (offset: 30, size: 8, buffer size: 32)" } },
		{ "no entries", {}, 32, false, {} },
		{ "an empty buffer", { { "a.xml", 0, 0 } }, 0, false, {} },
	};

	for (const BoundsCase& test : cases)
	{
		SCOPED_TRACE(test.Name);
		std::vector<std::byte> bytes(test.BufferSize, std::byte('x'));
		const Buffer buffer(bytes.data(), bytes.size());
		const size_t logged = TestSupport::ReadLogFile("VORNA.log").size();

		const MujocoVFS vfs(test.Entries, buffer);

		EXPECT_EQ(vfs.GetPtr() != nullptr, test.ExpectTable);
		EXPECT_EQ(VfsLinesSince(logged), test.ExpectedLines);
	}
}

// MuJoCo takes a file's length as a signed 32-bit count: a 2 GiB entry would reach it negative.
TEST_F(MujocoVFSTest, EntriesOfTwoGibibytesAreRefused)
{
	// Only the sizes are looked at before refusing, so a small block can stand in for a huge one.
	std::vector<std::byte> bytes(16);
	const Buffer claimed(bytes.data(), 3ull << 30);
	const size_t logged = TestSupport::ReadLogFile("VORNA.log").size();

	const MujocoVFS vfs({ { "huge.stl", 0, 1ull << 31 } }, claimed);

	EXPECT_EQ(vfs.GetPtr(), nullptr);
	EXPECT_EQ(VfsLinesSince(logged),
	          std::vector<std::string>{ "[MujocoVFS] Packed file entry 'huge.stl' is too large for MuJoCo (size: 2147483648, limit: 2147483647)" });
}

} // namespace Vorna
