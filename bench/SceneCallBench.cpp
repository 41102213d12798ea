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

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#ifndef TESSEL_MANAGED_DIR
#error "TESSEL_MANAGED_DIR names the folder of Tessel.Managed.dll and the benchmark's assembly"
#endif

namespace {

constexpr int32_t Calls = 5'000'000;

double BestNanosecondsPerCall(auto run)
{
	double best = 1e30;
	for (int round = 0; round < 5; ++round)
	{
		const auto start = std::chrono::steady_clock::now();
		run();
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = std::min(best, seconds * 1e9 / Calls);
	}
	return best;
}

void PrintRow(const char* call, double native, double managed)
{
	std::printf("  %-20s native %8.2f ns/call, through the runtime %8.2f ns/call, runtime / native %6.2fx\n", call, native, managed, managed / native);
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
	Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("VornaLoadContext", TESSEL_MANAGED_DIR);
	Tessel::ManagedAssembly& core = context.LoadAssembly(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll");
	Tessel::ManagedAssembly& bench = context.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/SceneCallBench.dll");
	if (core.m_LoadStatus != 0 || bench.m_LoadStatus != 0)
		return 1;
	Vorna::ScriptGlue::RegisterGlue(core);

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
	const double validNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeHits += Vorna::InternalCalls::Scene_IsEntityValid(probeID) ? 1 : 0;
	});
	const double validManaged = BestNanosecondsPerCall([&] { managedHits += calls.InvokeStaticMethod<int32_t>("IsEntityValidLoop", probeID, Calls); });
	const double parentNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			nativeHits += Vorna::InternalCalls::Entity_GetParent(probeID) == parentID ? 1 : 0;
	});
	const double parentManaged = BestNanosecondsPerCall([&] { managedHits += calls.InvokeStaticMethod<int32_t>("GetParentLoop", probeID, parentID, Calls); });
	if (nativeHits != 10LL * Calls || managedHits != 10LL * Calls)
		return 1;

	std::printf("SceneCallBench: %d calls per run, best of 5, on a playing scene of 1002 entities\n", Calls);
	PrintRow("Scene_IsEntityValid", validNative, validManaged);
	PrintRow("Entity_GetParent", parentNative, parentManaged);

	scene->OnRuntimeStop();
	Vorna::ScriptEngine::GetMutable().SetSceneContext(nullptr);
	scene = nullptr;
	Vorna::ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
