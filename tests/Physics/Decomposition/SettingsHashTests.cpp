#include "Vorna/Physics/Decomposition/BuildSettings.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"
#include "Vorna/Physics/Decomposition/SettingsHash.h"
#include "Vorna/Scene/MujocoComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Vorna::Decomposition {

namespace {

Settings CoACDSettings()
{
	Settings settings;
	settings.Backend = Backend::CoACD;
	return settings;
}

} // namespace

// Check values worked out by hand from the word-hash steps; they are the names of cache files.
TEST(DecompositionSettingsHash, CheckValues)
{
	EXPECT_EQ(HashSettings(Settings{}), 0x59F5091514913DBEull);
	EXPECT_EQ(HashSettings(CoACDSettings()), 0x628291E7D3A840CEull);
	Settings withRegion;
	withRegion.DetailRegions.emplace_back();
	EXPECT_EQ(HashSettings(withRegion), 0xF84E64017EFE8229ull);

	FlatMeshData triangle;
	triangle.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
	triangle.Triangles = { { { 0, 1, 2 } } };
	const uint64_t meshHash = HashMeshData(triangle);
	EXPECT_EQ(meshHash, 0xE0E1AC986AFDC603ull);
	EXPECT_EQ(MakeCacheKey(HashSettings(Settings{}), meshHash), 0xEB110C6DD32FC227ull);
}

// Each case changes `b` from the same start `a` and says whether the hash and the identity test see it.
TEST(DecompositionSettingsHash, IdentityTable)
{
	struct Case
	{
		std::string Name;
		Settings Start;
		std::function<void(Settings&)> Change;
		bool SameHash;
		bool Identical;
	};
	DetailRegion first;
	DetailRegion second;
	second.Center = { 0.5f, 0.0f, 0.0f };
	Settings twoRegions;
	twoRegions.DetailRegions = { first, second };
	Settings unpadded;
	unpadded.Padding = 0.0f;

	const std::vector<Case> cases = {
		{ "switches", Settings{}, [](Settings& s) { s.UseCache = false; s.ForceRebake = true; s.VHACDInternalThreading = false; s.ConcurrentBaking = true; }, true, true },
		{ "CoACD ignores V-HACD fields", CoACDSettings(), [](Settings& s) { s.VoxelResolution = 5; s.VHACDMaxVerticesPerHull = 7; s.VolumeErrorPct = 3; s.MaxRecursionDepth = 2; }, true, true },
		{ "V-HACD ignores threshold", Settings{}, [](Settings& s) { s.Threshold = 0.5f; }, true, true },
		{ "CoACD sees threshold", CoACDSettings(), [](Settings& s) { s.Threshold = 0.5f; }, false, false },
		{ "V-HACD sees voxels", Settings{}, [](Settings& s) { s.VoxelResolution = 500000; }, false, false },
		{ "backend", Settings{}, [](Settings& s) { s.Backend = Backend::CoACD; }, false, false },
		{ "region order", twoRegions, [](Settings& s) { std::swap(s.DetailRegions[0], s.DetailRegions[1]); }, false, false },
		{ "padding within tolerance", Settings{}, [](Settings& s) { s.Padding = 0.00105f; }, false, true },
		{ "padding sign of zero", unpadded, [](Settings& s) { s.Padding = -0.0f; }, false, true },
		{ "region centre by 0.00001", twoRegions, [](Settings& s) { s.DetailRegions[0].Center.x += 0.00001f; }, false, false },
		{ "max hulls", Settings{}, [](Settings& s) { s.MaxHulls = 8; }, false, false },
	};
	for (const Case& c : cases)
	{
		const Settings& a = c.Start;
		Settings b = a;
		c.Change(b);
		EXPECT_EQ(HashSettings(a) == HashSettings(b), c.SameHash) << c.Name;
		EXPECT_EQ(AreSettingsIdentical(a, b), c.Identical) << c.Name;
		EXPECT_EQ(AreSettingsIdentical(b, a), c.Identical) << c.Name;
	}
}

TEST(DecompositionBuildSettings, EntityChoicesCappedByScene)
{
	PhysicsDecompositionComponent component;
	component.ConvexBackendOverride = true;
	component.ConvexBackend = Backend::CoACD;
	component.ConvexMaxHulls = 12;
	component.ConvexPadding = 0.002f;
	component.ConvexDetailRegions.emplace_back();
	component.ConvexThreshold = 0.2f;
	component.ConvexVoxelResolution = 900000;
	SceneLevelSettings scene;
	scene.DefaultBackend = Backend::VHACD;
	scene.MaxThreshold = 0.1f;
	scene.MaxVoxelResolution = 500000;
	scene.MaxRecursionDepth = 7;
	scene.VHACDInternalThreading = false;

	const Settings settings = BuildSettings(component, scene, false);
	EXPECT_EQ(settings.Backend, Backend::CoACD);
	EXPECT_EQ(settings.MaxHulls, 12);
	EXPECT_FLOAT_EQ(settings.Padding, 0.002f);
	EXPECT_EQ(settings.DetailRegions.size(), 1u);
	EXPECT_FLOAT_EQ(settings.Threshold, 0.1f);
	EXPECT_EQ(settings.VoxelResolution, 500000u);
	EXPECT_EQ(settings.MaxRecursionDepth, 7u);
	EXPECT_FALSE(settings.VHACDInternalThreading);
	EXPECT_TRUE(settings.UseCache);
	EXPECT_FALSE(settings.ForceRebake);
	EXPECT_TRUE(BuildSettings(component, scene, true).ForceRebake);

	component.ConvexBackendOverride = false;
	component.RebakeRequested = true;
	const Settings fallback = BuildSettings(component, scene, false);
	EXPECT_EQ(fallback.Backend, Backend::VHACD);
	EXPECT_TRUE(fallback.ForceRebake);
}

} // namespace Vorna::Decomposition
