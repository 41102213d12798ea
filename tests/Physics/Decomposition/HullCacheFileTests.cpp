#include "Vorna/Physics/Decomposition/HullCacheFile.h"

#include "Vorna/Physics/Decomposition/DecompositionSettings.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace Vorna::Decomposition {

namespace {

std::vector<ConvexHull> TwoHulls()
{
	ConvexHull tetra;
	tetra.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
	tetra.Indices = { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 };
	ConvexHull moved = tetra;
	for (glm::vec3& v : moved.Vertices)
		v += glm::vec3(2, 0, 0);
	return { tetra, moved };
}

std::string ReadBytes(const std::filesystem::path& path)
{
	std::ifstream file(path, std::ios::binary);
	return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

template<typename T>
void Poke(std::string& bytes, size_t offset, T value)
{
	std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

class HullCacheFileTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::filesystem::path Written(const Settings& settings, uint64_t key = 0x1234)
	{
		const std::filesystem::path path = m_Root / "7-0000000000001234.mjcch";
		EXPECT_TRUE(WriteCacheFile(path, key, settings, TwoHulls()));
		return path;
	}
};

// Offsets of the fixed layout: region count at 57, hull count at 61 with no regions.
constexpr size_t k_HullCountOffset = 61;
constexpr size_t k_FirstVertexCountOffset = 65;

} // namespace

TEST_F(HullCacheFileTest, WritesTheLayoutAndReadsItBack)
{
	Settings settings;
	settings.Backend = Backend::CoACD;
	settings.MaxHulls = 9;
	const std::filesystem::path path = Written(settings, 0xEB110C6DD32FC227ull);
	const std::string bytes = ReadBytes(path);
	ASSERT_GE(bytes.size(), 24u);
	EXPECT_EQ(bytes.substr(0, 16), std::string("\x48\x43\x4A\x4D\x0A\x00\x00\x00\x27\xC2\x2F\xD3\x6D\x0C\x11\xEB", 16));
	EXPECT_EQ(bytes[16], 0); // CoACD
	// Header, two hulls of 4 vertices and 12 indices each.
	EXPECT_EQ(bytes.size(), 65u + 2 * (4 + 48 + 4 + 48));
	// Nothing but the file itself is left in the folder.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root), std::filesystem::directory_iterator()), 1);

	BakeResult loaded;
	loaded.Seconds = 3.0f;
	ASSERT_TRUE(TryLoadCache(path, settings, loaded));
	EXPECT_EQ(loaded.Hulls, TwoHulls());
	EXPECT_EQ(loaded.Key, 0xEB110C6DD32FC227ull);
	EXPECT_TRUE(loaded.FromCache);
	EXPECT_EQ(loaded.Seconds, 3.0f);
	EXPECT_EQ(CacheFileName(UUID(12), 0xabcull), "12-0000000000000abc.mjcch");
}

TEST_F(HullCacheFileTest, StoredSettingsMustMatchTheWantedOnes)
{
	struct Case
	{
		std::string Name;
		std::function<void(Settings&)> Stored;
		std::function<void(Settings&)> Wanted;
		bool Accepted;
	};
	const auto none = [](Settings&) {};
	const auto coacd = [](Settings& s) { s.Backend = Backend::CoACD; };
	const std::vector<Case> cases = {
		{ "same", none, none, true },
		{ "padding off by 0.00005", none, [](Settings& s) { s.Padding += 0.00005f; }, true },
		{ "padding off by 0.0002", none, [](Settings& s) { s.Padding += 0.0002f; }, false },
		{ "CoACD with other voxels", coacd, [](Settings& s) { s.Backend = Backend::CoACD; s.VoxelResolution = 123; }, true },
		{ "CoACD with other threshold", coacd, [](Settings& s) { s.Backend = Backend::CoACD; s.Threshold = 0.1f; }, false },
		{ "V-HACD with other depth", none, [](Settings& s) { s.MaxRecursionDepth = 4; }, false },
		{ "other backend", none, coacd, false },
		{ "region nudged within tolerance", [](Settings& s) { s.DetailRegions.emplace_back(); },
		  [](Settings& s) { s.DetailRegions.emplace_back().Center.x = 0.00005f; }, true },
		{ "region missing", [](Settings& s) { s.DetailRegions.emplace_back(); }, none, false },
	};
	for (const Case& c : cases)
	{
		Settings stored;
		c.Stored(stored);
		Settings wanted;
		c.Wanted(wanted);
		const std::filesystem::path path = Written(stored);
		BakeResult loaded;
		EXPECT_EQ(TryLoadCache(path, wanted, loaded), c.Accepted) << c.Name;
		EXPECT_EQ(loaded.Hulls.empty(), !c.Accepted) << c.Name;
	}
}

// Packs carry these files, so any damage must be a miss, never a read past the end or an
// allocation sized by a hostile count (the sanitizer build fails on either).
TEST_F(HullCacheFileTest, DamagedFilesAreMisses)
{
	const Settings settings;
	const std::string whole = ReadBytes(Written(settings));
	const std::filesystem::path damaged = m_Root / "damaged.mjcch";

	for (size_t length = 0; length < whole.size(); ++length)
	{
		WriteBytes(damaged, whole.substr(0, length));
		BakeResult loaded;
		EXPECT_FALSE(TryLoadCache(damaged, settings, loaded)) << "cut at " << length;
	}

	const std::vector<std::pair<std::string, std::function<void(std::string&)>>> edits = {
		{ "magic", [](std::string& b) { b[0] = 'X'; } },
		{ "version 11", [](std::string& b) { Poke<uint32_t>(b, 4, 11); } },
		{ "backend 2", [](std::string& b) { b[16] = 2; } },
		{ "no hulls", [](std::string& b) { Poke<uint32_t>(b, k_HullCountOffset, 0); } },
		{ "hull count 2^32-1", [](std::string& b) { Poke<uint32_t>(b, k_HullCountOffset, 0xFFFFFFFFu); } },
		{ "region count 2^32-1", [](std::string& b) { Poke<uint32_t>(b, 57, 0xFFFFFFFFu); } },
		{ "vertex count past the end", [](std::string& b) { Poke<uint32_t>(b, k_FirstVertexCountOffset, 0x10000000u); } },
		{ "index count past the end", [](std::string& b) { Poke<uint32_t>(b, k_FirstVertexCountOffset + 4 + 48, 0xFFFFFFF0u); } },
		{ "index naming no vertex", [](std::string& b) { Poke<uint32_t>(b, k_FirstVertexCountOffset + 4 + 48 + 4, 4u); } },
	};
	for (const auto& [name, edit] : edits)
	{
		std::string bytes = whole;
		edit(bytes);
		WriteBytes(damaged, bytes);
		BakeResult loaded;
		EXPECT_FALSE(TryLoadCache(damaged, settings, loaded)) << name;
		EXPECT_TRUE(loaded.Hulls.empty()) << name;
	}
	BakeResult missing;
	EXPECT_FALSE(TryLoadCache(m_Root / "absent.mjcch", settings, missing));
}

} // namespace Vorna::Decomposition
