#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/AnimationComponents.h"

#include "MujocoBuildFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <numbers>
#include <vector>

namespace Vorna {

namespace {

// A servoed hinge (kp 10) and a free ball; `keyframe` adds a keyframe that bends the hinge and
// lifts the ball.
std::string ServoModel(bool keyframe)
{
	return fmt::format(R"(
<mujoco model="servo">
  <worldbody>
    <body name="arm" pos="0 0 1">
      <joint name="hinge" type="hinge" axis="0 1 0"/>
      <geom type="capsule" fromto="0 0 0 0.3 0 0" size="0.02"/>
    </body>
    <body name="ball" pos="1 0 1">
      <freejoint/>
      <geom type="sphere" size="0.1"/>
    </body>
  </worldbody>
  <actuator>
    <position name="servo" joint="hinge" kp="10"/>
  </actuator>
  {}
</mujoco>
)",
	                   keyframe ? R"(<keyframe><key qpos="0.5  1 0 3 1 0 0 0" ctrl="0.5"/></keyframe>)" : "");
}

class MujocoSceneInstanceResetTest : public TestSupport::MujocoBuildFixture
{
protected:
	Entity ChildNamed(Entity parent, const std::string& name)
	{
		for (UUID id : parent.Children())
		{
			if (Entity child = GetScene().TryGetEntityWithUUID(id); child && child.Name() == name)
				return child;
		}
		return {};
	}

	// A robot controller on `root` whose motion graph has run for a second.
	static Ref<MotionGraph::MotionGraph> AddRunningGraph(Entity root, const Ref<MujocoSceneInstance>& instance)
	{
		auto graph = Ref<MotionGraph::MotionGraph>::Create(Ref<MotionGraph::Prototype>::Create(), instance->GetAssetHandle(), instance->GetModel(),
		                                                   instance->GetData());
		root.AddComponent<RobotControllerComponent>().MotionGraphInstance = graph;
		graph->Process(1.0f);
		return graph;
	}
};

} // namespace

TEST_F(MujocoSceneInstanceResetTest, InitialStateByKeyframeAndRuntimeState)
{
	for (const bool keyframe : { false, true })
	{
		const Ref<MujocoSceneAsset> asset = AddMujocoAsset(keyframe ? "keyed" : "plain", ServoModel(keyframe));
		for (const bool keep : { false, true })
		{
			SCOPED_TRACE(fmt::format("keyframe {}, keep runtime state {}", keyframe, keep));
			Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), asset));
			mjModel* model = instance->GetModel();
			mjData* data = instance->GetData();
			for (int step = 0; step < 5; ++step)
				instance->SimulateWithSubsteps({}, 1);
			const double time = data->time;
			ASSERT_GT(time, 0.0);
			model->actuator_gainprm[0] = 99.0; // a gain changed at run time
			data->qpos[0] = -1.0;
			instance->ConsumeResetFlag();

			instance->ResetToInitialState(keep);
			EXPECT_EQ(data->time, keep ? time : 0.0);
			EXPECT_EQ(model->actuator_gainprm[0], keep ? 99.0 : 10.0);
			const std::vector<double> expected = keyframe ? std::vector<double>{ 0.5, 1, 0, 3, 1, 0, 0, 0 } : std::vector<double>{ 0, 1, 0, 1, 1, 0, 0, 0 };
			EXPECT_EQ(std::vector<double>(data->qpos, data->qpos + model->nq), expected);
			EXPECT_TRUE(std::all_of(data->qvel, data->qvel + model->nv, [](mjtNum v) { return v == 0.0; }));
			EXPECT_EQ(data->ctrl[0], keyframe ? 0.5 : 0.0);
			EXPECT_TRUE(instance->ConsumeResetFlag());
			EXPECT_FALSE(instance->ConsumeResetFlag());

			// Saving a scene puts the joints back the same way.
			data->qpos[0] = -1.0;
			data->qvel[0] = 2.0;
			instance->ResetQposToInitial();
			EXPECT_EQ(std::vector<double>(data->qpos, data->qpos + model->nq), expected);
			EXPECT_EQ(data->qvel[0], 0.0);
		}
	}
}

TEST_F(MujocoSceneInstanceResetTest, ResettingOneRobotLeavesAnotherRobotsMotionGraphRunning)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere");
	Entity first = AddRoot(GetScene(), asset), second = AddRoot(GetScene(), asset, { 5, 0, 0 });
	Ref<MujocoSceneInstance> firstInstance = Build(first), secondInstance = Build(second);
	const Ref<MotionGraph::MotionGraph> firstGraph = AddRunningGraph(first, firstInstance);
	const Ref<MotionGraph::MotionGraph> secondGraph = AddRunningGraph(second, secondInstance);

	firstInstance->ResetToInitialState(false);
	EXPECT_EQ(firstGraph->GetTime(), 0.0f);
	EXPECT_EQ(secondGraph->GetTime(), 1.0f);
}

TEST_F(MujocoSceneInstanceResetTest, CanonicalPoseResetsTheRobotAndItsEntitiesAngles)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("servo", ServoModel(true)));
	Ref<MujocoSceneInstance> instance = Build(root);
	const mjModel* model = instance->GetModel();
	instance->GetData()->qpos[0] = -1.0;

	// The ball stands unturned in MuJoCo, so its entity carries just the frame rotation, -90
	// degrees about X. Give the entity the other Euler triple of that rotation.
	Entity ball = ChildNamed(root, "ball");
	constexpr float Pi = std::numbers::pi_v<float>;
	ball.GetComponent<TransformComponent>().SetRotationEuler({ Pi / 2.0f, Pi, -Pi });
	const size_t logged = ReadCoreLog().size();

	instance->ResetToCanonicalPoseAndSync(m_Scene);
	EXPECT_EQ(instance->GetData()->qpos[0], 0.5);
	TestSupport::ExpectNear(ball.GetComponent<TransformComponent>().GetRotationEuler(), { -Pi / 2.0f, 0, 0 });
	const std::string line = fmt::format("[Mujoco] Reset {} bodies / {} geoms / {} sites to MJCF canonical pose", model->nbody, model->ngeom, model->nsite);
	EXPECT_NE(ReadCoreLog().find(line, logged), std::string::npos);
}

} // namespace Vorna
