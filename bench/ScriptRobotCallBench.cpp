// Robot calls of learning scripts through the runtime, each beside the same body called natively in
// the same process: Policy_BatchInference of 64 agents on a twelve-joint walking policy's network
// (48 observations, 12 actions a row), and RobotEnv_ApplyControls of 64 actuators on 32 two-joint
// robots in a MuJoCo scene in play. The managed loop pays the wrapper (pinning, the name's copy)
// and the transition; the ratio is that overhead.

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/RobotAgentCalls.h"
#include "Vorna/Script/ScriptGlue/RobotEnvCalls.h"

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(TESSEL_MANAGED_DIR) || !defined(VORNA_BENCH_BATCHED_POLICY)
#error "TESSEL_MANAGED_DIR and VORNA_BENCH_BATCHED_POLICY name the benchmark's assembly folder and network"
#endif

using namespace Vorna::Bench;

namespace {

constexpr int32_t Agents = 64;
constexpr int32_t ObservationSize = 48;
constexpr int32_t ActionSize = 12;
constexpr int32_t Actuators = 64;

// The best of five rounds of `calls` calls, in nanoseconds per call.
// Robots of a free base and two servo-driven hinges, one metre apart: two actuators each.
std::string Robots(int count)
{
	std::string bodies, actuators;
	for (int e = 0; e < count; ++e)
	{
		bodies += fmt::format(R"(<body name="base{0}" pos="{0} 0 1"><freejoint/><geom type="box" size="0.1 0.1 0.1"/>
  <body><joint name="hip{0}" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0.2 0 0" size="0.02"/>
    <body pos="0.2 0 0"><joint name="knee{0}" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0.2 0 0" size="0.02"/></body></body></body>
)", e);
		actuators += fmt::format(R"(<position joint="hip{0}" kp="10"/><position joint="knee{0}" kp="10" ctrlrange="-0.5 0.5"/>
)", e);
	}
	return fmt::format("<mujoco><worldbody>{}</worldbody><actuator>{}</actuator></mujoco>", bodies, actuators);
}

void Print(const char* call, double native, double managed)
{
	std::printf("  %s, native:              %10.0f ns/call\n", call, native);
	std::printf("  %s, through the runtime: %10.0f ns/call\n", call, managed);
	std::printf("  runtime / native:%*s%10.2fx\n", int(std::char_traits<char>::length(call)) + 6, "", managed / native);
}

} // namespace

int main()
{
	using namespace Vorna;
	Log::Init();
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ScriptRobotCallBench";
	std::filesystem::remove_all(folder);
	std::filesystem::create_directories(folder);
	std::ofstream(folder / "robots.xml") << Robots(Actuators / 2);
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	auto project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, assets);
	auto asset = Ref<MujocoSceneAsset>::Create(folder / "robots.xml");
	asset->Handle = UUID();
	assets->Known[asset->Handle] = asset;

	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "ScriptRobotCallBench");
	if (!assemblies)
		return EXIT_FAILURE;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;

	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	Entity root = scene->InstantiateMujocoScene(asset);
	Ref<MujocoSceneInstance> instance = root.GetComponent<MujocoSceneComponent>().Instance;
	if (!instance || !instance->IsCompiled())
		return EXIT_FAILURE;
	scene->OnRuntimeStart();

	Tessel::Type& calls = bench.GetType("Bench.RobotCalls");
	Tessel::String policyPath = Tessel::String::New(VORNA_BENCH_BATCHED_POLICY);
	void* manager = reinterpret_cast<void*>(calls.InvokeStaticMethod<int64_t>("Begin", uint64_t(root.GetUUID()), policyPath, Agents, ObservationSize, ActionSize, Actuators));
	Tessel::String::Free(policyPath);
	if (!manager)
		return EXIT_FAILURE;

	constexpr int32_t Inferences = 2'000;
	std::vector<float> observations(size_t(Agents * ObservationSize)), actions(size_t(Agents * ActionSize));
	for (size_t i = 0; i < observations.size(); ++i)
		observations[i] = float(i % 7) * 0.1f;
	Tessel::String name = Tessel::String::New("bench");
	const double inferNative = BestNanosecondsPerCall(Inferences, [&] {
		for (int32_t i = 0; i < Inferences; ++i)
			InternalCalls::Policy_BatchInference(name, observations.data(), int32_t(observations.size()), actions.data(), int32_t(actions.size()), Agents);
	});
	Tessel::String::Free(name);
	const double inferManaged = BestNanosecondsPerCall(Inferences, [&] { calls.InvokeStaticMethod("InferLoop", Agents, Inferences); });

	constexpr int32_t Applies = 100'000;
	std::vector<int32_t> ids(Actuators);
	std::vector<float> controls(Actuators);
	for (int32_t i = 0; i < Actuators; ++i)
	{
		ids[size_t(i)] = i;
		controls[size_t(i)] = float(i % 5) * 0.05f;
	}
	Tessel::Array<int32_t> idArray;
	idArray.m_Elements = ids.data();
	idArray.m_Length = Actuators;
	Tessel::Array<float> controlArray;
	controlArray.m_Elements = controls.data();
	controlArray.m_Length = Actuators;
	const uint64_t entity = uint64_t(root.GetUUID());
	const double applyNative = BestNanosecondsPerCall(Applies, [&] {
		for (int32_t i = 0; i < Applies; ++i)
			InternalCalls::RobotEnv_ApplyControls(entity, manager, idArray, controlArray);
	});
	const double applyManaged = BestNanosecondsPerCall(Applies, [&] { calls.InvokeStaticMethod("ApplyControlsLoop", Applies); });

	std::printf("ScriptRobotCallBench: %d agents of %d observations and %d actions, %d actuators; best of 5\n", Agents, ObservationSize, ActionSize, Actuators);
	Print("Policy_BatchInference", inferNative, inferManaged);
	Print("RobotEnv_ApplyControls", applyNative, applyManaged);

	calls.InvokeStaticMethod("End");
	scene->OnRuntimeStop();
	instance = nullptr;
	scene = nullptr;
	ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return EXIT_SUCCESS;
}
