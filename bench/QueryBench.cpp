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

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

using namespace Vorna;

namespace {

constexpr int Grid = 30;
constexpr int RaysPerCall = 1000;

// Seconds per call of `ours` and of `reference`, measured in turns so that a change in the
// machine's load reaches both alike: the best of several short runs of each.
std::pair<double, double> SecondsPerCallAlternating(const std::function<void()>& ours, const std::function<void()>& reference)
{
	using Clock = std::chrono::steady_clock;
	auto run = [](const std::function<void()>& call) {
		int calls = 0;
		const Clock::time_point start = Clock::now();
		double elapsed = 0.0;
		do
		{
			call();
			++calls;
			elapsed = std::chrono::duration<double>(Clock::now() - start).count();
		} while (elapsed < 0.1);
		return elapsed / calls;
	};
	double bestOurs = 1e30, bestReference = 1e30;
	for (int round = 0; round < 12; ++round)
	{
		bestOurs = std::min(bestOurs, run(ours));
		bestReference = std::min(bestReference, run(reference));
	}
	return { bestOurs, bestReference };
}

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

	btCollisionWorld& bullet = *world->GetWorld();
	RayCastInfo ray;
	ray.Direction = down;
	ray.MaxDistance = MaxDistance;
	int hits = 0;
	const auto [ours, bare] = SecondsPerCallAlternating([&] {
		SceneQueryHit hit;
		for (const glm::vec3& origin : origins)
		{
			ray.Origin = origin;
			hits += world->CastRay(ray, hit) ? 1 : 0;
		}
	}, [&] {
		for (const glm::vec3& origin : origins)
		{
			const btVector3 from(origin.x, origin.y, origin.z);
			const btVector3 to = from + btVector3(0.0f, -MaxDistance, 0.0f);
			btCollisionWorld::ClosestRayResultCallback callback(from, to);
			bullet.rayTest(from, to, callback);
			hits += callback.hasHit() ? 1 : 0;
		}
	});
	fmt::print("{:3} characters: CastRay {:10.0f} rays/s   bare rayTest {:10.0f} rays/s   ratio {:.3f}x\n", characters, RaysPerCall / ours,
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
