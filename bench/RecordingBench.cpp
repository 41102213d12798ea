// Recording a robot to data tables, against the same simulation unrecorded. The shared quadruped
// fixture (twelve actuators) plays on the scene's 50 Hz "Robot" runner with ten MuJoCo substeps per
// step, stepped deterministically as fast as it goes; video is off. The recorded run takes 20
// episodes of 30 simulated seconds each through the recording controller, the Parquet writer
// thread and its data files; the reference run steps the same scene with the data phase bound
// and no session. Logging is not started, so log lines cost nothing on either path.
//
// Printed: simulated seconds per wall-clock second of both runs and their ratio, the rows and
// megabytes the recording wrote per wall-clock second, and how long StopSession took to drain the
// writer and close the last file.

#include "Vorna/Data/Observer.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace Vorna;
using Clock = std::chrono::steady_clock;

constexpr int64_t StepNs = 20'000'000; // one step of the 50 Hz runner
constexpr int64_t EpisodeSteps = 1500; // 30 s
constexpr int64_t Episodes = 20;

struct Run
{
	double WallSeconds = 0.0;
	double StopSeconds = 0.0;
};

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

Ref<Scene> MakeScene(const Ref<MujocoSceneAsset>& robot, const std::filesystem::path& output)
{
	Ref<Scene> scene = Ref<Scene>::Create("RecordingBench");
	Data::DataConfig& config = scene->GetSettings().ObserverConfig;
	config.EnableRecordVideo = false;
	config.TotalEpisodes = 0;
	config.MaxEpisodeDurationSeconds = 0;
	config.OutputDirectory = output.string();
	scene->InstantiateMujocoScene(robot);
	return scene;
}

void Step(Scene& scene, int64_t steps)
{
	TimeManager& time = scene.GetTimeManager();
	const int64_t target = time.GetSimulatedClock() + steps * StepNs;
	while (time.GetSimulatedClock() < target)
		time.DeterministicStep();
}

Run Simulate(const Ref<MujocoSceneAsset>& robot, const std::filesystem::path& output, bool record)
{
	Ref<Scene> scene = MakeScene(robot, output);
	scene->OnRuntimeStart();
	Data::Observer& observer = scene->GetObserver();
	Run run;
	const Clock::time_point start = Clock::now();
	if (record)
		observer.StartSession();
	for (int64_t episode = 0; episode < Episodes; ++episode)
	{
		Step(*scene, EpisodeSteps);
		if (!record)
			continue;
		if (episode + 1 < Episodes)
			observer.CEndCurrentEpisodeBeginNext(true);
		else
			observer.CEndCurrentEpisode(true);
	}
	if (record)
	{
		const Clock::time_point stop = Clock::now();
		observer.StopSession();
		run.StopSeconds = SecondsSince(stop);
	}
	run.WallSeconds = SecondsSince(start);
	scene->OnRuntimeStop();
	return run;
}

uint64_t BytesUnder(const std::filesystem::path& folder)
{
	uint64_t bytes = 0;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
	{
		if (entry.is_regular_file())
			bytes += entry.file_size();
	}
	return bytes;
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "RecordingBench";
	std::filesystem::remove_all(folder);
	if (!TestSupport::WriteMujocoFixtures(folder))
		return EXIT_FAILURE;
	auto assets = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(Ref<Project>::Create(), assets);
	auto robot = Ref<MujocoSceneAsset>::Create(folder / "quadruped.xml");
	robot->Handle = UUID();
	assets->Known[robot->Handle] = robot;

	const Run reference = Simulate(robot, folder / "reference", false);
	const Run recorded = Simulate(robot, folder / "recorded", true);

	const double simulated = double(Episodes * EpisodeSteps * StepNs) / 1e9;
	const double recordedSpeed = simulated / recorded.WallSeconds;
	const double referenceSpeed = simulated / reference.WallSeconds;
	const double rows = double(Episodes * EpisodeSteps);
	const double megabytes = double(BytesUnder(folder / "recorded")) / 1e6;
	fmt::print("Simulated {:.0f} s of a 12-actuator robot (50 Hz runner, 10 substeps) in {} episodes of 30 s\n", simulated, Episodes);
	fmt::print("Recording:     {:8.1f} x real time (goal >= 20)\n", recordedSpeed);
	fmt::print("Not recording: {:8.1f} x real time\n", referenceSpeed);
	fmt::print("Recording / not recording speed ratio: {:.3f}\n", recordedSpeed / referenceSpeed);
	fmt::print("Rows written: {:.0f} rows/s, {:.3f} MB/s ({:.2f} MB in all)\n", rows / recorded.WallSeconds, megabytes / recorded.WallSeconds, megabytes);
	fmt::print("StopSession latency: {:.3f} ms\n", recorded.StopSeconds * 1e3);

	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	return EXIT_SUCCESS;
}
