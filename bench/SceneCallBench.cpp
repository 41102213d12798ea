// The cost of the two calls scripts make most often about their entities, Scene_IsEntityValid and
// Entity_GetParent, called from managed code through the runtime beside the same bodies called
// natively on the same entity of the same playing scene; the ratio is what crossing into the
// engine costs on top of the look-up.

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/EntityCalls.h"
#include "Vorna/Script/ScriptGlue/SceneCalls.h"

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace Vorna::Bench;

namespace {

constexpr int32_t Calls = 5'000'000;

} // namespace

int main()
{
	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "SceneCallBench");
	if (!assemblies)
		return 1;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;

	// A playing scene of a thousand entities, the probe a child of one of them.
	Vorna::Ref<Vorna::Scene> scene = Vorna::Ref<Vorna::Scene>::Create("Bench");
	for (int index = 0; index < 1000; ++index)
		scene->CreateEntity("filler");
	Vorna::Entity parent = scene->CreateEntity("parent");
	Vorna::Entity probe = scene->CreateEntity("probe");
	probe.SetParent(parent);
	scene->OnRuntimeStart();
	const uint64_t probeID = probe.GetUUID();
	const uint64_t parentID = parent.GetUUID();

	Tessel::Type& calls = bench.GetType("Bench.SceneCalls");
	calls.InvokeStaticMethod<int32_t>("IsEntityValidLoop", probeID, int32_t(1));
	calls.InvokeStaticMethod<int32_t>("GetParentLoop", probeID, parentID, int32_t(1));

	int64_t nativeHits = 0;
	int64_t managedHits = 0;
	const double validNative = BestNanosecondsPerCall(Calls, [&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeHits += Vorna::InternalCalls::Scene_IsEntityValid(probeID) ? 1 : 0;
	});
	const double validManaged = BestNanosecondsPerCall(Calls, [&] { managedHits += calls.InvokeStaticMethod<int32_t>("IsEntityValidLoop", probeID, Calls); });
	const double parentNative = BestNanosecondsPerCall(Calls, [&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeHits += Vorna::InternalCalls::Entity_GetParent(probeID) == parentID ? 1 : 0;
	});
	const double parentManaged = BestNanosecondsPerCall(Calls, [&] { managedHits += calls.InvokeStaticMethod<int32_t>("GetParentLoop", probeID, parentID, Calls); });
	if (nativeHits != 10LL * Calls || managedHits != 10LL * Calls)
		return 1;

	std::printf("SceneCallBench: %d calls per run, best of 5, on a playing scene of 1002 entities\n", Calls);
	PrintCallRow("Scene_IsEntityValid", validNative, validManaged);
	PrintCallRow("Entity_GetParent", parentNative, parentManaged);

	scene->OnRuntimeStop();
	Vorna::ScriptEngine::GetMutable().SetSceneContext(nullptr);
	scene = nullptr;
	Vorna::ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
