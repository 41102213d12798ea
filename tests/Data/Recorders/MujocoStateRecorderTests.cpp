#include "Vorna/Core/StepContext.h"
#include "Vorna/Data/Recorders/MujocoFullRecorder.h"
#include "Vorna/Data/Recorders/RobotRecorder.h"
#include "Vorna/Physics/Mujoco/MujocoEntityNames.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Data/DataTableReader.h"
#include "Data/RecordingSceneFixture.h"

#include <mujoco/mujoco.h>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class MujocoStateRecorderTest : public TestSupport::RecordingSceneFixture
{
protected:
	// Arms a session in `mode` and returns its feature names.
	const SessionMeta& ArmedNames(DataRecordMode mode)
	{
		Config().DataRecordMode = mode;
		Observer().InitSession();
		EXPECT_EQ(Observer().GetState(), DataState::Armed);
		return Info().Meta;
	}

	// The recorder arm's qpos and controls set by hand (joints yaw, shoulder, elbow, wrist, grip, flex).
	static void Pose(MujocoSceneInstance& instance)
	{
		mjData* data = instance.GetData();
		const std::vector<double> qpos = { 0.1, 0.2, 0.3, 0.4, 0.01, 0.05 };
		std::copy(qpos.begin(), qpos.end(), data->qpos);
		const std::vector<double> ctrl = { 2.0, 0.5, 0.0, -1.0, 0.25 }; // yaw, shoulder, elbow, grip servos; wrist motor
		std::copy(ctrl.begin(), ctrl.end(), data->ctrl);
	}

	RecordingSessionInfo m_Session;
};

// A recorder whose policies inferred in every step and hold the shoulder (joint 1) at 0.9 rad.
class PolicyDrivenRecorder final : public MujocoStateRecorder
{
public:
	explicit PolicyDrivenRecorder(Scene* scene) : MujocoStateRecorder(scene, JointSelection::Actuated) { m_Targets[1] = 0.9; }

protected:
	PolicyReadout ReadPolicyState(const MujocoSceneInstance&) const override { return { true, m_Targets }; }

private:
	std::vector<double> m_Targets = std::vector<double>(6, std::numeric_limits<double>::quiet_NaN());
};

} // namespace

// Robot datasets observe the actuated joints, labelled by the actuator that drives them (the wrist
// through its tendon); full-state datasets observe every joint, the passive one by its own name.
TEST_F(MujocoStateRecorderTest, NamesDescribeTheObservedJointsOfOneRow)
{
	AddRobot();
	const std::vector<std::string> actions = { "yaw_servo", "shoulder_servo", "elbow_servo", "grip_servo", "wrist_motor" };
	const std::vector<std::string> labels = { "yaw_servo", "shoulder_servo", "elbow_servo", "wrist_motor", "grip_servo" };
	const std::vector<std::string> sources = { "yaw", "shoulder", "elbow", "wrist", "grip" };

	const SessionMeta robot = ArmedNames(DataRecordMode::RobotArm);
	EXPECT_EQ(robot.ActionNames, actions);
	EXPECT_EQ(robot.ObservationNames, labels);
	EXPECT_EQ(robot.ObservationIdNames, sources);
	Observer().DisarmSession();

	const SessionMeta full = ArmedNames(DataRecordMode::MujocoFull);
	EXPECT_EQ(full.ActionNames, actions);
	std::vector<std::string> allLabels = labels, allSources = sources;
	allLabels.push_back("flex");
	allSources.push_back("flex");
	EXPECT_EQ(full.ObservationNames, allLabels);
	EXPECT_EQ(full.ObservationIdNames, allSources);
}

// Joints the model builder made for scene entities are labelled with the entity's tag ("Unnamed"
// without one); labels are made unique with _L1, _L2 ... in joint order, source names never.
TEST_F(MujocoStateRecorderTest, FullStateLabelsFollowEntitiesAndStayUnique)
{
	const UUID door = GetScene().CreateEntity("Door").GetUUID();
	const UUID bareA = GetScene().CreateEntity().GetUUID();
	const UUID bareB = GetScene().CreateEntity().GetUUID();
	const std::string xml = fmt::format(R"(
<mujoco>
  <worldbody>
    <body name="box" pos="0 0 1"><freejoint name="box_free"/><geom size="0.1"/></body>
    <body name="rig" pos="1 0 1">
      <joint name="hinge" range="-1 1"/>
      <joint name="{}"/>
      <joint name="{}"/>
      <joint name="{}"/>
      <geom size="0.1"/>
      <body name="arm" pos="0 0 -0.3">
        <joint name="servo"/>
        <joint name="pindo_joint_999"/>
        <joint name="pindo_joint_x"/>
        <geom size="0.1"/>
        <body name="tip" pos="0 0 -0.3"><joint name="ball" type="ball"/><geom size="0.05"/></body>
      </body>
    </body>
  </worldbody>
  <actuator><position name="servo" joint="hinge" ctrlrange="-1 1"/></actuator>
</mujoco>)",
		MujocoEntityJointName(door), MujocoEntityJointName(bareA), MujocoEntityJointName(bareB));
	AddRobot("rig", xml);

	const SessionMeta& meta = ArmedNames(DataRecordMode::MujocoFull);
	EXPECT_THAT(meta.ObservationNames,
		ElementsAre("box_free_x", "box_free_y", "box_free_z", "box_free_qw", "box_free_qx", "box_free_qy", "box_free_qz", "servo", "Door", "Unnamed",
			"Unnamed_L1", "servo_L1", "pindo_joint_999", "pindo_joint_x", "ball_qw", "ball_qx", "ball_qy", "ball_qz"));
	EXPECT_EQ(meta.ObservationIdNames[7], "hinge");
	EXPECT_EQ(meta.ObservationIdNames[8], MujocoEntityJointName(door));
	EXPECT_EQ(meta.ObservationIdNames[11], "servo");
	EXPECT_EQ(meta.ObservationIdNames.size(), meta.ObservationNames.size());
}

// A row: the observed joints' positions at full precision, actions mapped onto the driven joint's
// range (clamped first), and the post-reset flag on the first row after a reset only.
TEST_F(MujocoStateRecorderTest, RowsHoldPositionsScaledActionsAndTheResetFlag)
{
	Entity arm = AddRobot();
	Ref<MujocoSceneInstance> instance = Instance(arm);
	RobotRecorder recorder(&GetScene());
	ASSERT_TRUE(recorder.Init(m_Session, DataConfig()));
	m_Session.EpisodeIndex = 2;
	m_Session.FrameCount = 7;
	m_Session.DataElapsedNs = 140'000'000;
	m_Session.TaskIndex = 5;

	TimeSliceBuffer batch;
	batch.Init();
	Pose(*instance);
	recorder.ExtractAndAppendToBatch(StepContext{}, batch);
	instance->ResetToInitialState(false);
	Pose(*instance);
	recorder.ExtractAndAppendToBatch(StepContext{}, batch);
	recorder.ExtractAndAppendToBatch(StepContext{}, batch);

	ASSERT_EQ(batch.RowCount(), 3u);
	EXPECT_EQ(batch.EntityIds[0], uint64_t(arm.GetUUID()));
	EXPECT_EQ(batch.EpisodeIndices[0], 2);
	EXPECT_EQ(batch.FrameIndices[0], 7);
	EXPECT_DOUBLE_EQ(batch.Timestamps[0], 0.14);
	EXPECT_EQ(batch.TaskIndices[0], 5);
	EXPECT_THAT(batch.FrameFlags, ElementsAre(0, 2, 0));
	EXPECT_THAT(batch.ActionOffsets, ElementsAre(0, 5, 10, 15));
	EXPECT_THAT(batch.ObservationOffsets, ElementsAre(0, 5, 10, 15));
	EXPECT_THAT(std::vector<double>(batch.Observations.begin(), batch.Observations.begin() + 5), ElementsAre(0.1, 0.2, 0.3, 0.4, 0.01));
	// yaw 2.0 clamps to 1 -> 3 rad; shoulder 0.5 -> 0.75 rad; elbow 0 -> 0; grip -1 -> 0 m; the
	// wrist motor drives its joint through the tendon: 0.25 -> 0.25 rad.
	const std::vector<double> actions(batch.Actions.begin(), batch.Actions.begin() + 5);
	const std::vector<double> expected = { 3.0, 0.75, 0.0, 0.0, 0.25 };
	for (size_t i = 0; i < expected.size(); ++i)
		EXPECT_NEAR(actions[i], expected[i], 1e-6) << "actuator " << i;
}

// While a policy drives a joint, its actuator records the policy's target rather than the control
// the policy leaves at 0; a step in which the policy inferred right after a reset carries both flags.
TEST_F(MujocoStateRecorderTest, PolicyStepsRecordTheirTargetsAndFlags)
{
	Entity arm = AddRobot();
	Ref<MujocoSceneInstance> instance = Instance(arm);
	PolicyDrivenRecorder recorder(&GetScene());
	ASSERT_TRUE(recorder.Init(m_Session, DataConfig()));

	TimeSliceBuffer batch;
	batch.Init();
	instance->ResetToInitialState(false);
	Pose(*instance);
	recorder.ExtractAndAppendToBatch(StepContext{}, batch);
	recorder.ExtractAndAppendToBatch(StepContext{}, batch);

	EXPECT_THAT(batch.FrameFlags, ElementsAre(3, 1));
	EXPECT_DOUBLE_EQ(batch.Actions[1], 0.9) << "the shoulder's target, in radians";
	EXPECT_NEAR(batch.Actions[0], 3.0, 1e-6) << "the yaw servo is not driven by the policy";
}

// Every MuJoCo scene must fit the one row the names describe; arming names each that does not.
TEST_F(MujocoStateRecorderTest, ScenesOfOtherWidthsAreRefusedAtArming)
{
	AddRobot("left");
	AddRobot("right");
	Observer().InitSession();
	ASSERT_EQ(Observer().GetState(), DataState::Armed);
	EXPECT_EQ(Info().Meta.ObservationNames.size(), 5u) << "one row's names";
	EXPECT_EQ(Info().EstimatedEntityCount, 2u);
	Observer().DisarmSession();

	AddRobot("small", TestSupport::ReadTextFile(TestSupport::MujocoFixturesDirectory() / "arm2.xml"));
	Observer().InitSession();
	EXPECT_EQ(Observer().GetState(), DataState::Idle);
	// The registry's view visits the latest MuJoCo scene first: its row is the one the names describe.
	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr("[DataRecorder] Recording refused: 'right' has rows of 5 action and 5 observation values, but 'small'"));
	EXPECT_THAT(log, HasSubstr("[DataRecorder] Recording refused: 'left' has rows of 5 action and 5 observation values, but 'small'"));
}

// A model rebuilt with more joints during a session no longer fits the dataset's columns: its rows
// are left out (with one error) until it fits again, and no table built for the old model is read
// for the new one.
TEST_F(MujocoStateRecorderTest, ARebuildWithMoreJointsDuringASessionLeavesItsRowsOut)
{
	Entity arm = AddRobot();
	Ref<MujocoSceneInstance> instance = Instance(arm);
	const std::filesystem::path xmlPath = m_Folder / "arm.xml";
	const std::string original = RecorderArm();
	std::string larger = original;
	larger.replace(larger.find("<joint name=\"flex\""), 0,
		"<joint name=\"twist\" type=\"hinge\" axis=\"0 1 0\" range=\"-1 1\"/><joint name=\"tilt\" type=\"hinge\" axis=\"1 0 0\" range=\"-1 1\"/>");
	larger.replace(larger.find("</actuator>"), 0, "<position name=\"twist_servo\" joint=\"twist\" ctrlrange=\"-1 1\"/><position name=\"tilt_servo\" joint=\"tilt\" ctrlrange=\"-1 1\"/>");

	auto rebuildFrom = [&](const std::string& xml) {
		std::ofstream(xmlPath) << xml;
		instance->Rebuild(arm, nullptr);
	};

	GetScene().OnRuntimeStart();
	Observer().StartSession();
	StepData(10);
	rebuildFrom(larger);
	ASSERT_EQ(instance->GetModel()->nu, 7);
	StepData(10);
	rebuildFrom(original);
	StepData(10);
	rebuildFrom(larger);
	StepData(10);
	const std::filesystem::path session = Info().Meta.SessionPath;
	Observer().StopSession();

	const TestSupport::DataTable table = TestSupport::ReadDataTable(session / "data/chunk-000/file-000.parquet");
	ASSERT_EQ(table.Error, "");
	std::vector<int64_t> expected;
	for (int64_t frame = 0; frame < 10; ++frame)
		expected.push_back(frame);
	for (int64_t frame = 20; frame < 30; ++frame)
		expected.push_back(frame);
	EXPECT_THAT(table.Frames, ElementsAreArray(expected));
	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr("[DataRecorder] 'arm' now has rows of 7 action and 7 observation values where the dataset has 5 and 5; its rows are left out from episode 0 frame 10 on."));
}

} // namespace Vorna::Data
