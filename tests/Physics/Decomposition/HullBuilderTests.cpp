#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/CoACDHullBuilder.h"
#include "Vorna/Physics/Decomposition/CoACDLibrary.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/VHACDHullBuilder.h"

#include "LBlockMesh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

namespace Vorna::Decomposition {

namespace {

FlatMeshData UnitSquareInY0()
{
	FlatMeshData square;
	square.Vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 } };
	square.Triangles = { { { 0, 1, 2 } }, { { 0, 2, 3 } } };
	return square;
}

} // namespace

TEST(DecompositionVHACDBuilder, ParameterClamps)
{
	struct Case
	{
		std::string Name;
		std::function<void(Settings&)> Change;
		uint32_t HullLimit;
		uint32_t Voxels;
		uint32_t Depth;
	};
	const std::vector<Case> cases = {
		{ "defaults", [](Settings&) {}, 64, 400000, 10 },
		{ "max hulls 0", [](Settings& s) { s.MaxHulls = 0; }, 64, 400000, 10 },
		{ "max hulls 5000", [](Settings& s) { s.MaxHulls = 5000; }, 2048, 400000, 10 },
		{ "max hulls 10", [](Settings& s) { s.MaxHulls = 10; }, 10, 400000, 10 },
		{ "few voxels", [](Settings& s) { s.VoxelResolution = 50000; }, 64, 100000, 10 },
		{ "many voxels", [](Settings& s) { s.VoxelResolution = 100000000; }, 64, 64000000, 10 },
		{ "depth 0", [](Settings& s) { s.MaxRecursionDepth = 0; }, 64, 400000, 1 },
		{ "depth 20", [](Settings& s) { s.MaxRecursionDepth = 20; }, 64, 400000, 14 },
	};
	const FlatMeshData block = TestSupport::MakeLBlock(1);
	for (const Case& c : cases)
	{
		Settings settings;
		c.Change(settings);
		const VHACDRunPlan plan = PlanVHACDRun(block, settings);
		EXPECT_EQ(plan.HullLimit, c.HullLimit) << c.Name;
		EXPECT_EQ(plan.VoxelResolution, c.Voxels) << c.Name;
		EXPECT_EQ(plan.RecursionDepth, c.Depth) << c.Name;
		EXPECT_FALSE(plan.Flat) << c.Name;
	}

	// Box volume 1, one million voxels, occupancy 0.1: hulls under 1e-7 are dropped.
	FlatMeshData cube;
	cube.Vertices = { { 0, 0, 0 }, { 1, 1, 1 } };
	Settings occupancy;
	occupancy.MinOccupancy = 0.1f;
	occupancy.VoxelResolution = 1000000;
	EXPECT_NEAR(PlanVHACDRun(cube, occupancy).MinHullVolume, 1e-7, 1e-12);
}

TEST(DecompositionVHACDBuilder, FlatPiecesGetThicknessAndPointsRepeat)
{
	const FlatMeshData square = UnitSquareInY0();
	const VHACDRunPlan plan = PlanVHACDRun(square, Settings{});
	EXPECT_TRUE(plan.Flat);
	EXPECT_EQ(plan.ThinAxis, 1);
	const std::vector<float> points = MakeVHACDPoints(square, plan);
	ASSERT_EQ(points.size(), 12u);
	for (size_t i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(points[3 * i + 1], i % 2 == 0 ? -0.0001f : 0.0001f, 0.0000011f) << i;
		EXPECT_NEAR(points[3 * i], square.Vertices[i].x, 0.0000011f) << i;
	}
	EXPECT_EQ(MakeVHACDPoints(square, plan), points);

	FlatMeshData point;
	point.Vertices = { { 2, 2, 2 }, { 2, 2, 2 }, { 2, 2, 2 } };
	const VHACDRunPlan pointPlan = PlanVHACDRun(point, Settings{});
	EXPECT_FALSE(pointPlan.Flat);
	EXPECT_FLOAT_EQ(pointPlan.JitterAmplitude, 0.0000001f);

	char stage[64];
	PrettifyStageText("VOXELIZING_INPUT_MESH", stage);
	EXPECT_STREQ(stage, "Voxelizing Input Mesh");
	PrettifyStageText("Merging Convex Hulls", stage);
	EXPECT_STREQ(stage, "Merging convex hulls");
	PrettifyStageText(std::string(100, 'a').c_str(), stage);
	EXPECT_EQ(std::string(stage).size(), 63u);
}

TEST(DecompositionVHACDBuilder, SameHullsWithoutThreadingAndBadTrianglesDropped)
{
	FlatMeshData block = TestSupport::MakeLBlock(2);
	Settings settings;
	settings.VoxelResolution = 100000;
	settings.VHACDInternalThreading = false;
	const std::vector<ConvexHull> first = BuildVHACDHulls(block, settings, nullptr, nullptr, 0, 1);
	ASSERT_FALSE(first.empty());
	// A triangle naming a vertex that does not exist never reaches V-HACD.
	block.Triangles.push_back({ { 0, 1, 100000 } });
	EXPECT_EQ(BuildVHACDHulls(block, settings, nullptr, nullptr, 0, 1), first);
}

TEST(DecompositionVHACDBuilder, CancelDuringComputeGivesNoHulls)
{
	const FlatMeshData block = TestSupport::MakeLBlock(8);
	Settings settings;
	settings.VHACDInternalThreading = false;
	BakeProgress progress;
	std::atomic<bool> cancel = false;
	std::jthread canceller([&] {
		// Raised once V-HACD has reported, so the flag is seen inside Compute.
		for (int i = 0; i < 20000 && progress.PassFraction <= 0.0f; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		cancel = true;
	});
	EXPECT_TRUE(BuildVHACDHulls(block, settings, &progress, &cancel, 0, 1).empty());
	EXPECT_TRUE(cancel);
}

// A stand-in for CoACD's library that records its arguments and answers as told.
class DecompositionCoACDBuilder : public ::testing::Test
{
protected:
	struct Call
	{
		double Threshold = 0.0;
		int MaxHulls = 0;
		int MaxVertices = 0;
		uint64_t Vertices = 0;
		uint64_t Triangles = 0;
	};
	static inline std::vector<Call> s_Calls;
	static inline std::vector<std::vector<double>> s_Answer; // each mesh a tetrahedron at these offsets
	static inline std::atomic<bool>* s_RaiseDuringRun = nullptr;
	static inline std::vector<std::vector<double>> s_Vertices;
	static inline std::vector<int> s_Tetra = { 0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3 };
	static inline std::vector<CoACDMesh> s_Meshes;

	static CoACDMeshArray Run(const CoACDMesh* mesh, double threshold, int maxHulls, int, int, int, int, int, int, bool, bool, bool, int maxVertices,
	                          bool, double, int, unsigned, bool)
	{
		s_Calls.push_back({ threshold, maxHulls, maxVertices, mesh->VertexCount, mesh->TriangleCount });
		if (s_RaiseDuringRun)
			*s_RaiseDuringRun = true;
		s_Vertices.clear();
		s_Meshes.clear();
		for (const std::vector<double>& offset : s_Answer)
			s_Vertices.push_back({ offset[0], 0, 0, offset[0] + 1, 0, 0, offset[0], 1, 0, offset[0], 0, 1 });
		for (std::vector<double>& v : s_Vertices)
			s_Meshes.push_back({ v.data(), 4, s_Tetra.data(), 4 });
		return { s_Meshes.data(), s_Meshes.size() };
	}
	static void Free(CoACDMeshArray) {}

	CoACDEntry m_Entry{ &Run, &Free };
	const CoACDEntry* m_Previous = nullptr;

	void SetUp() override
	{
		s_Calls.clear();
		s_Answer = { { 0.0 }, { 3.0 } };
		s_RaiseDuringRun = nullptr;
		m_Previous = SetCoACDEntry(&m_Entry);
		ResetCoACDFallbackCount();
	}
	void TearDown() override { SetCoACDEntry(m_Previous); }
};

TEST_F(DecompositionCoACDBuilder, ArgumentClamps)
{
	struct Case
	{
		std::string Name;
		std::function<void(Settings&)> Change;
		double Threshold;
		int MaxHulls;
		int MaxVertices;
	};
	const std::vector<Case> cases = {
		{ "defaults", [](Settings&) {}, 0.05f, -1, 256 },
		{ "threshold 0", [](Settings& s) { s.Threshold = 0.0f; }, 0.01, -1, 256 },
		{ "threshold 5", [](Settings& s) { s.Threshold = 5.0f; }, 1.0, -1, 256 },
		{ "vertex limit 2", [](Settings& s) { s.MaxVerticesPerHull = 2; }, 0.05f, -1, 4 },
		{ "max hulls 7", [](Settings& s) { s.MaxHulls = 7; }, 0.05f, 7, 256 },
	};
	const FlatMeshData block = TestSupport::MakeLBlock(1);
	for (const Case& c : cases)
	{
		Settings settings;
		settings.Backend = Backend::CoACD;
		settings.Padding = 0.0f;
		c.Change(settings);
		s_Calls.clear();
		const std::vector<ConvexHull> hulls = BuildCoACDHulls(block, settings, nullptr, nullptr, 0, 1);
		ASSERT_EQ(s_Calls.size(), 1u) << c.Name;
		EXPECT_DOUBLE_EQ(s_Calls[0].Threshold, c.Threshold) << c.Name;
		EXPECT_EQ(s_Calls[0].MaxHulls, c.MaxHulls) << c.Name;
		EXPECT_EQ(s_Calls[0].MaxVertices, c.MaxVertices) << c.Name;
		EXPECT_EQ(hulls.size(), 2u) << c.Name;
	}
	EXPECT_EQ(GetCoACDFallbackCount(), 0u);
}

TEST_F(DecompositionCoACDBuilder, WeldsPadsAndFilters)
{
	// An L block of largest extent 1, so the weld quantum is 1e-7: each vertex twice, and x = 0.1
	// beside x = 0.10000002. Triangles that weld into degenerate ones are not handed over.
	FlatMeshData block = TestSupport::MakeLBlock(1);
	for (glm::vec3& v : block.Vertices)
		v *= 0.5f;
	const uint32_t count = uint32_t(block.Vertices.size());
	for (uint32_t i = 0; i < count; ++i)
		block.Vertices.push_back(block.Vertices[i]);
	block.Vertices.push_back({ 0.1f, 0, 0 });
	block.Vertices.push_back({ 0.10000002f, 0, 0 });
	block.Triangles.push_back({ { 0, count, 1 } });
	block.Triangles.push_back({ { 2 * count, 2 * count + 1, 0 } });
	Settings settings;
	settings.Backend = Backend::CoACD;
	settings.Padding = 0.001f;
	settings.MinOccupancy = 0.0f;
	const std::vector<ConvexHull> hulls = BuildCoACDHulls(block, settings, nullptr, nullptr, 0, 1);
	ASSERT_EQ(s_Calls.size(), 1u);
	EXPECT_EQ(s_Calls[0].Vertices, count + 1);
	EXPECT_EQ(s_Calls[0].Triangles, block.Triangles.size() - 2);
	ASSERT_EQ(hulls.size(), 2u);
	// The tetrahedron's mean is (0.25, 0.25, 0.25); its origin corner moves 0.001 away from it.
	const float step = 0.001f / std::sqrt(3.0f);
	EXPECT_NEAR(hulls[0].Vertices[0].x, -step, 1e-6f);
	EXPECT_NEAR(hulls[0].Vertices[0].y, -step, 1e-6f);
}

TEST_F(DecompositionCoACDBuilder, NoMeshFallsBackToVHACDAndCancelDiscards)
{
	const FlatMeshData block = TestSupport::MakeLBlock(2);
	Settings settings;
	settings.Backend = Backend::CoACD;
	settings.VoxelResolution = 100000;
	settings.VHACDInternalThreading = false;

	s_Answer.clear();
	const std::vector<ConvexHull> fallback = BuildCoACDHulls(block, settings, nullptr, nullptr, 0, 1);
	EXPECT_EQ(GetCoACDFallbackCount(), 1u);
	EXPECT_EQ(fallback, BuildVHACDHulls(block, settings, nullptr, nullptr, 0, 1));
	EXPECT_FALSE(fallback.empty());

	// Pieces CoACD could not take never reach it.
	BuildCoACDHulls(UnitSquareInY0(), settings, nullptr, nullptr, 0, 1);
	EXPECT_EQ(s_Calls.size(), 1u);
	EXPECT_EQ(GetCoACDFallbackCount(), 2u);

	s_Answer = { { 0.0 } };
	std::atomic<bool> cancel = false;
	s_RaiseDuringRun = &cancel;
	BakeProgress progress;
	EXPECT_TRUE(BuildCoACDHulls(block, settings, &progress, &cancel, 1, 4).empty());
	EXPECT_STREQ(progress.Stage, "Building Hulls");
	EXPECT_FLOAT_EQ(progress.Fraction, 0.5f);
	EXPECT_EQ(progress.HullCount, 1u);
	EXPECT_EQ(GetCoACDFallbackCount(), 2u);
}

} // namespace Vorna::Decomposition
