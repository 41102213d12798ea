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

#include "ScriptBench.h"
#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <glm/vec3.hpp>

#include <chrono>
#include <cstdio>
#include <string>

using namespace Vorna::Bench;

namespace {

constexpr int32_t Calls = 200'000;

} // namespace

int main()
{
	using namespace Vorna;
	Log::Init();
	Tessel::HostInstance host;
	std::optional<Vorna::Bench::ScriptBenchAssemblies> assemblies = Vorna::Bench::StartScriptBench(host, "PhysicsCallBench");
	if (!assemblies)
		return 1;
	Tessel::AssemblyLoadContext& context = assemblies->Context;
	Tessel::ManagedAssembly& core = *assemblies->Core;
	Tessel::ManagedAssembly& bench = *assemblies->Bench;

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
	const double addNative = BestNanosecondsPerCall(Calls, [&] {
		for (int32_t index = 0; index < Calls; ++index)
			InternalCalls::RigidBodyComponent_AddForce(id, &force, 0);
	});
	const double addManaged = BestNanosecondsPerCall(Calls, [&] { calls.InvokeStaticMethod<int32_t>("AddForceLoop", id, Calls); });

	int32_t nativeSeen = 0;
	const double getNative = BestNanosecondsPerCall(Calls, [&] {
		for (int32_t index = 0; index < Calls; ++index)
		{
			glm::vec3 velocity(0.0f);
			InternalCalls::RigidBodyComponent_GetLinearVelocity(id, &velocity);
			nativeSeen += velocity.y >= -1e30f ? 1 : 0;
		}
	});
	int32_t managedSeen = 0;
	const double getManaged = BestNanosecondsPerCall(Calls, [&] { managedSeen += calls.InvokeStaticMethod<int32_t>("GetLinearVelocityLoop", id, Calls); });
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
	const double castNative = BestNanosecondsPerCall(Calls, [&] {
		for (int32_t index = 0; index < Calls; ++index)
		{
			InternalCalls::SceneQueryHitInterop hit{};
			nativeHits += InternalCalls::Physics_CastRay(&ray, &hit) ? 1 : 0;
		}
	});
	int32_t managedHits = 0;
	const double castManaged = BestNanosecondsPerCall(Calls, [&] { managedHits += calls.InvokeStaticMethod<int32_t>("CastRayLoop", Calls); });
	if (nativeHits != 5 * Calls || managedHits != 5 * Calls)
		return 1;

	std::printf("PhysicsCallBench: %d calls per run on a live Bullet world, best of 5\n", Calls);
	PrintCallRow("RigidBodyComponent_AddForce", addNative, addManaged);
	PrintCallRow("RigidBodyComponent_GetLinearVelocity", getNative, getManaged);
	PrintCallRow("Physics_CastRay (one hit, one required type)", castNative, castManaged);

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
