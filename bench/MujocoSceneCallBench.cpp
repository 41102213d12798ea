// Two MuJoCo scene calls a robot script makes every step, through the embedded runtime (a C# loop
// over the core assembly's MujocoScene wrapper) beside the same call bodies called natively in a
// loop: MujocoSceneComponent_GetPosition in the engine frame, and GetJointPositions for the 12
// hinge joints of a four-legged robot. Both read the same live instance of a scene; the ratio is
// the cost of crossing into managed code and back per call.

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/MujocoSceneComponentCalls.h"

#include "Support/FakeAssetManager.h"

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Vorna::Bench;

namespace {

using namespace Vorna;

constexpr int32_t Calls = 2'000'000;
constexpr int32_t Joints = 12;

// A floating torso with four legs of three hinges each: qpos 0-6 the free joint, 7-18 the hinges.
constexpr const char* LeggedRobot = R"(
<mujoco model="bench_legs">
  <worldbody>
    <geom type="plane" size="5 5 0.1"/>
    <body name="torso" pos="0 0 0.6">
      <freejoint/>
      <geom type="box" size="0.3 0.15 0.05" mass="8"/>
      <body pos="0.25 0.15 0"><joint type="hinge" axis="1 0 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
        <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
          <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="sphere" size="0.04"/></body></body></body>
      <body pos="0.25 -0.15 0"><joint type="hinge" axis="1 0 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
        <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
          <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="sphere" size="0.04"/></body></body></body>
      <body pos="-0.25 0.15 0"><joint type="hinge" axis="1 0 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
        <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
          <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="sphere" size="0.04"/></body></body></body>
      <body pos="-0.25 -0.15 0"><joint type="hinge" axis="1 0 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
        <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0 0 -0.2" size="0.03"/>
          <body pos="0 0 -0.2"><joint type="hinge" axis="0 1 0"/><geom type="sphere" size="0.04"/></body></body></body>
    </body>
  </worldbody>
</mujoco>
)";

} // namespace

int main()
{
	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "MujocoSceneCallBench");
	if (!assemblies)
		return 1;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;

	// The robot, built in a scene that scripts act on.
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "MujocoSceneCallBench";
	std::filesystem::create_directories(folder);
	std::ofstream(folder / "bench_legs.xml") << LeggedRobot;
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, assets);
	auto asset = Ref<MujocoSceneAsset>::Create(folder / "bench_legs.xml");
	asset->Handle = UUID();
	assets->Known[asset->Handle] = asset;
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	const uint64_t robot = scene->InstantiateMujocoScene(asset).GetUUID();
	ScriptEngine::GetMutable().SetSceneContext(scene);
	if (InternalCalls::MujocoSceneComponent_GetModelNq(robot) != 7 + Joints)
		return 1;
	const uint32_t torso = 1;

	Tessel::Type& calls = bench.GetType("Bench.MujocoSceneCalls");
	calls.InvokeStaticMethod<float>("PositionLoop", robot, torso, int32_t(1));
	calls.InvokeStaticMethod<float>("JointPositionsLoop", robot, uint32_t(7), Joints, int32_t(1));

	std::printf("MujocoSceneCallBench: %d calls per run, best of 5\n", Calls);
	float sink = 0.0f;
	const double positionNative = BestNanosecondsPerCall(Calls, [&] {
		glm::vec3 position;
		for (int32_t i = 0; i < Calls; ++i)
		{
			InternalCalls::MujocoSceneComponent_GetPosition(robot, torso, &position, 1);
			sink += position.y;
		}
	});
	const double positionManaged = BestNanosecondsPerCall(Calls, [&] { sink += calls.InvokeStaticMethod<float>("PositionLoop", robot, torso, Calls); });
	PrintCallRow("MujocoSceneComponent_GetPosition (engine)", positionNative, positionManaged);

	std::array<uint32_t, Joints> indices;
	for (int32_t i = 0; i < Joints; ++i)
		indices[size_t(i)] = uint32_t(7 + i);
	const double jointsNative = BestNanosecondsPerCall(Calls, [&] {
		std::array<float, Joints> values;
		for (int32_t i = 0; i < Calls; ++i)
		{
			InternalCalls::MujocoSceneComponent_GetJointPositions(robot, indices.data(), Joints, values.data());
			sink += values[Joints - 1];
		}
	});
	const double jointsManaged =
		BestNanosecondsPerCall(Calls, [&] { sink += calls.InvokeStaticMethod<float>("JointPositionsLoop", robot, uint32_t(7), Joints, Calls); });
	PrintCallRow("MujocoSceneComponent_GetJointPositions (12)", jointsNative, jointsManaged);
	std::printf("  (checksum %g)\n", double(sink));

	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	scene = nullptr;
	asset = nullptr;
	Project::SetActiveState(nullptr, nullptr);
	ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	std::error_code error;
	std::filesystem::remove_all(folder, error);
	return 0;
}
