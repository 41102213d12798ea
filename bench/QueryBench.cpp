// Rays per second through BulletScene::CastRay beside bare btCollisionWorld::rayTest with a
// closest-hit callback, on the same world: a 30 × 30 grid of static boxes, rays cast down onto it
// from a fixed set of origins. Run with 0 and with 100 character controllers standing among the
// boxes (goal with 0: CastRay at most 1.05× the bare ray).

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include "BenchTiming.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <vector>

using namespace Vorna;

namespace {

constexpr int Grid = 30;
constexpr int RaysPerCall = 1000;

void Run(int characters)
{
	Ref<Scene> scene = Ref<Scene>::Create("Queries");
	for (int x = 0; x < Grid; ++x)
		for (int z = 0; z < Grid; ++z)
		{
			Entity box = scene->CreateEntity("Box");
			box.GetComponent<TransformComponent>().Translation = { float(x) * 2.0f, 0.0f, float(z) * 2.0f };
			box.AddComponent<BoxColliderComponent>().HalfSize = { 0.8f, 0.5f, 0.8f };
		}
	for (int i = 0; i < characters; ++i)
	{
		Entity character = scene->CreateEntity("Character");
		character.GetComponent<TransformComponent>().Translation = { float(i % 10) * 6.0f + 1.0f, 2.0f, float(i / 10) * 6.0f + 1.0f };
		character.AddComponent<CapsuleColliderComponent>();
		character.AddComponent<CharacterControllerComponent>();
	}
	Ref<BulletScene> world = Ref<BulletScene>::Create(scene);

	std::vector<glm::vec3> origins;
	for (int i = 0; i < RaysPerCall; ++i)
		origins.emplace_back(float((i * 37) % (Grid * 2)), 10.0f, float((i * 53) % (Grid * 2)));
	const glm::vec3 down(0.0f, -1.0f, 0.0f);
	constexpr float MaxDistance = 20.0f;

	RayCastInfo ray;
	ray.Direction = down;
	ray.MaxDistance = MaxDistance;
	int hits = 0;
	const double ours = Bench::SecondsPerCall([&] {
		SceneQueryHit hit;
		for (const glm::vec3& origin : origins)
		{
			ray.Origin = origin;
			hits += world->CastRay(ray, hit) ? 1 : 0;
		}
	});
	btCollisionWorld& bullet = *world->GetWorld();
	const double bare = Bench::SecondsPerCall([&] {
		for (const glm::vec3& origin : origins)
		{
			const btVector3 from(origin.x, origin.y, origin.z);
			const btVector3 to = from + btVector3(0.0f, -MaxDistance, 0.0f);
			btCollisionWorld::ClosestRayResultCallback callback(from, to);
			bullet.rayTest(from, to, callback);
			hits += callback.hasHit() ? 1 : 0;
		}
	});
	fmt::print("{:3} characters: CastRay {:10.0f} rays/s   bare rayTest {:10.0f} rays/s   ratio {:.2f}x\n", characters, RaysPerCall / ours,
		RaysPerCall / bare, ours / bare);
	world->Destroy();
}

} // namespace

int main()
{
	Log::Init();
	PhysicsSystem::Init();
	Run(0);
	Run(100);
	PhysicsSystem::Shutdown();
	Log::Shutdown();
}
