// The duplicate tool with its undo record: one duplicate_entity call making 256 copies of a
// 10-entity tree, called through the tool registry as the in-editor chat calls it, then one undo
// and one redo of its record on the editor's stack. The reference is the same 256 copies made by
// bare Scene::DuplicateEntity calls. The tool's extra cost is the record's snapshot of the 2,560 new
// entities and the selection; undo destroys them and redo reads them back. Each figure is the best
// of five runs on a fresh scene. Logging is not started.

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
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

constexpr int CopyCount = 256;
constexpr size_t TreeSize = 10;
constexpr int Runs = 5;

double MillisecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A scene holding one tree named "Tree": a root with three children, each with two of its own
// except the last, which has one.
Ref<Scene> BuildScene(Entity& root)
{
	Ref<Scene> scene = Ref<Scene>::Create("DuplicateUndoBench", true);
	std::vector<Entity> entities = { scene->CreateEntity("Tree") };
	for (size_t i = 1; i < TreeSize; ++i)
		entities.push_back(scene->CreateChildEntity(entities[i <= 3 ? 0 : (i - 2) / 2], fmt::format("Part {}", i)));
	for (size_t i = 0; i < entities.size(); ++i)
		entities[i].GetComponent<TransformComponent>().Translation = { float(i) * 0.25f, 1.0f, -1.5f };
	root = entities[0];
	return scene;
}

struct Times
{
	double Call = std::numeric_limits<double>::max();
	double Undo = std::numeric_limits<double>::max();
	double Redo = std::numeric_limits<double>::max();
};

void Expect(bool condition, const char* what)
{
	if (condition)
		return;
	fmt::print(stderr, "DuplicateUndoBench: {}\n", what);
	std::exit(1);
}

Times TimeTool()
{
	Times best;
	const std::string arguments = fmt::format(R"({{"sourceEntityID":"Tree","count":{},"namePrefix":""}})", CopyCount);
	for (int run = 0; run < Runs; ++run)
	{
		Entity root;
		Ref<Scene> scene = BuildScene(root);
		VornaAgentInterface agent;
		agent.SetActiveScene(scene);

		Clock::time_point start = Clock::now();
		const std::string reply = ToolRegistry::Get().Execute(agent, "duplicate_entity", arguments);
		best.Call = std::min(best.Call, MillisecondsSince(start));
		Expect(reply.find("SUCCESS: Duplicated entity 'Tree' 256 time(s).") != std::string::npos, ("the tool call failed: " + reply).c_str());
		Expect(scene->GetEntityMap().size() == TreeSize * (CopyCount + 1), "the copies are missing");

		start = Clock::now();
		EditorStack::Get().Pop();
		best.Undo = std::min(best.Undo, MillisecondsSince(start));
		Expect(scene->GetEntityMap().size() == TreeSize, "undo left copies behind");

		start = Clock::now();
		EditorStack::Get().Advance();
		best.Redo = std::min(best.Redo, MillisecondsSince(start));
		Expect(scene->GetEntityMap().size() == TreeSize * (CopyCount + 1), "redo did not bring the copies back");
		SelectionManager::DeselectAll(scene->GetUUID());
	}
	return best;
}

double TimeBare()
{
	double best = std::numeric_limits<double>::max();
	for (int run = 0; run < Runs; ++run)
	{
		Entity root;
		Ref<Scene> scene = BuildScene(root);
		const Clock::time_point start = Clock::now();
		for (int copy = 0; copy < CopyCount; ++copy)
			scene->DuplicateEntity(root, false);
		best = std::min(best, MillisecondsSince(start));
		Expect(scene->GetEntityMap().size() == TreeSize * (CopyCount + 1), "the bare copies are missing");
	}
	return best;
}

} // namespace

int main()
{
	MainThreadDispatcher::RecordMainThread();
	const Times tool = TimeTool();
	const double bare = TimeBare();

	fmt::print("DuplicateUndoBench: {} copies of a {}-entity tree\n", CopyCount, TreeSize);
	fmt::print("  duplicate_entity call (copies, selection, undo record): {:8.2f} ms   bare {} Scene::DuplicateEntity: {:8.2f} ms   ratio {:.2f}\n",
		tool.Call, CopyCount, bare, tool.Call / bare);
	fmt::print("  undo of the call (destroy the copies):                  {:8.2f} ms   ratio to bare duplicates {:.2f}\n", tool.Undo, tool.Undo / bare);
	fmt::print("  redo of the call (read the copies back):                {:8.2f} ms   ratio to bare duplicates {:.2f}\n", tool.Redo, tool.Redo / bare);
	return 0;
}
