// Convex decomposition of a generated L-shaped block of about 1k, 10k and 100k triangles:
// - a cold V-HACD bake (hash, decomposition, cache write) beside a cache hit of the same mesh and
//   settings (hash and file read), and their ratio;
// - our V-HACD builder (jitter, parameters, hull conversion and padding) beside a bare V-HACD
//   Compute of the same points with the same parameters, and their ratio (goal: at most 1.05).
// V-HACD runs without its internal threads here, so the figures compare work, not scheduling.

#include "Vorna/Physics/Decomposition/CoACDHullBuilder.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/VHACDHullBuilder.h"
#include "Vorna/Project/Project.h"

#include "BenchTiming.h"
#include "Physics/Decomposition/LBlockMesh.h"
#include "Support/FakeAssetManager.h"

#include <VHACD.h>

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using namespace Vorna;

double BestOf(int runs, const std::function<void()>& call)
{
	double best = 1e30;
	for (int run = 0; run < runs; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		call();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	return best;
}

// A bare V-HACD run with the parameters our builder hands over for the same piece.
size_t BareCompute(const std::vector<float>& points, const Decomposition::FlatMeshData& piece, const Decomposition::VHACDRunPlan& plan,
                   const Decomposition::Settings& settings)
{
	VHACD::IVHACD* decomposer = VHACD::CreateVHACD();
	VHACD::IVHACD::Parameters parameters;
	parameters.m_maxConvexHulls = plan.HullLimit;
	parameters.m_resolution = plan.VoxelResolution;
	parameters.m_minimumVolumePercentErrorAllowed = settings.VolumeErrorPct;
	parameters.m_maxRecursionDepth = plan.RecursionDepth;
	parameters.m_shrinkWrap = !plan.Flat;
	parameters.m_maxNumVerticesPerCH = settings.VHACDMaxVerticesPerHull;
	parameters.m_asyncACD = false;
	decomposer->Compute(points.data(), uint32_t(piece.Vertices.size()), piece.Triangles.front().Indices, uint32_t(piece.Triangles.size()), parameters);
	size_t hulls = decomposer->GetNConvexHulls();
	for (uint32_t k = 0; k < hulls; ++k)
	{
		VHACD::IVHACD::ConvexHull hull;
		decomposer->GetConvexHull(k, hull);
	}
	decomposer->Clean();
	decomposer->Release();
	return hulls;
}

// The sanitizer test build cannot load CoACD, so its bake of the 2k-triangle block is shown here.
void PrintBackends()
{
	const Decomposition::FlatMeshData block = TestSupport::MakeLBlock(8);
	const Decomposition::PreFetchedMeshData data{ block.Vertices, block.Triangles };
	for (Decomposition::Backend backend : { Decomposition::Backend::VHACD, Decomposition::Backend::CoACD })
	{
		Decomposition::Settings settings;
		settings.Backend = backend;
		settings.UseCache = false;
		Decomposition::ResetCoACDFallbackCount();
		const auto start = std::chrono::steady_clock::now();
		const Decomposition::BakeResult result = DecompositionManager::BakeFromPreFetched(data, UUID(8), settings, nullptr, nullptr);
		double volume = 0.0;
		for (const Decomposition::ConvexHull& hull : result.Hulls)
			volume += TestSupport::HullVolume(hull);
		fmt::print("{:>6}: {} triangles, {} hulls, hull volume {:.3f} of 3 ({:+.1f} %), {:.2f} s, CoACD fallbacks {}\n",
		           backend == Decomposition::Backend::CoACD ? "CoACD" : "V-HACD", block.Triangles.size(), result.Hulls.size(), volume,
		           (volume / 3.0 - 1.0) * 100.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
		           Decomposition::GetCoACDFallbackCount());
	}
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "DecompositionBench";
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, Ref<TestSupport::FakeAssetManager>::Create());

	Decomposition::Settings settings;
	settings.VoxelResolution = 100000;
	settings.VHACDInternalThreading = false;
	fmt::print("V-HACD, {} voxels, no internal threads; best of 3 cold runs, cache hits best of 5 x 0.25 s\n", settings.VoxelResolution);
	fmt::print("{:>9} {:>12} {:>12} {:>9} {:>14} {:>14} {:>7}\n", "triangles", "cold bake s", "cache hit s", "cold/hit", "our builder s", "bare Compute s", "ratio");

	for (int n : { 6, 19, 60 })
	{
		const Decomposition::FlatMeshData block = TestSupport::MakeLBlock(n);
		const Decomposition::PreFetchedMeshData data{ block.Vertices, block.Triangles };
		const UUID mesh = UUID(uint64_t(n));

		Decomposition::Settings cold = settings;
		cold.ForceRebake = true;
		const double coldSeconds = BestOf(3, [&] { DecompositionManager::BakeFromPreFetched(data, mesh, cold, nullptr, nullptr); });
		const double hitSeconds = Bench::SecondsPerCall([&] {
			if (!DecompositionManager::BakeFromPreFetched(data, mesh, settings, nullptr, nullptr).FromCache)
				fmt::print("cache miss\n");
		});

		const Decomposition::VHACDRunPlan plan = Decomposition::PlanVHACDRun(block, settings);
		const std::vector<float> points = Decomposition::MakeVHACDPoints(block, plan);
		const double ourSeconds = BestOf(3, [&] { Decomposition::BuildVHACDHulls(block, settings, nullptr, nullptr, 0, 1); });
		const double bareSeconds = BestOf(3, [&] { BareCompute(points, block, plan, settings); });

		fmt::print("{:>9} {:>12.4f} {:>12.6f} {:>8.0f}x {:>14.4f} {:>14.4f} {:>6.3f}x\n", block.Triangles.size(), coldSeconds, hitSeconds,
		           coldSeconds / hitSeconds, ourSeconds, bareSeconds, ourSeconds / bareSeconds);
	}
	PrintBackends();
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return 0;
}
