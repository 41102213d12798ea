#pragma once

#include "Vorna/Core/TimeManager.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Scene/MujocoSceneFixture.h"
#include "Support/TestFiles.h"

#include <spdlog/logger.h>

#include <filesystem>
#include <string>

namespace Vorna::TestSupport {

// A scene set up for recording: sessions go to a private folder, video is off, and robots are
// made from the recorder_arm.xml fixture (four position servos and a tendon motor driving five
// joints, one passive joint). The data phase runs on the 50 Hz "Robot" runner.
class RecordingSceneFixture : public MujocoSceneFixture
{
protected:
	static constexpr int64_t RobotStepNs = 20'000'000; // one step of the 50 Hz runner

	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		Config().EnableRecordVideo = false;
		Config().OutputDirectory = (m_Folder / "out").string();
	}

	void TearDown() override
	{
		if (m_Scene && m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		MujocoSceneFixture::TearDown();
	}

	Data::DataConfig& Config() { return GetScene().GetSettings().ObserverConfig; }
	Data::Observer& Observer() { return GetScene().GetObserver(); }
	const Data::RecordingSessionInfo& Info() { return Observer().GetInfo(); }

	// A MuJoCo scene entity built from `xml` (the recorder arm by default).
	Entity AddRobot(const std::string& name = "arm", const std::string& xml = RecorderArm())
	{
		Entity robot = GetScene().InstantiateMujocoScene(AddMujocoAsset(name, xml));
		EXPECT_TRUE(Instance(robot) && Instance(robot)->IsCompiled()) << name;
		return robot;
	}

	static std::string RecorderArm() { return ReadTextFile(MujocoFixturesDirectory() / "recorder_arm.xml"); }

	static Ref<MujocoSceneInstance> Instance(Entity robot) { return robot.GetComponent<MujocoSceneComponent>().Instance; }

	// Runs the playing scene until the data phase has stepped `steps` more times.
	void StepData(int64_t steps)
	{
		TimeManager& time = GetScene().GetTimeManager();
		const int64_t target = time.GetSimulatedClock() + steps * RobotStepNs;
		while (time.GetSimulatedClock() < target)
			time.DeterministicStep();
	}

	// The core log's length now, to read only what follows.
	static size_t CoreLogMark() { return ReadCoreLog().size(); }
	static std::string CoreLogSince(size_t mark) { return ReadCoreLog().substr(mark); }
	static std::string ReadCoreLog()
	{
		Log::GetCoreLogger()->flush();
		return ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	}
};

} // namespace Vorna::TestSupport
