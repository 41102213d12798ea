// The cost of one empty internal call (managed code calling native code and returning), bound in
// the ordinary form (the runtime wraps it in a GC-safe transition) and in the raw form (no
// transition), beside a bare native call through a function pointer. Each figure is a loop of
// calls from one managed or native frame, divided by the number of calls. Then one engine call,
// Entity_HasComponent, through the runtime beside the same lookup called natively, and two engine
// services the same way: Input_IsKeyDown and DebugRenderer_DrawLine (queued on a scene renderer's
// debug renderer, emptied between rounds), two component calls: SpotLightComponent_SetIntensity
// and CameraComponent_ToScreenSpace (a camera rendered into a 1280 x 720 viewport), and the mesh and
// material calls StaticMeshComponent_GetMaterial and Material_SetFloat. Last, the
// scene's per-step dispatch: "OnUpdate" called from native code on 1,000 script objects, through a
// method found once per class (as the engine calls it) and looked up by name on every call, beside
// a C++ virtual call on 1,000 native objects.

#include "Vorna/Core/KeyCodes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/CameraComponentCalls.h"
#include "Vorna/Script/ScriptGlue/DebugRendererCalls.h"
#include "Vorna/Script/ScriptGlue/EntityCalls.h"
#include "Vorna/Script/ScriptGlue/InputCalls.h"
#include "Vorna/Script/ScriptGlue/MaterialCalls.h"
#include "Vorna/Script/ScriptGlue/SpotLightComponentCalls.h"
#include "Vorna/Script/ScriptGlue/StaticMeshComponentCalls.h"

#include "Support/FakeAssetManager.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include "UpdateDispatch.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef TESSEL_MANAGED_DIR
#error "TESSEL_MANAGED_DIR names the folder of Tessel.Managed.dll and the benchmark's assembly"
#endif

namespace {

constexpr int32_t Calls = 20'000'000;
// Each queued line holds a closure until the queue is emptied, so fewer of those per round.
constexpr int32_t QueuedCalls = 1'000'000;
constexpr int32_t Entities = 1000;
constexpr int32_t Steps = 200;
constexpr float StepSeconds = 0.02f;

[[gnu::noinline]] void EmptyNative()
{
	asm volatile("");
}

// `afterRound` runs outside the timing.
double BestNanosecondsPerCall(auto run, int32_t calls = Calls, const std::function<void()>& afterRound = {})
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = std::min(best, seconds * 1e9 / calls);
		if (afterRound)
			afterRound();
	}
	return best;
}

} // namespace

int main()
{
	Tessel::HostInstance host;
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TESSEL_MANAGED_DIR;
	settings.MessageFilter = Tessel::MessageLevel::Warning | Tessel::MessageLevel::Error;
	if (host.Initialize(std::move(settings)) != Tessel::HostInitStatus::Success)
		return 1;
	Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("Bench");
	Tessel::ManagedAssembly& assembly = context.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/ScriptCallBench.dll");
	if (assembly.m_LoadStatus != 0)
		return 1;
	assembly.AddInternalCall("Bench.Calls", "Empty", reinterpret_cast<void*>(&EmptyNative));
	assembly.UploadInternalCalls();
	Tessel::AddRawInternalCall("Bench.Calls", "EmptyRaw", reinterpret_cast<void*>(&EmptyNative));
	Tessel::Type& calls = assembly.GetType("Bench.Calls");

	// Warm up: the first call of each loop compiles it.
	calls.InvokeStaticMethod("CallEmpty", int32_t(1));
	calls.InvokeStaticMethod("CallEmptyRaw", int32_t(1));
	calls.InvokeStaticMethod("Loop", int32_t(1));

	void (*volatile function)() = &EmptyNative;
	const double bare = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			function();
	});
	const double loop = BestNanosecondsPerCall([&] { calls.InvokeStaticMethod("Loop", Calls); });
	const double ordinary = BestNanosecondsPerCall([&] { calls.InvokeStaticMethod("CallEmpty", Calls); });
	const double raw = BestNanosecondsPerCall([&] { calls.InvokeStaticMethod("CallEmptyRaw", Calls); });

	std::printf("ScriptCallBench: %d empty calls per run, best of 5\n", Calls);
	std::printf("  bare native call through a function pointer: %8.2f ns/call\n", bare);
	std::printf("  managed empty loop (per iteration):          %8.2f ns\n", loop);
	std::printf("  internal call, ordinary form:                %8.2f ns/call  (%.1fx bare)\n", ordinary, ordinary / bare);
	std::printf("  internal call, raw form:                     %8.2f ns/call  (%.1fx bare)\n", raw, raw / bare);
	std::printf("  ordinary / raw:                              %8.2fx\n", ordinary / raw);

	// One real call: managed code asks whether an entity of the current scene has a transform.
	Tessel::AssemblyLoadContext engineContext = host.CreateAssemblyLoadContext("VornaLoadContext", TESSEL_MANAGED_DIR);
	Tessel::ManagedAssembly& core = engineContext.LoadAssembly(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll");
	Tessel::ManagedAssembly& entityBench = engineContext.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/ScriptCallBenchEntity.dll");
	if (core.m_LoadStatus != 0 || entityBench.m_LoadStatus != 0)
		return 1;
	Vorna::ScriptGlue::RegisterGlue(core);
	Vorna::Ref<Vorna::Scene> scene = Vorna::Ref<Vorna::Scene>::Create("Bench");
	Vorna::ScriptEngine::GetMutable().SetSceneContext(scene);
	const uint64_t entityID = scene->CreateEntity("probe").GetUUID();
	const Tessel::ReflectionType transform { core.GetType("Vorna.TransformComponent").GetTypeId() };
	Tessel::Type& entityCalls = entityBench.GetType("Bench.EntityCalls");
	entityCalls.InvokeStaticMethod<int32_t>("HasTransformLoop", entityID, int32_t(1));

	int32_t nativeFound = 0;
	const double hasNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeFound += Vorna::InternalCalls::Entity_HasComponent(entityID, transform) ? 1 : 0;
	});
	int32_t managedFound = 0;
	const double hasManaged = BestNanosecondsPerCall([&] { managedFound += entityCalls.InvokeStaticMethod<int32_t>("HasTransformLoop", entityID, Calls); });
	if (nativeFound != 5 * Calls || managedFound != 5 * Calls)
		return 1;
	std::printf("  Entity_HasComponent, native:                 %8.2f ns/call\n", hasNative);
	std::printf("  Entity_HasComponent, through the runtime:    %8.2f ns/call\n", hasManaged);
	std::printf("  runtime / native:                            %8.2fx\n", hasManaged / hasNative);

	// Two engine services: a key query (the key held) and a queued debug line.
	Tessel::Type& serviceCalls = entityBench.GetType("Bench.ServiceCalls");
	const int32_t key = int32_t(Vorna::KeyCode::W);
	Vorna::Input::UpdateKeyState(Vorna::KeyCode::W, Vorna::KeyState::Held);
	serviceCalls.InvokeStaticMethod<int32_t>("IsKeyDownLoop", key, int32_t(1));
	int32_t nativeDown = 0;
	const double keyNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeDown += Vorna::InternalCalls::Input_IsKeyDown(key) ? 1 : 0;
	});
	int32_t managedDown = 0;
	const double keyManaged = BestNanosecondsPerCall([&] { managedDown += serviceCalls.InvokeStaticMethod<int32_t>("IsKeyDownLoop", key, Calls); });
	if (nativeDown != 5 * Calls || managedDown != 5 * Calls)
		return 1;
	std::printf("  Input_IsKeyDown, native:                     %8.2f ns/call\n", keyNative);
	std::printf("  Input_IsKeyDown, through the runtime:        %8.2f ns/call\n", keyManaged);
	std::printf("  runtime / native:                            %8.2fx\n", keyManaged / keyNative);

	Vorna::Ref<Vorna::SceneRenderer> sceneRenderer = Vorna::Ref<Vorna::SceneRenderer>::Create();
	Vorna::ScriptEngine::GetMutable().SetSceneRenderer(sceneRenderer);
	Vorna::DebugRenderer& debug = *sceneRenderer->GetDebugRenderer();
	serviceCalls.InvokeStaticMethod("DrawLineLoop", int32_t(1));
	debug.ClearQueue();
	const glm::vec3 start(0.0f), end(1.0f, 2.0f, 3.0f);
	const glm::vec4 color(1.0f, 0.0f, 0.0f, 1.0f);
	const auto emptyQueue = [&] {
		if (debug.GetQueue().size() != size_t(QueuedCalls))
			std::abort();
		debug.ClearQueue();
	};
	const double drawNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < QueuedCalls; ++index)
			Vorna::InternalCalls::DebugRenderer_DrawLine(&start, &end, &color);
	}, QueuedCalls, emptyQueue);
	const double drawManaged = BestNanosecondsPerCall([&] { serviceCalls.InvokeStaticMethod("DrawLineLoop", QueuedCalls); }, QueuedCalls, emptyQueue);
	std::printf("  DebugRenderer_DrawLine, native:              %8.2f ns/call  (%d queued a round)\n", drawNative, QueuedCalls);
	std::printf("  DebugRenderer_DrawLine, through the runtime: %8.2f ns/call\n", drawManaged);
	std::printf("  runtime / native:                            %8.2fx\n", drawManaged / drawNative);
	Vorna::ScriptEngine::GetMutable().SetSceneRenderer(nullptr);
	sceneRenderer = nullptr;

	// Two component calls on one entity: a spot light setter and a camera projection.
	Vorna::Entity probe = scene->TryGetEntityWithUUID(entityID);
	probe.AddComponent<Vorna::SpotLightComponent>();
	probe.GetComponent<Vorna::TransformComponent>().Translation = { 0.0f, 0.0f, 10.0f };
	probe.AddComponent<Vorna::CameraComponent>().Camera.SetViewportBounds(0, 0, 1280, 720);
	scene->SetViewportBounds(0, 0, 1280, 720);
	Tessel::Type& componentCalls = entityBench.GetType("Bench.ComponentCalls");
	componentCalls.InvokeStaticMethod("SpotIntensityLoop", entityID, int32_t(1));
	const double spotNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			Vorna::InternalCalls::SpotLightComponent_SetIntensity(entityID, float(index));
	});
	const double spotManaged = BestNanosecondsPerCall([&] { componentCalls.InvokeStaticMethod("SpotIntensityLoop", entityID, Calls); });
	std::printf("  SpotLightComponent_SetIntensity, native:     %8.2f ns/call\n", spotNative);
	std::printf("  SpotLightComponent_SetIntensity, runtime:    %8.2f ns/call\n", spotManaged);
	std::printf("  runtime / native:                            %8.2fx\n", spotManaged / spotNative);

	const glm::vec3 ahead(0.0f);
	if (componentCalls.InvokeStaticMethod<float>("ToScreenSpaceLoop", entityID, int32_t(1)) != 640.0f)
		return 1; // a point on the camera's axis lands on the viewport's centre
	float nativeSum = 0.0f;
	const double screenNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < QueuedCalls; ++index)
		{
			glm::vec2 screen;
			Vorna::InternalCalls::CameraComponent_ToScreenSpace(entityID, &ahead, &screen);
			nativeSum += screen.x;
		}
	}, QueuedCalls);
	float managedSum = 0.0f;
	const double screenManaged = BestNanosecondsPerCall([&] { managedSum += componentCalls.InvokeStaticMethod<float>("ToScreenSpaceLoop", entityID, QueuedCalls); }, QueuedCalls);
	if (nativeSum <= 0.0f || managedSum <= 0.0f)
		return 1; // the sums keep the loops from being optimised away
	std::printf("  CameraComponent_ToScreenSpace, native:       %8.2f ns/call  (%d a round)\n", screenNative, QueuedCalls);
	std::printf("  CameraComponent_ToScreenSpace, runtime:      %8.2f ns/call\n", screenManaged);
	std::printf("  runtime / native:                            %8.2fx\n", screenManaged / screenNative);

	// Mesh and material calls: a static mesh slot that the component leaves to the mesh's table (the
	// mesh loaded through the asset manager), and a named float written into a material that the
	// entity's table holds, on the PBR shader's layout (the renderer without a graphics device).
	{
		Vorna::RendererConfig rendererConfig = Vorna::Renderer::GetConfig();
		rendererConfig.ShaderPackPath = VORNA_BENCH_SHADER_PACK;
		Vorna::Renderer::SetConfig(rendererConfig);
		Vorna::Renderer::Init();
		auto assets = Vorna::Ref<Vorna::TestSupport::FakeAssetManager>::Create();
		Vorna::Project::SetActiveState(Vorna::Ref<Vorna::Project>::Create(), assets);
		auto material = Vorna::Ref<Vorna::MaterialAsset>::Create();
		auto mesh = Vorna::Ref<Vorna::StaticMesh>::Create(Vorna::UUID(0), false);
		mesh->Handle = Vorna::UUID(2);
		mesh->GetMaterials()->SetMaterial(1, material->Handle);
		assets->Known[material->Handle] = material;
		assets->Known[mesh->Handle] = mesh;
		Vorna::Entity statue = scene->CreateEntity("statue");
		auto& component = statue.AddComponent<Vorna::StaticMeshComponent>();
		component.StaticMesh = mesh->Handle;
		component.MaterialTable->SetMaterial(0, material->Handle);
		const uint64_t statueID = statue.GetUUID();

		Tessel::Type& meshCalls = entityBench.GetType("Bench.MeshCalls");
		meshCalls.InvokeStaticMethod<int32_t>("GetMaterialLoop", statueID, int32_t(1), int32_t(1));
		meshCalls.InvokeStaticMethod("SetFloatLoop", statueID, uint64_t(mesh->Handle), uint64_t(material->Handle), int32_t(1));
		int32_t nativeSlots = 0;
		const double slotNative = BestNanosecondsPerCall([&] {
			uint64_t handle = 0;
			for (int32_t index = 0; index < QueuedCalls; ++index)
				nativeSlots += Vorna::InternalCalls::StaticMeshComponent_GetMaterial(statueID, 1, &handle) ? 1 : 0;
		}, QueuedCalls);
		int32_t managedSlots = 0;
		const double slotManaged = BestNanosecondsPerCall([&] { managedSlots += meshCalls.InvokeStaticMethod<int32_t>("GetMaterialLoop", statueID, int32_t(1), QueuedCalls); }, QueuedCalls);
		if (nativeSlots != 5 * QueuedCalls || managedSlots != 5 * QueuedCalls)
			return 1;
		std::printf("  StaticMeshComponent_GetMaterial, native:     %8.2f ns/call  (the mesh's slot)\n", slotNative);
		std::printf("  StaticMeshComponent_GetMaterial, runtime:    %8.2f ns/call\n", slotManaged);
		std::printf("  runtime / native:                            %8.2fx\n", slotManaged / slotNative);

		Tessel::String roughness = Tessel::String::New("u_MaterialUniforms.Roughness");
		const double setNative = BestNanosecondsPerCall([&] {
			for (int32_t index = 0; index < QueuedCalls; ++index)
				Vorna::InternalCalls::Material_SetFloat(statueID, mesh->Handle, material->Handle, roughness, 0.5f);
		}, QueuedCalls);
		const double setManaged = BestNanosecondsPerCall([&] {
			meshCalls.InvokeStaticMethod("SetFloatLoop", statueID, uint64_t(mesh->Handle), uint64_t(material->Handle), QueuedCalls);
		}, QueuedCalls);
		Tessel::String::Free(roughness);
		if (material->GetRoughness() != 0.5f)
			return 1;
		std::printf("  Material_SetFloat, native:                   %8.2f ns/call\n", setNative);
		std::printf("  Material_SetFloat, through the runtime:      %8.2f ns/call\n", setManaged);
		std::printf("  runtime / native:                            %8.2fx\n", setManaged / setNative);

		scene->DestroyEntity(statue);
		Vorna::Project::SetActiveState(nullptr, nullptr);
		material = nullptr;
		mesh = nullptr;
		assets = nullptr;
		Vorna::Renderer::Shutdown();
	}

	// The scene's update dispatch, native to managed.
	Tessel::Type& spinnerClass = assembly.GetType("Bench.Spinner");
	std::vector<Tessel::ManagedObject> spinners;
	for (int32_t index = 0; index < Entities; ++index)
		spinners.push_back(spinnerClass.CreateInstance());
	std::vector<std::unique_ptr<Vorna::Bench::NativeScript>> natives;
	for (int32_t index = 0; index < Entities; ++index)
		natives.push_back(std::make_unique<Vorna::Bench::NativeSpinner>());
	const Tessel::MethodInfo onUpdate = spinnerClass.GetMethod("OnUpdate", 1);
	if (!onUpdate.IsValid())
		return 1;
	const double dispatchManaged = Vorna::Bench::BestNanosecondsPerEntity(Steps, Entities, [&] {
		for (int32_t step = 0; step < Steps; ++step)
			for (const Tessel::ManagedObject& spinner : spinners)
				spinner.InvokeMethod(onUpdate, StepSeconds);
	});
	const double dispatchByName = Vorna::Bench::BestNanosecondsPerEntity(Steps, Entities, [&] {
		for (int32_t step = 0; step < Steps; ++step)
			for (const Tessel::ManagedObject& spinner : spinners)
				spinner.InvokeMethod("OnUpdate", StepSeconds);
	});
	const double dispatchNative = Vorna::Bench::BestNanosecondsPerEntity(Steps, Entities, [&] {
		for (int32_t step = 0; step < Steps; ++step)
			for (const std::unique_ptr<Vorna::Bench::NativeScript>& native : natives)
				native->OnUpdate(StepSeconds);
	});
	if (spinners.front().GetFieldValue<float>("Angle") <= 0.0f)
		return 1;
	std::printf("  OnUpdate of %d scripted entities per step, %d steps:\n", Entities, Steps);
	std::printf("  C++ virtual call:                            %8.2f ns/entity  (%.3f ms/step)\n", dispatchNative, dispatchNative * Entities / 1e6);
	std::printf("  C# through the runtime, method found once:   %8.2f ns/entity  (%.3f ms/step)\n", dispatchManaged, dispatchManaged * Entities / 1e6);
	std::printf("  C# through the runtime, looked up by name:   %8.2f ns/entity  (%.3f ms/step)\n", dispatchByName, dispatchByName * Entities / 1e6);
	std::printf("  managed / native:                            %8.2fx\n", dispatchManaged / dispatchNative);
	spinners.clear();

	Vorna::ScriptEngine::GetMutable().SetSceneContext(nullptr);
	scene = nullptr;
	Vorna::ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(engineContext);
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
