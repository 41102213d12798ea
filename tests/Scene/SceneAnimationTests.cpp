#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "MujocoSceneFixture.h"

#include <mujoco/mujoco.h>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Vorna {

using TestSupport::ExpectNear;

namespace {

constexpr StepContext OneStep{ 20'000'000 }; // 20 ms

// Records what a pass hands to its event callback.
struct EventRecorder
{
	std::vector<uint32_t> Events;

	static void Record(void* context, Identifier event) { static_cast<EventRecorder*>(context)->Events.push_back(event.GetHash()); }
};

// The passes take a plain function; a test points it at one recorder at a time.
EventRecorder* s_Recorder = nullptr;
void RecordEvent(void*, Identifier event) { EventRecorder::Record(s_Recorder, event); }

BoneTransform MakeBoneTransform(glm::vec3 translation, float scale, glm::quat rotation = { 1, 0, 0, 0 })
{
	return { translation, scale, rotation };
}

class SceneAnimationTest : public TestSupport::MujocoSceneFixture
{
protected:
	// An animated entity whose graph poses `boneCount` bones, with the given bone entity ids.
	Entity MakeAnimated(uint32_t boneCount, std::vector<UUID> boneIds)
	{
		Entity animated = GetScene().CreateEntity("animated");
		AnimationComponent& animation = animated.AddComponent<AnimationComponent>();
		animation.AnimationGraphInstance = Ref<AnimationGraph::AnimationGraph>::Create(UUID(1), boneCount);
		animation.BoneEntityIds = std::move(boneIds);
		animation.RootBoneTransform = glm::mat3(1.0f);
		return animated;
	}

	AnimationGraph::AnimationGraph& GraphOf(Entity entity) { return *entity.GetComponent<AnimationComponent>().AnimationGraphInstance; }

	// The arm as a robot whose motion graph holds the reference pose until a test writes to it.
	Entity MakeRobot()
	{
		Entity robot = GetScene().InstantiateMujocoScene(AddMujocoAsset("arm"));
		Ref<MujocoSceneInstance> instance = robot.GetComponent<MujocoSceneComponent>().Instance;
		robot.AddComponent<RobotControllerComponent>().MotionGraphInstance =
			Ref<MotionGraph::MotionGraph>::Create(Ref<MotionGraph::Prototype>::Create(), instance->GetAssetHandle(), instance->GetModel(), instance->GetData());
		return robot;
	}

	MotionGraph::MotionGraph& MotionGraphOf(Entity robot) { return *robot.GetComponent<RobotControllerComponent>().MotionGraphInstance; }
	MujocoSceneInstance& InstanceOf(Entity robot) { return *robot.GetComponent<MujocoSceneComponent>().Instance; }
};

} // namespace

// Pose entry i + 1 belongs to bone i; entry 0 stands before the bones and moves nothing.
TEST_F(SceneAnimationTest, AnimationPassWritesThePoseToTheBoneEntities)
{
	Entity bone0 = GetScene().CreateEntity("bone0");
	Entity bone2 = GetScene().CreateEntity("bone2");
	Entity animated = MakeAnimated(3, { bone0.GetUUID(), UUID(0), bone2.GetUUID() });

	std::vector<BoneTransform>& pose = GraphOf(animated).GetOutputPose().BoneTransforms;
	const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
	pose[0] = MakeBoneTransform({ 9, 9, 9 }, 9.0f);
	pose[1] = MakeBoneTransform({ 1, 2, 3 }, 2.0f, quarterTurn);
	pose[2] = MakeBoneTransform({ 4, 5, 6 }, 3.0f);
	pose[3] = MakeBoneTransform({ 7, 8, 9 }, 0.5f);

	GetScene().UpdateAnimation(OneStep, false, nullptr);

	const TransformComponent& first = bone0.GetComponent<TransformComponent>();
	ExpectNear(first.Translation, { 1, 2, 3 });
	ExpectNear(first.Scale, { 2, 2, 2 });
	EXPECT_NEAR(std::abs(glm::dot(first.GetRotation(), quarterTurn)), 1.0f, 1e-6f);
	ExpectNear(first.GetRotationEuler(), { 0, glm::radians(90.0f), 0 });
	ExpectNear(bone2.GetComponent<TransformComponent>().Translation, { 7, 8, 9 });
	ExpectNear(bone2.GetComponent<TransformComponent>().Scale, { 0.5f, 0.5f, 0.5f });
	ExpectNear(animated.GetComponent<TransformComponent>().Translation, { 0, 0, 0 });
	EXPECT_NEAR(GraphOf(animated).GetPose().AnimationTime, 0.02f, 1e-7f);
}

TEST_F(SceneAnimationTest, AGraphWithoutBonesIsNotAdvanced)
{
	Entity animated = MakeAnimated(2, {});
	GraphOf(animated).RaiseEvent(Identifier("footstep"));

	EventRecorder recorder;
	s_Recorder = &recorder;
	GetScene().UpdateAnimation(OneStep, false, &RecordEvent);

	EXPECT_EQ(GraphOf(animated).GetPose().AnimationTime, 0.0f);
	EXPECT_EQ(GraphOf(animated).GetQueuedEventCount(), 1u);
	EXPECT_TRUE(recorder.Events.empty());
}

// Each event leaves the graph once: to the callback, or dropped when there is none.
TEST_F(SceneAnimationTest, GraphEventsAreDeliveredExactlyOnce)
{
	Entity bone = GetScene().CreateEntity("bone");
	Entity animated = MakeAnimated(1, { bone.GetUUID() });
	Entity robot = MakeRobot();

	EventRecorder recorder;
	s_Recorder = &recorder;
	GraphOf(animated).RaiseEvent(Identifier("left"));
	GraphOf(animated).RaiseEvent(Identifier("right"));
	MotionGraphOf(robot).RaiseEvent(Identifier("grasp"));

	GetScene().UpdateAnimation(OneStep, false, &RecordEvent);
	GetScene().UpdateRobotControllers(OneStep, false, &RecordEvent);
	EXPECT_EQ(recorder.Events, (std::vector<uint32_t>{ Identifier::Hash("left"), Identifier::Hash("right"), Identifier::Hash("grasp") }));

	GetScene().UpdateAnimation(OneStep, false, &RecordEvent);
	GetScene().UpdateRobotControllers(OneStep, false, &RecordEvent);
	EXPECT_EQ(recorder.Events.size(), 3u);

	// A runtime step without a live script and without a callback drops them.
	GraphOf(animated).RaiseEvent(Identifier("jump"));
	MotionGraphOf(robot).RaiseEvent(Identifier("release"));
	GetScene().UpdateAnimationShim(OneStep);
	GetScene().UpdateRobotControllersShim(OneStep);
	EXPECT_EQ(GraphOf(animated).GetQueuedEventCount(), 0u);
	EXPECT_EQ(MotionGraphOf(robot).GetQueuedEventCount(), 0u);
	EXPECT_EQ(recorder.Events.size(), 3u);
}

// Root motion moves the animated entity in runtime steps only: the translation through the root
// bone transform, the rotation composed in the entity's local frame.
TEST_F(SceneAnimationTest, RootMotionMovesTheEntityInRuntimeStepsOnly)
{
	Entity bone = GetScene().CreateEntity("bone");
	Entity animated = MakeAnimated(1, { bone.GetUUID() });
	AnimationComponent& animation = animated.GetComponent<AnimationComponent>();
	animation.RootBoneTransform = glm::mat3(2.0f); // the root bone's parent space is scaled by 2
	TransformComponent& transform = animated.GetComponent<TransformComponent>();
	const glm::quat start = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
	transform.SetRotation(start);

	const glm::quat delta = glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0));
	GraphOf(animated).GetOutputPose().RootMotion = MakeBoneTransform({ 0.5f, 0, 1 }, 1.0f, delta);

	GetScene().UpdateAnimation(OneStep, false, nullptr);
	ExpectNear(transform.Translation, { 0, 0, 0 });

	GetScene().UpdateAnimationShim(OneStep);
	ExpectNear(transform.Translation, { 1, 0, 2 });
	EXPECT_NEAR(std::abs(glm::dot(transform.GetRotation(), start * delta)), 1.0f, 1e-6f);

	// A rotation within float epsilon of the identity leaves the angles untouched.
	const glm::vec3 euler = transform.GetRotationEuler();
	GraphOf(animated).GetOutputPose().RootMotion = MakeBoneTransform({ 0, 0, 0 }, 1.0f, glm::quat(1.0f, 1e-8f, 0.0f, -1e-8f));
	GetScene().UpdateAnimationShim(OneStep);
	EXPECT_EQ(transform.GetRotationEuler(), euler);
}

// Bone matrices compose down the skeleton: a bone's entity transform when it has an entity, its
// rest pose otherwise; bones past the skeleton stay zero.
TEST_F(SceneAnimationTest, ModelSpaceBoneTransformsComposeParentsFirst)
{
	auto source = Ref<MeshSource>::Create();
	auto skeleton = std::make_unique<Skeleton>();
	skeleton->AddBone("hips", Skeleton::NullIndex, MakeBoneTransform({ 0, 1, 0 }, 1.0f));
	skeleton->AddBone("spine", 0, MakeBoneTransform({ 0, 2, 0 }, 2.0f));
	skeleton->AddBone("head", 1, MakeBoneTransform({ 0, 0, 0 }, 1.0f));
	source->SetSkeleton(std::move(skeleton));

	Entity hips = GetScene().CreateEntity("hips");
	hips.GetComponent<TransformComponent>().Translation = { 1, 0, 0 };
	Entity head = GetScene().CreateEntity("head");
	head.GetComponent<TransformComponent>().Translation = { 0, 1, 0 };

	const std::vector<UUID> ids = { hips.GetUUID(), UUID(0), head.GetUUID(), UUID(99) };
	const std::vector<glm::mat4> bones = GetScene().GetModelSpaceBoneTransforms(ids, source);
	ASSERT_EQ(bones.size(), 4u);
	// hips at (1, 0, 0); spine's rest pose adds (0, 2, 0) and scales by 2; head adds (0, 1, 0) in spine space.
	ExpectNear(glm::vec3(bones[0][3]), { 1, 0, 0 });
	ExpectNear(glm::vec3(bones[1][3]), { 1, 2, 0 });
	ExpectNear(glm::vec3(bones[2][3]), { 1, 4, 0 });
	EXPECT_NEAR(bones[2][1][1], 2.0f, 1e-6f);
	EXPECT_EQ(bones[3], glm::mat4(0.0f));

	for (const glm::mat4& bone : GetScene().GetModelSpaceBoneTransforms(ids, Ref<MeshSource>::Create()))
		EXPECT_EQ(bone, glm::mat4(0.0f));
}

TEST_F(SceneAnimationTest, RootBoneTransformCollectsTheEntitiesBetweenBoneAndEntity)
{
	Entity animated = GetScene().CreateEntity("animated");
	Entity armature = GetScene().CreateChildEntity(animated, "armature");
	TransformComponent& armatureTransform = armature.GetComponent<TransformComponent>();
	armatureTransform.SetRotationEuler({ 0, glm::radians(90.0f), 0 });
	armatureTransform.Scale = { 2, 2, 2 };
	armatureTransform.Translation = { 5, 5, 5 }; // translation plays no part in a direction
	Entity rootBone = GetScene().CreateChildEntity(armature, "root");

	const glm::mat3 toEntity = GetScene().FindRootBoneTransform(animated, { rootBone.GetUUID() });
	// +X in the armature's space is -Z in the entity's, twice as long.
	ExpectNear(toEntity * glm::vec3(1, 0, 0), { 0, 0, -2 });

	Entity directBone = GetScene().CreateChildEntity(animated, "direct");
	EXPECT_EQ(GetScene().FindRootBoneTransform(animated, { directBone.GetUUID() }), glm::mat3(1.0f));
	EXPECT_EQ(GetScene().FindRootBoneTransform(animated, {}), glm::mat3(1.0f));
	EXPECT_EQ(GetScene().FindRootBoneTransform(animated, { UUID(4242) }), glm::mat3(1.0f));
}

// In the editor a robot follows its motion graph kinematically: hinge angles go into qpos, the
// floating base keeps its pose, and body positions follow from the chain's geometry.
TEST_F(SceneAnimationTest, EditorPassPosesTheRobotKinematically)
{
	Entity robot = MakeRobot();
	robot.GetComponent<TransformComponent>().Translation = { 3, 0, 0 };
	JointStates& output = MotionGraphOf(robot).GetOutputJointStates();
	output.Positions()[0] = 10.0; // base x: a free joint is not driven
	output.Positions()[7] = 0.5;  // shoulder
	output.Positions()[8] = -0.3; // elbow
	output.Velocities()[6] = 0.25;

	GetScene().UpdateRobotControllers(OneStep, false, nullptr);

	const MujocoSceneInstance& instance = InstanceOf(robot);
	const mjData* data = instance.GetData();
	EXPECT_DOUBLE_EQ(data->qpos[0], 0.0);
	EXPECT_DOUBLE_EQ(data->qpos[7], 0.5);
	EXPECT_DOUBLE_EQ(data->qpos[8], -0.3);
	EXPECT_DOUBLE_EQ(data->qvel[6], 0.25);
	EXPECT_FALSE(instance.GetPendingJointStates());

	// The upper link starts at (0, 0, 0.7); a turn of a about +Y takes (0.3, 0, 0) to
	// (0.3 cos a, 0, -0.3 sin a).
	const int forearm = mj_name2id(instance.GetModel(), mjOBJ_BODY, "forearm");
	EXPECT_NEAR(data->xpos[3 * forearm + 0], 0.3 * std::cos(0.5), 1e-9);
	EXPECT_NEAR(data->xpos[3 * forearm + 2], 0.7 - 0.3 * std::sin(0.5), 1e-9);

	ExpectNear(instance.GetSimulationOffset(), { 3, 0, 0 });
	ExpectNear(MotionGraphOf(robot).GetSceneTranslation(), { 3, 0, 0 });
	EXPECT_EQ(MotionGraphOf(robot).GetAxisRotation(), instance.GetAxisVnToMj());
}

TEST_F(SceneAnimationTest, RuntimePassHandsJointStatesToTheControlPhase)
{
	Entity robot = MakeRobot();
	MotionGraphOf(robot).GetOutputJointStates().Positions()[7] = 0.5;

	GetScene().UpdateRobotControllersShim(OneStep);

	const MujocoSceneInstance& instance = InstanceOf(robot);
	ASSERT_TRUE(instance.GetPendingJointStates());
	EXPECT_EQ(instance.GetPendingJointStates()->Values, MotionGraphOf(robot).GetJointStates().Values);
	EXPECT_DOUBLE_EQ(instance.GetData()->qpos[7], 0.0); // the physics step moves it, not this pass
	EXPECT_NEAR(MotionGraphOf(robot).GetTime(), 0.02f, 1e-7f);
}

TEST_F(SceneAnimationTest, InactiveOrInstancelessRobotsAreSkipped)
{
	Entity robot = MakeRobot();
	MotionGraphOf(robot).SetActive(false);
	MotionGraphOf(robot).RaiseEvent(Identifier("kept"));
	GetScene().UpdateRobotControllers(OneStep, false, nullptr);
	EXPECT_EQ(MotionGraphOf(robot).GetTime(), 0.0f);
	EXPECT_EQ(MotionGraphOf(robot).GetQueuedEventCount(), 1u);

	MotionGraphOf(robot).SetActive(true);
	Ref<MotionGraph::MotionGraph> graph = robot.GetComponent<RobotControllerComponent>().MotionGraphInstance;
	robot.GetComponent<MujocoSceneComponent>().Instance = nullptr;
	GetScene().UpdateRobotControllers(OneStep, false, nullptr);
	EXPECT_EQ(graph->GetTime(), 0.0f);
	EXPECT_EQ(graph->GetQueuedEventCount(), 1u);
}

// The two sanity warnings on motion-graph output are reported once per process; NaN and a
// velocity of exactly 60 are not reported. The only test that provokes them.
TEST_F(SceneAnimationTest, MotionGraphOutputWarningsAreReportedOnce)
{
	Entity robot = MakeRobot();
	JointStates& output = MotionGraphOf(robot).GetOutputJointStates();
	const std::string outOfRange = "MotionGraph produced out-of-range joint state";
	const std::string highVelocity = "MotionGraph produced high velocity";

	output.Positions()[7] = std::numeric_limits<double>::quiet_NaN();
	output.Velocities()[6] = 60.0;
	GetScene().UpdateRobotControllers(OneStep, false, nullptr);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), outOfRange), 0u);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), highVelocity), 0u);

	output.Positions()[7] = 1.5;
	output.Velocities()[7] = -61.0;
	GetScene().UpdateRobotControllers(OneStep, false, nullptr);
	output.Positions()[7] = -2.0;
	GetScene().UpdateRobotControllers(OneStep, false, nullptr);

	const std::string log = ReadCoreLog();
	EXPECT_EQ(CountOccurrences(log, outOfRange), 1u);
	EXPECT_EQ(CountOccurrences(log, highVelocity), 1u);
	EXPECT_NE(log.find("on entity 'arm' (" + std::to_string(uint64_t(robot.GetUUID())) + ") (joint 'shoulder', qpos=1.5, range=[-1, 1], nq=9, nv=8)"), std::string::npos);
	EXPECT_NE(log.find("(dof=7, joint='elbow', qvel=-61, nq=9, nv=8)"), std::string::npos);
}

} // namespace Vorna
