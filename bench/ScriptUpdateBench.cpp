// The cost of the scene's script update dispatch: "OnUpdate" called on 1,000 scripted entities'
// C# objects through the script engine and the embedded runtime, per step, beside the same update
// as a C++ virtual call on 1,000 native objects. Both figures are the best of five runs of 1,000
// steps, divided per entity.

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include "UpdateDispatch.h"

#include <cstdio>
#include <memory>
#include <vector>

#ifndef SCRIPT_UPDATE_BENCH_ASSEMBLY
#error "SCRIPT_UPDATE_BENCH_ASSEMBLY names the benchmark's script assembly"
#endif

namespace {

constexpr int Entities = 1000;
constexpr int Steps = 1000;
constexpr float StepSeconds = 0.02f;


} // namespace

int main()
{
	using namespace Vorna;
	Log::Init();
	ScriptEngine::InitializeHost(ScriptHostOptions { VORNA_BENCH_ENGINE_ROOT, false });
	ScriptEngine& engine = ScriptEngine::GetMutable();
	engine.Initialize(nullptr);
	if (!engine.LoadProjectAssembly(EntityDomain::Client, SCRIPT_UPDATE_BENCH_ASSEMBLY))
		return 1;

	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	const UUID spinner = ScriptNameHash("Bench.Spinner");
	for (int index = 0; index < Entities; ++index)
	{
		Entity entity = scene->CreateEntity("Spinner");
		entity.AddComponent<ScriptComponent>().ScriptID = spinner;
		scene->GetScriptStorage().InitializeEntityStorage(spinner, entity.GetUUID());
	}
	scene->OnRuntimeStart();
	std::vector<ManagedObject> objects;
	for (ECS::EntityHandle handle : scene->GetAllEntitiesWith<ScriptComponent>())
		objects.push_back(Entity(handle, scene.Raw()).GetComponent<ScriptComponent>().ManagedInstance);
	if (objects.size() != size_t(Entities) || engine.GetLiveObjectCount() != uint64_t(Entities))
		return 1;

	std::vector<std::unique_ptr<Bench::NativeScript>> natives;
	for (int index = 0; index < Entities; ++index)
		natives.push_back(std::make_unique<Bench::NativeSpinner>());

	// What the scene's update pass does for each scripted entity.
	const double managed = Bench::BestNanosecondsPerEntity(Steps, Entities, [&] {
		for (int step = 0; step < Steps; ++step)
			for (const ManagedObject& object : objects)
				object.InvokeMethod("OnUpdate", StepSeconds);
	});
	const double native = Bench::BestNanosecondsPerEntity(Steps, Entities, [&] {
		for (int step = 0; step < Steps; ++step)
			for (const std::unique_ptr<Bench::NativeScript>& script : natives)
				script->OnUpdate(StepSeconds);
	});

	std::printf("ScriptUpdateBench: OnUpdate of %d scripted entities, %d steps, best of 5\n", Entities, Steps);
	std::printf("  C# OnUpdate through the script engine: %8.2f ns/entity  (%.3f ms/step)\n", managed, managed * Entities / 1e6);
	std::printf("  C++ virtual OnUpdate:                  %8.2f ns/entity  (%.3f ms/step)\n", native, native * Entities / 1e6);
	std::printf("  managed / native:                      %8.1fx\n", managed / native);

	scene->OnRuntimeStop();
	scene = nullptr;
	engine.Shutdown();
	ScriptEngine::ShutdownHost();
	Log::Shutdown();
	return 0;
}
