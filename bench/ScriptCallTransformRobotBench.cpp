// Transform and robot controller calls through the runtime beside the same bodies called natively,
// on the same scene: TransformComponent_SetTranslation (which teleports; the entity has no body),
// TransformComponent_GetWorldSpaceTransform of the leaf of a 5-deep hierarchy,
// RobotControllerComponent_SetInputFloat on a live motion graph, and
// RobotControllerComponent_GetPolicySlotsSummaryJSON of a controller with two slots. Each figure is
// the best of five loops, divided by the number of calls.

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/RobotControllerComponentCalls.h"
#include "Vorna/Script/ScriptGlue/TransformComponentCalls.h"

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <glm/vec3.hpp>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace Vorna::Bench;

namespace {

// A one-hinge model, enough for a motion graph instance.
constexpr const char* HingeModel = R"(<mujoco><worldbody><body><joint type="hinge"/><geom size="0.1"/></body></worldbody></mujoco>)";

} // namespace

int main()
{
	using namespace Vorna;
	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "ScriptCallTransformRobotBench");
	if (!assemblies)
		return 1;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;
	Tessel::Type& calls = bench.GetType("Bench.TransformRobotCalls");

	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	ScriptEngine::GetMutable().SetSceneContext(scene);
	scene->OnRuntimeStart();

	// A chain of five entities, each one metre along X from its parent and turned a little.
	Entity leaf;
	for (int depth = 0; depth < 5; ++depth)
	{
		Entity next = scene->CreateEntity("Link" + std::to_string(depth));
		next.GetComponent<TransformComponent>().Translation = { 1.0f, 0.0f, 0.0f };
		next.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, 0.1f, 0.0f });
		if (leaf)
			scene->ParentEntity(next, leaf);
		leaf = next;
	}
	const uint64_t leafID = leaf.GetUUID();
	const uint64_t moverID = scene->CreateEntity("Mover").GetUUID();

	// A robot controller with a live graph (one float input) and two stored slots.
	char error[512] = {};
	mjSpec* spec = mj_parseXMLString(HingeModel, nullptr, error, sizeof(error));
	mjModel* model = spec ? mj_compile(spec, nullptr) : nullptr;
	if (!model)
	{
		std::fprintf(stderr, "ScriptCallTransformRobotBench: %s\n", error);
		return 1;
	}
	mjData* data = mj_makeData(model);
	const uint32_t speed = Identifier::Hash("Speed");
	auto prototype = Ref<MotionGraph::Prototype>::Create();
	prototype->SetInput(speed, Value(0.0f));
	Entity robot = scene->CreateEntity("Robot");
	RobotControllerComponent& controller = robot.AddComponent<RobotControllerComponent>();
	controller.MotionGraphInstance = Ref<MotionGraph::MotionGraph>::Create(prototype, UUID(1), model, data);
	controller.Policies.push_back({ 1, "Walk", "Policies/walk.json", true, 0, { "hip", "knee" }, false });
	controller.Policies.push_back({ 2, "Stand \"still\"", "Policies/stand.json", false, 1, {}, true });
	const uint64_t robotID = robot.GetUUID();

	constexpr int32_t Calls = 200'000;
	constexpr int32_t SummaryCalls = 20'000;
	// Warm up: the first call of each loop compiles it.
	calls.InvokeStaticMethod<int32_t>("SetTranslationLoop", moverID, int32_t(1));
	calls.InvokeStaticMethod<float>("GetWorldSpaceTransformLoop", leafID, int32_t(1));
	calls.InvokeStaticMethod<int32_t>("SetInputFloatLoop", robotID, speed, int32_t(1));
	calls.InvokeStaticMethod<int32_t>("SummaryLoop", robotID, int32_t(1));

	std::printf("ScriptCallTransformRobotBench: best of 5 loops\n");
	const glm::vec3 value(1.0f, 2.0f, 3.0f);
	PrintCallRow("TransformComponent_SetTranslation (teleport, no body)",
		BestNanosecondsPerCall(Calls, [&] {
			for (int32_t i = 0; i < Calls; ++i)
				InternalCalls::TransformComponent_SetTranslation(moverID, &value);
		}),
		BestNanosecondsPerCall(Calls, [&] { calls.InvokeStaticMethod<int32_t>("SetTranslationLoop", moverID, Calls); }));

	float sink = 0.0f;
	PrintCallRow("TransformComponent_GetWorldSpaceTransform (5 deep)",
		BestNanosecondsPerCall(Calls, [&] {
			InternalCalls::Transform record;
			for (int32_t i = 0; i < Calls; ++i)
			{
				InternalCalls::TransformComponent_GetWorldSpaceTransform(leafID, &record);
				sink += record.Translation[0];
			}
		}),
		BestNanosecondsPerCall(Calls, [&] { sink += calls.InvokeStaticMethod<float>("GetWorldSpaceTransformLoop", leafID, Calls); }));

	PrintCallRow("RobotControllerComponent_SetInputFloat",
		BestNanosecondsPerCall(Calls, [&] {
			for (int32_t i = 0; i < Calls; ++i)
				InternalCalls::RobotControllerComponent_SetInputFloat(robotID, speed, float(i));
		}),
		BestNanosecondsPerCall(Calls, [&] { calls.InvokeStaticMethod<int32_t>("SetInputFloatLoop", robotID, speed, Calls); }));

	PrintCallRow("RobotControllerComponent_GetPolicySlotsSummaryJSON (2 slots)",
		BestNanosecondsPerCall(SummaryCalls, [&] {
			for (int32_t i = 0; i < SummaryCalls; ++i)
			{
				Tessel::String summary = InternalCalls::RobotControllerComponent_GetPolicySlotsSummaryJSON(robotID);
				Tessel::String::Free(summary);
			}
		}),
		BestNanosecondsPerCall(SummaryCalls, [&] { calls.InvokeStaticMethod<int32_t>("SummaryLoop", robotID, SummaryCalls); }));
	if (sink == 12345.0f)
		std::printf(" ");

	scene->OnRuntimeStop();
	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	robot.GetComponent<RobotControllerComponent>().MotionGraphInstance = nullptr;
	scene = nullptr;
	mj_deleteData(data);
	mj_deleteModel(model);
	mj_deleteSpec(spec);
	ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
