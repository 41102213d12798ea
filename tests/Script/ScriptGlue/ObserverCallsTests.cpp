#include "Vorna/Script/ScriptGlue/ExternalActionGateCalls.h"
#include "Vorna/Script/ScriptGlue/ObserverCalls.h"

#include "Vorna/Data/ExternalActionGate.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Data/RecordingSceneFixture.h"
#include "Scene/PlaySceneFixture.h"
#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ManagedText;

using namespace InternalCalls;
using ::testing::HasSubstr;
using ::testing::Not;

// A recording scene with the recorder arm, current in the script engine.
class ObserverCallsTest : public TestSupport::RecordingSceneFixture
{
protected:
	void SetUp() override
	{
		RecordingSceneFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
		AddRobot();
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		RecordingSceneFixture::TearDown();
	}
};

} // namespace

// A whole session driven through the calls alone, with the observer's own lines in the log and a
// refused call that changes nothing.
TEST_F(ObserverCallsTest, ASessionDrivenOnlyByCallsMovesTheObserver)
{
	Config().TotalEpisodes = 0;
	size_t mark = CoreLogMark();
	Observer_EndCurrentEpisode(1);
	EXPECT_EQ(Observer().GetState(), Data::DataState::Idle);
	EXPECT_EQ(Info().EpisodeIndex, 0u);
	EXPECT_THAT(CoreLogSince(mark), HasSubstr("[Observer] C# Call - EndCurrentEpisode ignored (state is not Recording)."));

	Observer_RegisterTask(3, ManagedText("stack"));
	Observer_RegisterTask(1, ManagedText("reach"));
	mark = CoreLogMark();
	Observer_RegisterTask(3, ManagedText("stack two"));
	const std::string update = CoreLogSince(mark);
	EXPECT_THAT(update, HasSubstr("[Observer] C# Call - Register Task [3] with name: stack two"));
	EXPECT_THAT(update, HasSubstr("[Observer] Updated Task [3] description to: stack two"));
	EXPECT_THAT(update, Not(HasSubstr("Registered New Task")));
	const std::vector<Data::TaskDefinition>& tasks = Observer().GetTaskRegistry();
	ASSERT_EQ(tasks.size(), 2u);
	EXPECT_EQ(tasks[0].Index, 1);
	EXPECT_EQ(tasks[1].Index, 3);
	EXPECT_EQ(tasks[1].Description, "stack two");
	Observer_SetCurrentTaskIndex(3);

	mark = CoreLogMark();
	Observer_StartRecording();
	EXPECT_EQ(Observer().GetState(), Data::DataState::Recording);
	Observer_BeginEpisode(); // episode 0 is open already
	Observer_EndCurrentEpisode(1);
	Observer_BeginEpisode();
	Observer_EndCurrentEpisodeBeginNext(1);
	EXPECT_EQ(Info().EpisodeIndex, 2u);
	Observer_StopRecording();
	EXPECT_EQ(Observer().GetState(), Data::DataState::Idle);

	const std::string log = CoreLogSince(mark);
	const std::vector<std::string> lines = {
		"[Observer] C# Call - Starting Recording Session.",
		"[Observer] Starting Episode 0.",
		"[Observer] C# Call - BeginEpisode ignored (an episode is already open).",
		"[Observer] C# Call - Ending Episode 0. Success: true",
		"[Observer] Episode 0 Complete. Advancing index.",
		"[Observer] C# Call - Begin Episode 1.",
		"[Observer] C# Call - End Episode 1 and Begin Next. Success: true",
		"[Observer] Starting Episode 2.",
		"[Observer] C# Call - Stopping Recording Session.",
		"[Observer] Recording stopped. Session Name: session_",
	};
	size_t at = 0;
	for (const std::string& line : lines)
	{
		const size_t found = log.find(line, at);
		ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
		at = found + line.size();
	}
}

// After play stops a late callback finds no scene: one error per call, nothing else.
TEST_F(ObserverCallsTest, WithoutACurrentSceneACallReportsOnceAndDoesNothing)
{
	ScriptEngine::GetMutable().SetSceneContext(nullptr);
	Observer_StartRecording();
	Observer_StartRecording();
	Observer_RegisterTask(1, ManagedText("late"));
	EXPECT_EQ(Observer().GetState(), Data::DataState::Idle);
	EXPECT_TRUE(Observer().GetTaskRegistry().empty());
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	size_t count = 0;
	for (size_t found = log.find("Observer_StartRecording"); found != std::string::npos; found = log.find("Observer_StartRecording", found + 1))
		count++;
	EXPECT_EQ(count, 1u) << log;
	EXPECT_THAT(log, HasSubstr("Observer_RegisterTask"));
}

using ExternalActionGateCallsTest = TestSupport::PlaySceneFixture;

// A loopback client on its own thread sends ten actions through the calls; the gated scene takes
// exactly ten steps however many frames run, and closing the gate lets it run free again.
TEST_F(ExternalActionGateCallsTest, TenActionsAreTenStepsAndClosingTheGateReleasesTheScene)
{
	GetScene().GetSettings().UpdateExternalActionGateSettings.Enabled = true;
	GetScene().OnRuntimeStart();
	auto steps = [this] { return std::count(PhysicsCalls.begin(), PhysicsCalls.end(), "UpdatePhysics"); };
	ExternalActionGate_SetGateActive(1);
	ExternalActionGate_SetGateActive(1);
	EXPECT_EQ(TestSupport::ReadLogFile("VORNA.log").find("Gate INACTIVE -> ACTIVE"), TestSupport::ReadLogFile("VORNA.log").rfind("Gate INACTIVE -> ACTIVE"))
		<< "a second switch on logs nothing";

	std::thread client([] {
		for (int action = 0; action < 10; ++action)
			ExternalActionGate_SignalActionReady();
	});
	client.join();
	for (int frame = 0; frame < 40; ++frame)
		GetScene().OnUpdateRuntime(0.02f);
	EXPECT_EQ(steps(), 10);

	std::atomic<bool> closed = false;
	std::thread closer([&] {
		ExternalActionGate_SetGateActive(0);
		closed = true;
	});
	closer.join();
	for (int frame = 0; frame < 5; ++frame)
		GetScene().OnUpdateRuntime(0.02f);
	EXPECT_TRUE(closed);
	EXPECT_GT(steps(), 10) << "a closed gate holds no step";
}

} // namespace Vorna
