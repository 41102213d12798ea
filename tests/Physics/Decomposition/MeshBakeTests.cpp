#include "Vorna/Physics/Decomposition/MeshBake.h"

#include "Vorna/Core/Log.h"

#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/HullCacheFile.h"
#include "Vorna/Physics/Decomposition/SettingsHash.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "LBlockMesh.h"
#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <fstream>
#include <string>

namespace Vorna::Decomposition {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One call of a hull builder, with the x of every piece vertex (the fixtures place triangles so
// that x tells them apart).
struct BuilderCall
{
	std::vector<float> Xs;
	size_t Triangles = 0;
	Settings PieceSettings;
	uint32_t PassIndex = 0;
	uint32_t PassCount = 0;
};

// A builder that records its calls and answers each with `hullsPerCall` one-point hulls.
struct RecordingBuilder
{
	std::vector<BuilderCall> Calls;
	size_t HullsPerCall = 1;
	std::atomic<bool>* RaiseOnCall = nullptr;

	HullBuilder Builder()
	{
		return [this](const FlatMeshData& piece, const Settings& settings, BakeProgress*, const std::atomic<bool>*, uint32_t pass, uint32_t count) {
			BuilderCall call{ {}, piece.Triangles.size(), settings, pass, count };
			for (const glm::vec3& v : piece.Vertices)
				call.Xs.push_back(v.x);
			Calls.push_back(call);
			if (RaiseOnCall)
				*RaiseOnCall = true;
			return std::vector<ConvexHull>(HullsPerCall, ConvexHull{ { glm::vec3(float(Calls.size())) }, {} });
		};
	}
};

// A triangle whose centroid is `c` (offsets exact in binary, so the centroid is too).
void AddTriangleAround(FlatMeshData& mesh, const glm::vec3& c)
{
	const uint32_t base = uint32_t(mesh.Vertices.size());
	mesh.Vertices.push_back(c + glm::vec3(-0.25f, -0.25f, 0.0f));
	mesh.Vertices.push_back(c + glm::vec3(0.5f, -0.25f, 0.0f));
	mesh.Vertices.push_back(c + glm::vec3(-0.25f, 0.5f, 0.0f));
	mesh.Triangles.push_back({ { base, base + 1, base + 2 } });
}

DetailRegion Region(const glm::vec3& center, const glm::vec3& half, uint32_t multiplier = 2)
{
	DetailRegion region;
	region.Center = center;
	region.HalfExtents = half;
	region.ResolutionMultiplier = multiplier;
	return region;
}

} // namespace

TEST(DecompositionSplit, GridCellsAndPasses)
{
	// A unit square of two triangles in z = 0 plus one whose centroid is exactly the box maximum.
	FlatMeshData mesh;
	mesh.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 1, 1 } };
	mesh.Triangles = { { { 0, 1, 2 } }, { { 4, 4, 4 } }, { { 1, 3, 2 } }, { { 0, 1, 99 } } };

	Settings settings;
	settings.AutoSubdivisions = 20;
	settings.DetailRegions = { Region({ 0, 0, 0 }, { 5, 5, 5 }) }; // ignored by the grid
	RecordingBuilder recorder;
	const std::vector<ConvexHull> hulls = BuildHullsWithDetail(mesh, settings, nullptr, nullptr, recorder.Builder());

	// 8 cells per axis, taken in index order: (2,2,0) holds the first triangle, (5,5,0) the third,
	// (7,7,7) the point on the box maximum; the out-of-range triangle reaches no piece.
	ASSERT_EQ(recorder.Calls.size(), 3u);
	EXPECT_THAT(recorder.Calls[0].Xs, ElementsAre(0, 1, 0));
	EXPECT_THAT(recorder.Calls[1].Xs, ElementsAre(1, 1, 0));
	EXPECT_THAT(recorder.Calls[2].Xs, ElementsAre(1));
	for (uint32_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(recorder.Calls[i].PassIndex, i);
		EXPECT_EQ(recorder.Calls[i].PassCount, 3u);
		EXPECT_EQ(recorder.Calls[i].PieceSettings.AutoSubdivisions, 1u);
	}
	EXPECT_EQ(hulls.size(), 3u);
}

TEST(DecompositionSplit, RegionsTable)
{
	// Centroids at x = 0 (rest), x = 1 (inside three overlapping regions, nearest the second's
	// centre), x = 2 (on the faces of two regions, equally far from both centres), x = 3.5 (inside
	// a region with a zero half extent only, so in the rest).
	FlatMeshData mesh;
	for (float x : { 0.0f, 1.0f, 2.0f, 3.5f })
		AddTriangleAround(mesh, { x, 0, 0 });

	Settings settings;
	settings.DetailRegions = {
		Region({ 0.75f, 0, 0 }, { 0.5f, 0.5f, 0.5f }, 4),
		Region({ 1.125f, 0, 0 }, { 0.5f, 0.5f, 0.5f }, 0),
		Region({ 1.5f, 0, 0 }, { 0.5f, 0.5f, 0.5f }, 16),
		Region({ 2.5f, 0, 0 }, { 0.5f, 0.5f, 0.5f }),
		Region({ 3.5f, 0, 0 }, { 0.5f, 0.0f, 0.5f }),
	};
	RecordingBuilder recorder;
	BuildHullsWithDetail(mesh, settings, nullptr, nullptr, recorder.Builder());

	struct Expected
	{
		float FirstX;
		size_t Triangles;
		uint32_t Pass;
	};
	const std::vector<Expected> expected = { { -0.25f, 2, 0 }, { 0.75f, 1, 2 }, { 1.75f, 1, 3 } };
	ASSERT_EQ(recorder.Calls.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		EXPECT_FLOAT_EQ(recorder.Calls[i].Xs.front(), expected[i].FirstX) << i;
		EXPECT_EQ(recorder.Calls[i].Triangles, expected[i].Triangles) << i;
		EXPECT_EQ(recorder.Calls[i].PassIndex, expected[i].Pass) << i;
		EXPECT_EQ(recorder.Calls[i].PassCount, 6u) << i;
	}
	// The rest keeps the settings; region 1 (multiplier 0 → 1) and region 2 (×16) scale voxels.
	EXPECT_EQ(recorder.Calls[0].PieceSettings.VoxelResolution, settings.VoxelResolution);
	EXPECT_EQ(recorder.Calls[1].PieceSettings.VoxelResolution, 400000u);
	EXPECT_EQ(recorder.Calls[2].PieceSettings.VoxelResolution, 6400000u);
}

TEST(DecompositionSplit, RegionResolutionTable)
{
	struct Case
	{
		Backend Method;
		float Threshold;
		uint32_t Voxels;
		uint32_t Multiplier;
		float ExpectedThreshold;
		uint32_t ExpectedVoxels;
	};
	const std::vector<Case> cases = {
		{ Backend::CoACD, 0.03f, 400000, 4, 0.01f, 400000 },
		{ Backend::CoACD, 0.03f, 400000, 0, 0.03f, 400000 },
		{ Backend::VHACD, 0.05f, 20000, 2, 0.05f, 100000 },
		{ Backend::VHACD, 0.05f, 50000000, 16, 0.05f, 64000000 },
	};
	for (const Case& c : cases)
	{
		FlatMeshData mesh;
		AddTriangleAround(mesh, { 0, 0, 0 });
		Settings settings;
		settings.Backend = c.Method;
		settings.Threshold = c.Threshold;
		settings.VoxelResolution = c.Voxels;
		settings.DetailRegions = { Region({ 0, 0, 0 }, { 1, 1, 1 }, c.Multiplier) };
		RecordingBuilder recorder;
		BuildHullsWithDetail(mesh, settings, nullptr, nullptr, recorder.Builder());
		ASSERT_EQ(recorder.Calls.size(), 1u);
		EXPECT_FLOAT_EQ(recorder.Calls[0].PieceSettings.Threshold, c.ExpectedThreshold) << c.Multiplier;
		EXPECT_EQ(recorder.Calls[0].PieceSettings.VoxelResolution, c.ExpectedVoxels) << c.Multiplier;
	}
}

TEST(DecompositionSplit, HullCapStopsFurtherRegions)
{
	FlatMeshData mesh;
	for (float x : { 0.0f, 1.0f, 2.0f })
		AddTriangleAround(mesh, { x, 0, 0 });
	Settings settings;
	settings.MaxHulls = 3;
	settings.DetailRegions = { Region({ 1, 0, 0 }, { 0.3f, 0.3f, 0.3f }), Region({ 2, 0, 0 }, { 0.3f, 0.3f, 0.3f }) };
	RecordingBuilder recorder;
	recorder.HullsPerCall = 2;
	const std::vector<ConvexHull> hulls = BuildHullsWithDetail(mesh, settings, nullptr, nullptr, recorder.Builder());
	EXPECT_EQ(recorder.Calls.size(), 2u);
	ASSERT_EQ(hulls.size(), 3u);
	EXPECT_EQ(hulls[2].Vertices.front().x, 2.0f); // the first hull of the second call
	EXPECT_EQ(SplitHullCap(Settings{}), 2048u);
	settings.MaxHulls = 10000;
	EXPECT_EQ(SplitHullCap(settings), 4096u);
}

// A project whose cache folder is a private temporary folder, serving an L-shaped static mesh.
class DecompositionBakeTest : public TestSupport::TemporaryFolderTest
{
protected:
	static constexpr uint64_t k_Mesh = 4242;
	Ref<TestSupport::FakeAssetManager> m_Assets;

	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveState(project, m_Assets);

		const FlatMeshData block = TestSupport::MakeLBlock(8);
		std::vector<Vertex> vertices(block.Vertices.size());
		for (size_t i = 0; i < vertices.size(); ++i)
			vertices[i].Position = block.Vertices[i];
		std::vector<Index> indices;
		for (const Triangle& t : block.Triangles)
			indices.push_back({ t[0], t[1], t[2] });
		auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
		source->Handle = 4241;
		m_Assets->Known[source->Handle] = source;
		auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = k_Mesh;
		m_Assets->Known[mesh->Handle] = mesh;
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	std::filesystem::path CacheFolder() const { return m_Root / "Cache" / "Mujoco" / "Convex"; }

	static Settings FastSettings(Backend backend)
	{
		Settings settings;
		settings.Backend = backend;
		settings.VoxelResolution = 100000;
		return settings;
	}
};

TEST_F(DecompositionBakeTest, LBlockBakesThroughTheCacheWithEitherBackend)
{
	for (Backend backend : { Backend::VHACD, Backend::CoACD })
	{
		const Settings settings = FastSettings(backend);
		const BakeResult baked = DecompositionManager::GetOrBake(k_Mesh, settings, nullptr, nullptr);
		ASSERT_GE(baked.Hulls.size(), 2u) << int(backend);
		EXPECT_FALSE(baked.FromCache);
		double volume = 0.0;
		for (const ConvexHull& hull : baked.Hulls)
			volume += TestSupport::HullVolume(hull);
		EXPECT_NEAR(volume, 3.0, 0.3) << int(backend);

		const std::filesystem::path file = CacheFolder() / CacheFileName(k_Mesh, baked.Key);
		ASSERT_TRUE(std::filesystem::exists(file));
		std::ifstream stream(file, std::ios::binary);
		char head[8] = {};
		stream.read(head, 8);
		EXPECT_EQ(std::string(head, 8), std::string("\x48\x43\x4A\x4D\x0A\x00\x00\x00", 8));

		const Decomposition::PreFetchedMeshData data = DecompositionManager::Get().PreFetchMeshData(k_Mesh);
		EXPECT_EQ(data.Triangles.size(), 1792u);
		const BakeResult again = DecompositionManager::BakeFromPreFetched(data, k_Mesh, settings, nullptr, nullptr);
		EXPECT_TRUE(again.FromCache);
		EXPECT_EQ(again.Key, baked.Key);
		EXPECT_EQ(again.Hulls, baked.Hulls);
	}
	EXPECT_EQ(DecompositionManager::ClearCache(), 2u);
	EXPECT_THAT(TestSupport::ReadLogFile("APP.log"), HasSubstr("Cleared 2 cached convex hull file(s) from " + CacheFolder().string()));
	EXPECT_EQ(DecompositionManager::ClearCache(), 0u);
}

TEST_F(DecompositionBakeTest, CacheSwitchesKeysAndCancel)
{
	const FlatMeshData mesh = TestSupport::MakeLBlock(2);
	const Settings settings = FastSettings(Backend::VHACD);
	const uint64_t key = MakeCacheKey(HashSettings(settings), HashMeshData(mesh));
	const std::filesystem::path file = CacheFolder() / CacheFileName(7, key);
	RecordingBuilder recorder;

	Settings noCache = settings;
	noCache.UseCache = false;
	EXPECT_EQ(BakeInternal(mesh, 7, noCache, nullptr, nullptr, recorder.Builder()).Hulls.size(), 1u);
	EXPECT_FALSE(std::filesystem::exists(file));

	// A file under the right name but with another stored key is baked again and replaced.
	ASSERT_TRUE(WriteCacheFile(file, key + 1, settings, { ConvexHull{ { glm::vec3(9.0f) }, {} } }));
	const BakeResult rebaked = BakeInternal(mesh, 7, settings, nullptr, nullptr, recorder.Builder());
	EXPECT_FALSE(rebaked.FromCache);
	EXPECT_EQ(rebaked.Key, key);
	EXPECT_EQ(recorder.Calls.size(), 2u);
	EXPECT_TRUE(BakeInternal(mesh, 7, settings, nullptr, nullptr, recorder.Builder()).FromCache);
	EXPECT_EQ(recorder.Calls.size(), 2u);

	Settings forced = settings;
	forced.ForceRebake = true;
	EXPECT_FALSE(BakeInternal(mesh, 7, forced, nullptr, nullptr, recorder.Builder()).FromCache);
	EXPECT_EQ(recorder.Calls.size(), 3u);

	// Cancelled while the hulls were built: returned as they are, nothing written.
	std::filesystem::remove(file);
	std::atomic<bool> cancel = false;
	recorder.RaiseOnCall = &cancel;
	const BakeResult cancelled = BakeInternal(mesh, 7, settings, nullptr, &cancel, recorder.Builder());
	EXPECT_EQ(cancelled.Seconds, 0.0f);
	EXPECT_FALSE(std::filesystem::exists(file));

	// Cancelled during a grid split (by the first cell's build): no hulls at all.
	cancel = false;
	Settings grid = settings;
	grid.AutoSubdivisions = 2;
	const size_t callsBefore = recorder.Calls.size();
	const BakeResult gridCancelled = BakeInternal(mesh, 7, grid, nullptr, &cancel, recorder.Builder());
	EXPECT_TRUE(gridCancelled.Hulls.empty());
	EXPECT_EQ(recorder.Calls.size(), callsBefore + 1);
	EXPECT_TRUE(std::filesystem::is_empty(CacheFolder()));

	// No hull, no file.
	recorder.RaiseOnCall = nullptr;
	recorder.HullsPerCall = 0;
	EXPECT_TRUE(BakeInternal(mesh, 7, settings, nullptr, nullptr, recorder.Builder()).Hulls.empty());
	EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DecompositionBakeTest, TryLoadCachedTakesTheNewestFileOfTheMesh)
{
	const Settings settings;
	const std::filesystem::path folder = DecompositionManager::GetCacheDirectory();
	const auto hullAt = [](float x) { return std::vector<ConvexHull>{ ConvexHull{ { glm::vec3(x) }, {} } }; };
	ASSERT_TRUE(WriteCacheFile(folder / CacheFileName(k_Mesh, 1), 1, settings, hullAt(1)));
	ASSERT_TRUE(WriteCacheFile(folder / CacheFileName(k_Mesh, 2), 2, settings, hullAt(2)));
	ASSERT_TRUE(WriteCacheFile(folder / CacheFileName(UUID(k_Mesh * 10 + 2), 3), 3, settings, hullAt(3))); // "42422-..." is another mesh
	const auto now = std::filesystem::file_time_type::clock::now();
	std::filesystem::last_write_time(folder / CacheFileName(k_Mesh, 1), now + std::chrono::hours(1));
	std::filesystem::last_write_time(folder / CacheFileName(UUID(k_Mesh * 10 + 2), 3), now + std::chrono::hours(2));

	const BakeResult found = DecompositionManager::TryLoadCached(k_Mesh, settings);
	EXPECT_EQ(found.Key, 1u);
	EXPECT_TRUE(found.FromCache);

	Settings other = settings;
	other.MaxHulls = 5;
	EXPECT_TRUE(DecompositionManager::TryLoadCached(k_Mesh, other).Hulls.empty());
	EXPECT_TRUE(DecompositionManager::TryLoadCached(UUID(99), settings).Hulls.empty()); // no such asset
}

} // namespace Vorna::Decomposition
