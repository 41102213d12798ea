// The physics calls scripts make most, RigidBodyComponent_AddForce,
// RigidBodyComponent_GetLinearVelocity and Physics_CastRay (one hit, one required component type),
// through the runtime (managed loops over the core assembly's RigidBodyComponent and Physics)
// beside the same call bodies called natively in a loop, on the live Bullet world of a playing
// scene. Each figure is the best of five runs divided by the calls.

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/PhysicsCalls.h"
#include "Vorna/Script/ScriptGlue/RigidBodyComponentCalls.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#ifndef TESSEL_MANAGED_DIR
#error "TESSEL_MANAGED_DIR names the folder of Tessel.Managed.dll and the benchmark's assembly"
#endif

namespace {

constexpr int32_t Calls = 200'000;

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
	std::printf("  %-46s native %8.2f ns/call, through the runtime %8.2f ns/call, runtime / native %6.2fx\n", call, native, managed, managed / native);
}

} // namespace

int main()
{
	using namespace Vorna;
	Log::Init();
	Tessel::HostInstance host;
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TESSEL_MANAGED_DIR;
	settings.MessageFilter = Tessel::MessageLevel::Warning | Tessel::MessageLevel::Error;
	if (host.Initialize(std::move(settings)) != Tessel::HostInitStatus::Success)
		return 1;
	Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("VornaLoadContext", TESSEL_MANAGED_DIR);
	Tessel::ManagedAssembly& core = context.LoadAssembly(VORNA_SCRIPT_CORE_DIR "/Vorna-ScriptCore.dll");
	Tessel::ManagedAssembly& bench = context.LoadAssembly(std::string(TESSEL_MANAGED_DIR) + "/PhysicsCallBench.dll");
	if (core.m_LoadStatus != 0 || bench.m_LoadStatus != 0)
		return 1;
	ScriptGlue::RegisterGlue(core);

	PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
	PhysicsSystem::Init();
	Ref<Scene> scene = Ref<Scene>::Create("Bench");
	Entity box = scene->CreateEntity("Box");
	box.AddComponent<BoxColliderComponent>();
	box.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	scene->OnRuntimeStart();
	ScriptEngine::GetMutable().SetSceneContext(scene);
	const uint64_t id = box.GetUUID();

	Tessel::Type& calls = bench.GetType("Bench.PhysicsCalls");
	calls.InvokeStaticMethod<int32_t>("AddForceLoop", id, int32_t(1));
	calls.InvokeStaticMethod<int32_t>("GetLinearVelocityLoop", id, int32_t(1));

	const glm::vec3 force(0.0f, 1e-6f, 0.0f);
	const double addNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
			InternalCalls::RigidBodyComponent_AddForce(id, &force, 0);
	});
	const double addManaged = BestNanosecondsPerCall([&] { calls.InvokeStaticMethod<int32_t>("AddForceLoop", id, Calls); });

	int32_t nativeSeen = 0;
	const double getNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
		{
			glm::vec3 velocity(0.0f);
			InternalCalls::RigidBodyComponent_GetLinearVelocity(id, &velocity);
			nativeSeen += velocity.y >= -1e30f ? 1 : 0;
		}
	});
	int32_t managedSeen = 0;
	const double getManaged = BestNanosecondsPerCall([&] { managedSeen += calls.InvokeStaticMethod<int32_t>("GetLinearVelocityLoop", id, Calls); });
	if (nativeSeen != 5 * Calls || managedSeen != 5 * Calls)
		return 1;

	// The ray down onto the box, its entity required to have a box collider.
	Tessel::ReflectionType boxCollider{ core.GetType("Vorna.BoxColliderComponent").GetTypeId() };
	InternalCalls::RaycastData ray{};
	ray.Origin = { 0.0f, 5.0f, 0.0f };
	ray.Direction = { 0.0f, -1.0f, 0.0f };
	ray.MaxDistance = 10.0f;
	ray.RequiredComponentTypes = { &boxCollider, 0, 1, 0 };
	calls.InvokeStaticMethod<int32_t>("CastRayLoop", int32_t(1));
	int32_t nativeHits = 0;
	const double castNative = BestNanosecondsPerCall([&] {
		for (int32_t index = 0; index < Calls; ++index)
		{
			InternalCalls::SceneQueryHitInterop hit{};
			nativeHits += InternalCalls::Physics_CastRay(&ray, &hit) ? 1 : 0;
		}
	});
	int32_t managedHits = 0;
	const double castManaged = BestNanosecondsPerCall([&] { managedHits += calls.InvokeStaticMethod<int32_t>("CastRayLoop", Calls); });
	if (nativeHits != 5 * Calls || managedHits != 5 * Calls)
		return 1;

	std::printf("PhysicsCallBench: %d calls per run on a live Bullet world, best of 5\n", Calls);
	PrintRow("RigidBodyComponent_AddForce", addNative, addManaged);
	PrintRow("RigidBodyComponent_GetLinearVelocity", getNative, getManaged);
	PrintRow("Physics_CastRay (one hit, one required type)", castNative, castManaged);

	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	scene->OnRuntimeStop();
	scene = nullptr;
	PhysicsSystem::Shutdown();
	ScriptEngine::GetMutable().Shutdown();
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
	host.Shutdown();
	return 0;
}
