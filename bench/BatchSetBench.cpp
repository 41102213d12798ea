// The agent property batch: one batch_set_entity_property of 10,000 operations (positions of 5,000
// entities and intensities of 5,000 point lights, named by UUID) through the agent interface the
// editor hosts in process, on the main thread, against a bare loop over the same entities that
// copies each component, writes the field and pushes the same value-mode undo record. Both paths
// record onto the editor's undo stack. Prints the time per operation of each and their ratio: what
// resolving, parsing, routing and replying add to the edit itself. No project is active; logging is
// not started.

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr size_t s_PairCount = 5'000;
constexpr size_t s_OperationCount = 2 * s_PairCount;
constexpr int s_Runs = 5;

struct BenchScene
{
	Ref<Scene> Edited;
	std::vector<Entity> Boxes;
	std::vector<Entity> Lamps;
};

BenchScene BuildScene()
{
	BenchScene bench{ Ref<Scene>::Create("BatchSetBench", true), {}, {} };
	for (size_t i = 0; i < s_PairCount; ++i)
	{
		bench.Boxes.push_back(bench.Edited->CreateEntity(fmt::format("Box {}", i)));
		Entity lamp = bench.Edited->CreateEntity(fmt::format("Lamp {}", i));
		lamp.AddComponent<PointLightComponent>();
		bench.Lamps.push_back(lamp);
	}
	return bench;
}

std::vector<BatchPropertyOp> MakeOperations(const BenchScene& bench)
{
	std::vector<BatchPropertyOp> operations;
	operations.reserve(s_OperationCount);
	for (size_t i = 0; i < s_PairCount; ++i)
	{
		operations.push_back({ std::to_string(uint64_t(bench.Boxes[i].GetUUID())), "Transform", "Position", fmt::format("{} 0 1.5", i) });
		operations.push_back({ std::to_string(uint64_t(bench.Lamps[i].GetUUID())), "PointLight", "Intensity", fmt::format("{}.25", i) });
	}
	return operations;
}

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for the whole batch through the agent interface, best of the runs, each on a fresh scene.
double TimeAgentBatch()
{
	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < s_Runs; ++run)
	{
		BenchScene bench = BuildScene();
		const std::vector<BatchPropertyOp> operations = MakeOperations(bench);
		VornaAgentInterface agent;
		agent.SetActiveScene(bench.Edited);

		const Clock::time_point start = Clock::now();
		const std::string reply = agent.BatchSetEntityProperty(operations);
		best = std::min(best, SecondsSince(start));

		const std::string expected = fmt::format("Batch complete: {} succeeded, 0 failed", s_OperationCount);
		if (reply != expected)
		{
			fmt::print(stderr, "BatchSetBench: the batch answered \"{}\"\n", reply.substr(0, 400));
			std::exit(1);
		}
	}
	return best;
}

// Seconds for the same edits written directly: copy, write, push.
double TimeBareLoop()
{
	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < s_Runs; ++run)
	{
		BenchScene bench = BuildScene();
		EditorStack& stack = EditorStack::Get();

		const Clock::time_point start = Clock::now();
		for (size_t i = 0; i < s_PairCount; ++i)
		{
			TransformComponent& transform = bench.Boxes[i].GetComponent<TransformComponent>();
			TransformComponent transformBefore = transform;
			transform.Translation = { float(i), 0.0f, 1.5f };
			stack.PushComponent<TransformComponent>(bench.Boxes[i], transformBefore);

			PointLightComponent& light = bench.Lamps[i].GetComponent<PointLightComponent>();
			PointLightComponent lightBefore = light;
			light.Intensity = float(i) + 0.25f;
			stack.PushComponent<PointLightComponent>(bench.Lamps[i], lightBefore);
		}
		best = std::min(best, SecondsSince(start));
	}
	return best;
}

} // namespace

int main()
{
	// The bench's thread is the editor's main thread: operations run at once, as in a tool call.
	MainThreadDispatcher::RecordMainThread();

	const double agent = TimeAgentBatch();
	const double bare = TimeBareLoop();
	const double agentPerOperation = agent / double(s_OperationCount) * 1e6;
	const double barePerOperation = bare / double(s_OperationCount) * 1e6;
	fmt::print("BatchSetBench: one batch of {} operations ({} positions, {} point-light intensities), undo records included\n", s_OperationCount,
		s_PairCount, s_PairCount);
	fmt::print("  agent batch (in-process interface): {:8.3f} us/operation  {:8.2f} ms/batch\n", agentPerOperation, agent * 1e3);
	fmt::print("  bare copy+write+push loop:          {:8.3f} us/operation  {:8.2f} ms/batch\n", barePerOperation, bare * 1e3);
	fmt::print("  ratio agent / bare: {:.1f}x the time\n", agent / bare);
	return 0;
}
