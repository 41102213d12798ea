// The background bake queue with 100 requests for 100 different static meshes (an L-shaped block
// of 1792 triangles each, baked with V-HACD at a low resolution and without the cache):
// - every pump call's duration: the longest, and the 99th percentile of the calls that launched or
//   finished a bake (goal: at most 50 ms; the pump prefetches and launches within its budget and
//   leaves the rest to later frames; the idle calls in between take microseconds);
// - the wall time of the whole batch with ConcurrentBaking on against off, and the throughput
//   ratio.
// The main loop pumps once per millisecond, as a fast editor frame would.

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Decomposition/BakeQueue.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "Physics/Decomposition/LBlockMesh.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr int k_Bakes = 100;

struct BatchFigures
{
	double WallSeconds = 0.0;
	double LongestPumpMs = 0.0;
	double P99PumpMs = 0.0;     // of the calls that launched or finished a bake
	size_t PumpCalls = 0;
	size_t WorkingCalls = 0;
};

double Percentile99(std::vector<double> values)
{
	if (values.empty())
		return 0.0;
	std::sort(values.begin(), values.end());
	return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.99))];
}

BatchFigures RunBatch(bool concurrent)
{
	Decomposition::BakeQueue queue;
	Decomposition::Settings settings;
	settings.VoxelResolution = 20000;
	settings.UseCache = false;
	settings.ConcurrentBaking = concurrent;
	for (int i = 0; i < k_Bakes; ++i)
		queue.QueueBake(UUID(1), UUID(uint64_t(i + 1)), UUID(uint64_t(1000 + i)), settings, fmt::format("Mesh {}", i));

	std::vector<double> pumps;
	std::vector<double> working;
	const Clock::time_point start = Clock::now();
	for (Decomposition::BakeOverlayState state = queue.GetBakeOverlayState(); state.Active;)
	{
		const Clock::time_point before = Clock::now();
		queue.ProcessBakeTasks();
		const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
		const Decomposition::BakeOverlayState after = queue.GetBakeOverlayState();
		pumps.push_back(milliseconds);
		if (after.Completed != state.Completed || after.MeshesRemaining - after.ActiveThreads != state.MeshesRemaining - state.ActiveThreads)
			working.push_back(milliseconds);
		state = after;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	queue.ProcessBakeTasks();
	BatchFigures figures;
	figures.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
	figures.PumpCalls = pumps.size();
	figures.WorkingCalls = working.size();
	figures.LongestPumpMs = pumps.empty() ? 0.0 : *std::max_element(pumps.begin(), pumps.end());
	figures.P99PumpMs = Percentile99(working);
	return figures;
}

} // namespace

int main()
{
	Log::Init();
	AssetImporter::Init();
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "BakeQueueBench";
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, assets);

	const Decomposition::FlatMeshData block = TestSupport::MakeLBlock(8);
	for (int i = 0; i < k_Bakes; ++i)
	{
		std::vector<Vertex> vertices(block.Vertices.size());
		for (size_t v = 0; v < vertices.size(); ++v)
			vertices[v].Position = block.Vertices[v];
		std::vector<Index> indices;
		for (const Decomposition::Triangle& t : block.Triangles)
			indices.push_back({ t[0], t[1], t[2] });
		auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
		source->Handle = UUID(uint64_t(5000 + i));
		assets->Known[source->Handle] = source;
		auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
		mesh->Handle = UUID(uint64_t(1000 + i));
		assets->Known[mesh->Handle] = mesh;
	}

	const BatchFigures serial = RunBatch(false);
	const BatchFigures concurrent = RunBatch(true);
	for (const auto& [name, figures] : { std::pair{ "ConcurrentBaking off", serial }, std::pair{ "ConcurrentBaking on", concurrent } })
		fmt::print("{:<21} {} bakes in {:.2f} s ({:.1f} bakes/s); {} pump calls ({} launched or finished bakes): longest {:.2f} ms, 99th "
		           "percentile of the working calls {:.2f} ms (goal <= 50 ms)\n",
		           name, k_Bakes, figures.WallSeconds, k_Bakes / figures.WallSeconds, figures.PumpCalls, figures.WorkingCalls, figures.LongestPumpMs,
		           figures.P99PumpMs);
	fmt::print("throughput on/off: {:.2f}x (at most {} bakes at once on {} hardware threads)\n", serial.WallSeconds / concurrent.WallSeconds,
	           Decomposition::BakeQueue::MaxConcurrentBakesFor(std::thread::hardware_concurrency()), std::thread::hardware_concurrency());

	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	AssetImporter::Shutdown();
	Log::Shutdown();
	return 0;
}
