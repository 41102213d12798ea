#include "Vorna/Editor/StaleColliderCache.h"

#include "Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using ::testing::UnorderedElementsAreArray;

// A project folder with "Assets" for scenes and prefabs and "Cache" for the collider cache files.
class StaleColliderCacheTest : public TestSupport::TemporaryFolderTest
{
protected:
	std::filesystem::path Assets() const { return m_Root / "Assets"; }
	std::filesystem::path Cache() const { return m_Root / "Cache"; }
	std::filesystem::path Jolt() const { return Cache() / "Colliders" / "Jolt"; }
	std::filesystem::path Convex() const { return Cache() / "Mujoco" / "Convex"; }

	static void Write(const std::filesystem::path& path, const std::string& text)
	{
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}

	static std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths)
	{
		std::vector<std::string> names;
		for (const std::filesystem::path& path : paths)
			names.push_back(path.filename().string());
		return names;
	}

	StaleColliderScanResult Scan(std::unordered_set<uint64_t> registry = {}, bool cancelled = false)
	{
		return ScanStaleColliderCache(Assets(), Cache(), std::move(registry), std::make_shared<std::atomic<bool>>(cancelled));
	}
};

constexpr const char* Key = "-00ab00cd00ef0012.mjcch";

} // namespace

// Which cache files are stale: named after an unreferenced handle, in the right folder, with the
// right pattern. References come from the registry's mesh colliders and from scene and prefab
// files at any depth; a file that does not parse protects nothing.
TEST_F(StaleColliderCacheTest, NamingAndReferencesTable)
{
	// Jolt: (file name, listed).
	const std::vector<std::pair<std::string, bool>> jolt = {
		{ "Mesh-42-Simple.vmc", true },     // 42 referenced nowhere
		{ "Mesh-42x-Complex.vmc", true },   // read as 42
		{ "Mesh-43-Simple.vmc", false },    // registry
		{ "Mesh-44-Simple.vmc", false },    // a scene's collider
		{ "Mesh-45-Simple.vmc", false },    // nested deep in a prefab
		{ "Mesh-42.vmc", false },           // no second dash
		{ "Mesh--Simple.vmc", false },
		{ "Mesh-0-Simple.vmc", false },
		{ "Mesh-abc-Simple.vmc", false },
		{ "mesh-42-Simple.vmc", false },
		{ "Mesh-42-Simple.VMC", false },
		{ "Mesh-99999999999999999999-Simple.vmc", false }, // beyond 64 bits
		{ "Mesh-46-Simple.vmc", true },     // referenced only by a scene that does not parse
	};
	// Convex: (file name, listed).
	const std::vector<std::pair<std::string, bool>> convex = {
		{ std::string("17") + Key, true },  // no decomposing collider names mesh 17
		{ std::string("18") + Key, false }, // a hull asset is set
		{ std::string("19") + Key, false }, // UseConvexDecomposition
		{ "17.mjcch", false },
		{ "-17.mjcch", false },
		{ std::string("0") + Key, false },
		{ std::string("17") + Key + ".bak", false },
	};
	for (const auto& [name, listed] : jolt)
		Write(Jolt() / name, "cooked");
	for (const auto& [name, listed] : convex)
		Write(Convex() / name, "hulls!");
	Write(Jolt() / "Old" / "Mesh-42-Simple.vmc", "in a sub-folder");
	Write(Convex() / "Old" / (std::string("17") + Key), "in a sub-folder");

	Write(Assets() / "Scenes" / "Robot.vscene", R"(Scene: Robot
Entities:
  - Entity: 1
    MeshColliderComponent:
      ColliderHandle: 44
    MujocoMeshColliderComponent:
      StaticMesh: 17
      ConvexHullAsset: 0
      UseConvexDecomposition: false
  - Entity: 2
    MujocoMeshColliderComponent:
      StaticMesh: 18
      ConvexHullAsset: 5
  - Entity: 3
    MujocoMeshColliderComponent:
      StaticMesh: 19
      UseConvexDecomposition: true
)");
	Write(Assets() / "Prefabs" / "Hand.vprefab", R"(Prefab:
  - Entity: 7
    Children:
      - Deep:
          Deeper: [ { ColliderHandle: 45 } ]
)");
	Write(Assets() / "Scenes" / "Broken.vscene", "Entities: [ { ColliderHandle: 46 ");
	Write(Assets() / "Scenes" / "Notes.txt", "ColliderHandle: 42");

	const StaleColliderScanResult result = Scan({ 43 });
	std::vector<std::string> expectedJolt;
	std::vector<std::string> expectedConvex;
	uint64_t expectedBytes = 0;
	for (const auto& [name, listed] : jolt)
	{
		if (listed)
		{
			expectedJolt.push_back(name);
			expectedBytes += 6;
		}
	}
	for (const auto& [name, listed] : convex)
	{
		if (listed)
		{
			expectedConvex.push_back(name);
			expectedBytes += 6;
		}
	}
	EXPECT_THAT(Names(result.StaleJoltFiles), UnorderedElementsAreArray(expectedJolt));
	EXPECT_THAT(Names(result.StaleMujocoFiles), UnorderedElementsAreArray(expectedConvex));
	EXPECT_EQ(result.StaleBytes, expectedBytes);
	EXPECT_EQ(result.ParseFailures, 1u);

	// A raised cancel lists nothing.
	const StaleColliderScanResult cancelled = Scan({ 43 }, true);
	EXPECT_TRUE(cancelled.StaleJoltFiles.empty());
	EXPECT_TRUE(cancelled.StaleMujocoFiles.empty());
	EXPECT_EQ(cancelled.StaleBytes, 0u);
}

// Deletion goes through the Jolt list, then the MuJoCo list; a file gone meanwhile fails and is
// named; a raised cancel leaves the rest untried.
TEST_F(StaleColliderCacheTest, DeletionCountsFailuresAndStopsOnCancel)
{
	Write(Jolt() / "Mesh-42-Simple.vmc", "1234567");
	Write(Convex() / (std::string("17") + Key), "123");
	StaleColliderScanResult scan = Scan();
	ASSERT_EQ(scan.StaleJoltFiles.size() + scan.StaleMujocoFiles.size(), 2u);
	scan.StaleMujocoFiles.push_back(Convex() / "gone.mjcch");

	const StaleColliderDeleteResult result = DeleteStaleColliderFiles(scan, std::make_shared<std::atomic<bool>>(false));
	EXPECT_EQ(result.DeletedCount, 2u);
	EXPECT_EQ(result.FreedBytes, 10u);
	EXPECT_EQ(result.FailedCount, 1u);
	EXPECT_THAT(Names(result.FailedPaths), ::testing::ElementsAre("gone.mjcch"));
	EXPECT_FALSE(std::filesystem::exists(Jolt() / "Mesh-42-Simple.vmc"));

	Write(Jolt() / "Mesh-42-Simple.vmc", "1234567");
	const StaleColliderDeleteResult stopped = DeleteStaleColliderFiles(Scan(), std::make_shared<std::atomic<bool>>(true));
	EXPECT_EQ(stopped.DeletedCount + stopped.FailedCount, 0u);
	EXPECT_TRUE(std::filesystem::exists(Jolt() / "Mesh-42-Simple.vmc"));
}

} // namespace Vorna
