// Steps per second of a pyramid of 1240 dynamic boxes (15 layers, 15² down to 1², neighbours 2 cm
// apart) on a static floor, 60 steps from rest at 60 Hz: the Bullet world driven through its five phases, beside bare
// btDiscreteDynamicsWorld::stepSimulation on the same bodies. Each run starts from a fresh world
// built from the same entities, so every path simulates the same motion; the paths take turns. The five-phase line runs
// once with the poses written back to the entities after each step and once without; the second
// is the phases' own overhead (goal: at most 1.05× the bare step).

#include "Vorna/Core/StepContext.h"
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
#include <vector>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr int Layers = 15;
constexpr int StepsPerRun = 60;
constexpr int Runs = 5;
constexpr float StepSeconds = 1.0f / 60.0f;
constexpr float Spacing = 1.02f; // m between neighbouring box centres: a layer's boxes do not rub

struct Pyramid
{
	Ref<Scene> World; // the scene the boxes live in
	std::vector<std::pair<Entity, glm::vec3>> Boxes; // with their starting positions
};

Pyramid MakePyramid()
{
	Pyramid pyramid{ Ref<Scene>::Create("Pyramid"), {} };
	Entity floor = pyramid.World->CreateEntity("Floor");
	floor.GetComponent<TransformComponent>().Translation = { 0.0f, -0.5f, 0.0f };
	floor.AddComponent<BoxColliderComponent>().HalfSize = { 20.0f, 0.5f, 20.0f };
	for (int layer = 0; layer < Layers; ++layer)
	{
		const int side = Layers - layer;
		for (int i = 0; i < side; ++i)
		{
			for (int k = 0; k < side; ++k)
			{
				Entity box = pyramid.World->CreateEntity("Box");
				const glm::vec3 position(Spacing * (float(i) - 0.5f * float(side - 1)), 0.5f + float(layer), Spacing * (float(k) - 0.5f * float(side - 1)));
				box.GetComponent<TransformComponent>().Translation = position;
				box.AddComponent<BoxColliderComponent>();
				box.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
				pyramid.Boxes.emplace_back(box, position);
			}
		}
	}
	return pyramid;
}

// Seconds per step of `step` over StepsPerRun steps of a fresh world built from the starting positions.
double RunSeconds(Pyramid& pyramid, const std::function<void(BulletScene&)>& step, bool writeBack)
{
	for (auto& [box, position] : pyramid.Boxes)
	{
		TransformComponent& transform = box.GetComponent<TransformComponent>();
		transform.Translation = position;
		transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
	}
	Ref<BulletScene> world = Ref<BulletScene>::Create(pyramid.World);
	world->SetPoseWriteBack(writeBack);
	const Clock::time_point start = Clock::now();
	for (int i = 0; i < StepsPerRun; ++i)
		step(*world);
	const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / StepsPerRun;
	world->Destroy();
	return seconds;
}

} // namespace

int main()
{
	PhysicsSystem::Init();
	Pyramid pyramid = MakePyramid();
	const StepContext context{ int64_t(double(StepSeconds) * 1e9), 0, nullptr };
	auto phases = [&context](BulletScene& world) {
		world.UpdateAcquisition(context);
		world.UpdateControl(context);
		world.UpdatePhysics(context);
		world.UpdateValidation(context);
		world.UpdateExport(context);
	};
	auto bare = [](BulletScene& world) { world.GetWorld()->stepSimulation(StepSeconds, 0); };

	// The paths take turns, so a busy machine slows them alike; each keeps its best run.
	double bareSeconds = 1e30, withoutWriteBack = 1e30, withWriteBack = 1e30;
	for (int run = 0; run < Runs; ++run)
	{
		bareSeconds = std::min(bareSeconds, RunSeconds(pyramid, bare, false));
		withoutWriteBack = std::min(withoutWriteBack, RunSeconds(pyramid, phases, false));
		withWriteBack = std::min(withWriteBack, RunSeconds(pyramid, phases, true));
	}

	fmt::print("PhysicsStepBench: {} boxes, {} steps from rest at 60 Hz, best of {} runs\n", pyramid.Boxes.size(), StepsPerRun, Runs);
	fmt::print("  bare stepSimulation:           {:10.1f} steps/s\n", 1.0 / bareSeconds);
	fmt::print("  five phases, no write-back:    {:10.1f} steps/s  ratio {:.3f}x (goal <= 1.05x)\n", 1.0 / withoutWriteBack, withoutWriteBack / bareSeconds);
	fmt::print("  five phases, poses written:    {:10.1f} steps/s  ratio {:.3f}x\n", 1.0 / withWriteBack, withWriteBack / bareSeconds);

	pyramid = {};
	PhysicsSystem::Shutdown();
	return 0;
}
