// MuJoCo steps per second of the shared quadruped fixture driven through a play scene's time
// manager, in each performance mode (phased, one step per tick, 10 substeps per tick), beside bare
// mj_step on a copy of the same compiled model and options from the same state, fed the same
// controls and applied forces. Only the MuJoCo binding is registered, so the figure is the
// bridge's own overhead: sanitising, the control law, gravity compensation, the instability check
// and the phase dispatch. For these lines the robot's entities are removed, so the write-back of
// poses finds nothing to write. A last line keeps the entities and steps one step per tick with
// the poses written back after each (SyncTransforms), beside the same bare mj_step, and times the
// write-back alone per entity it writes. Logging is not started, so the guards' messages cost
// nothing.

#include "Vorna/Core/TimeManager.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"

#include "BenchTiming.h"
#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace Vorna;
using PerformanceMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;
using Clock = std::chrono::steady_clock;

constexpr int Runs = 5;
constexpr int StepsPerRun = 4000;

// Best-of-runs seconds per MuJoCo step of `run`, each run starting from the same state (`restore`).
template<typename Restore, typename Run>
double SecondsPerStep(Restore restore, Run run)
{
	double best = 1e30;
	for (int attempt = 0; attempt < Runs; ++attempt)
	{
		restore();
		const Clock::time_point start = Clock::now();
		const int steps = run();
		best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / steps);
	}
	return best;
}

// The entities SyncTransforms writes: every live one of the body, site and geom tables but planes.
size_t CountSyncedEntities(Scene& scene, const MujocoSceneInstance& instance)
{
	auto live = [&](UUID id) { return id != 0 && scene.TryGetEntityWithUUID(id); };
	size_t count = std::count_if(instance.GetBodyEntities().begin(), instance.GetBodyEntities().end(), live);
	count += std::count_if(instance.GetSiteEntities().begin(), instance.GetSiteEntities().end(), live);
	const std::vector<UUID>& geoms = instance.GetGeomEntities();
	for (size_t geom = 0; geom < geoms.size(); ++geom)
		count += live(geoms[geom]) && instance.GetModel()->geom_type[geom] != mjGEOM_PLANE ? 1 : 0;
	return count;
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "MujocoStepBench";
	std::filesystem::remove_all(folder);
	if (!TestSupport::WriteMujocoFixtures(folder))
		return EXIT_FAILURE;

	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	auto project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, assets);
	auto asset = Ref<MujocoSceneAsset>::Create(folder / "quadruped.xml");
	asset->Handle = UUID();
	assets->Known[asset->Handle] = asset;

	const struct
	{
		const char* Name;
		PerformanceMode Mode;
		uint32_t Substeps;
		bool Sync; // the robot keeps its entities and the poses are written back
	} modes[] = { { "mode 0 (phased)", PerformanceMode::Quality_PhaseSeparated, 1, false },
		          { "mode 1 (one step per tick)", PerformanceMode::Balance_TrueSteps, 1, false },
		          { "mode 2 (10 substeps per tick)", PerformanceMode::Performance_Substeps, 10, false },
		          { "mode 1 + SyncTransforms", PerformanceMode::Balance_TrueSteps, 1, true } };

	bool ok = true;
	for (const auto& mode : modes)
	{
		Ref<Scene> scene = Ref<Scene>::Create("Play");
		// Only the MuJoCo binding, on the standard runner.
		const SceneSettings standard = SceneSettings::Default();
		SceneSettings& settings = scene->GetSettings();
		settings = SceneSettings();
		settings.TimeRunners = standard.TimeRunners;
		settings.MujocoSettings = standard.MujocoSettings;
		settings.MujocoSettings.Mode = mode.Mode;
		settings.MujocoSettings.Substeps = mode.Substeps;

		Entity root = scene->CreateEntity("quadruped");
		root.AddComponent<MujocoSceneComponent>(asset->Handle);
		auto instance = Ref<MujocoSceneInstance>::Create(asset->Handle, root, nullptr);
		root.GetComponent<MujocoSceneComponent>().Instance = instance;
		if (!instance->IsCompiled())
			return EXIT_FAILURE;
		if (!mode.Sync)
		{
			for (const UUID child : std::vector<UUID>(root.Children()))
				scene->DestroyEntity(child);
		}
		mjModel* model = instance->GetModel();
		mjData* data = instance->GetData();
		// Both paths start from the robot standing in its keyframe.
		mj_resetDataKeyframe(model, data, 0);
		mj_forward(model, data);
		mjData* start = mj_copyData(nullptr, model, data);

		mjModel* bareModel = mj_copyModel(nullptr, model);
		mjData* bareData = mj_makeData(bareModel);

		scene->OnRuntimeStart();
		const double ours = SecondsPerStep([&] { mj_copyData(data, model, start); }, [&] {
			const double before = data->time;
			for (int tick = 0; tick < int(StepsPerRun / mode.Substeps); ++tick)
				scene->GetTimeManager().DeterministicStep();
			return int(std::lround((data->time - before) / model->opt.timestep));
		});
		scene->OnRuntimeStop();

		// The guards, the control law and gravity compensation change the robot's motion, and with
		// it the contacts that dominate a step's cost. The reference replays the joint state after
		// the guards and the controls and applied forces our path computed, so both integrate the
		// same trajectory; the copies cost a few dozen values per step.
		const int nq = model->nq, nu = model->nu, nv = model->nv;
		const int stride = nq + nv + nu + nv;
		std::vector<mjtNum> inputs;
		inputs.reserve(size_t(StepsPerRun) * size_t(stride));
		mj_copyData(data, model, start);
		for (int step = 0; step < StepsPerRun; ++step)
		{
			instance->SetupWrenches();
			instance->SanitizeJointStateBeforeControl();
			inputs.insert(inputs.end(), data->qpos, data->qpos + nq);
			inputs.insert(inputs.end(), data->qvel, data->qvel + nv);
			mj_step1(model, data);
			instance->SimulateControl({});
			inputs.insert(inputs.end(), data->ctrl, data->ctrl + nu);
			inputs.insert(inputs.end(), data->qfrc_applied, data->qfrc_applied + nv);
			instance->SimulatePhysics({});
		}
		const double bare = SecondsPerStep([&] { mj_copyData(bareData, bareModel, start); }, [&] {
			const mjtNum* input = inputs.data();
			for (int step = 0; step < StepsPerRun; ++step, input += stride)
			{
				std::copy_n(input, nq, bareData->qpos);
				std::copy_n(input + nq, nv, bareData->qvel);
				std::copy_n(input + nq + nv, nu, bareData->ctrl);
				std::copy_n(input + nq + nv + nu, nv, bareData->qfrc_applied);
				mj_step(bareModel, bareData);
			}
			return StepsPerRun;
		});
		ok = ok && std::isfinite(data->qpos[2]);
		ok = ok && std::abs(data->qpos[2] - bareData->qpos[2]) < 1e-9;

		fmt::print("{:<30} scene: {:9.0f} steps/s   bare mj_step: {:9.0f} steps/s   ratio {:.3f}x{}\n", mode.Name, 1.0 / ours, 1.0 / bare, ours / bare,
		           mode.Sync ? "" : " (goal <= 1.05x)");
		if (mode.Sync)
		{
			const size_t synced = CountSyncedEntities(*scene, *instance);
			const double sync = Bench::SecondsPerCall([&] { instance->SyncTransforms(scene); });
			fmt::print("{:<30} {:.0f} ns per call, {} entities, {:.0f} ns per synced entity\n", "SyncTransforms", sync * 1e9, synced,
			           synced ? sync * 1e9 / double(synced) : 0.0);
			ok = ok && synced > 0;
		}
		mj_deleteData(bareData);
		mj_deleteModel(bareModel);
		mj_deleteData(start);
	}

	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
