#include "Vorna/Core/Application.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Physics/Mujoco/MujocoEntityPose.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "MujocoBuildFixture.h"
#include "Support/HeadlessApplication.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <memory>

namespace Vorna {

namespace {

using PerformanceMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

// A free ball with a site over a floor plane.
constexpr const char* DropModel = R"(
<mujoco model="drop">
  <worldbody>
    <geom name="floor" type="plane" size="5 5 0.1"/>
    <body name="ball" pos="0 0 1">
      <freejoint/>
      <geom name="ball_geom" type="sphere" size="0.1"/>
      <site name="marker" pos="0 0 0.2"/>
    </body>
  </worldbody>
</mujoco>
)";

class MujocoSceneInstanceSyncTest : public TestSupport::MujocoBuildFixture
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

	glm::vec3 WorldPosition(Entity entity) { return GetScene().GetWorldSpaceTransform(entity).Translation; }

	// Puts the free body whose first joint is `joint` at the MuJoCo position (x, y, z), unturned.
	static void PlaceFreeBody(const Ref<MujocoSceneInstance>& instance, int joint, double x, double y, double z)
	{
		mjtNum* qpos = instance->GetData()->qpos + instance->GetModel()->jnt_qposadr[joint];
		const mjtNum pose[7] = { x, y, z, 1, 0, 0, 0 };
		std::copy_n(pose, 7, qpos);
		mj_kinematics(instance->GetModel(), instance->GetData());
	}
};

} // namespace

TEST_F(MujocoSceneInstanceSyncTest, AFallingSphereReachesItsEntityThroughTheBridge)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere");
	for (const float rootX : { 0.0f, 10.0f })
	{
		SCOPED_TRACE(rootX);
		m_Scene = Ref<Scene>::Create("Test");
		GetScene().GetSettings().MujocoSettings.Mode = PerformanceMode::Quality_PhaseSeparated;
		Entity root = AddRoot(GetScene(), asset, { rootX, 0, 0 });
		ASSERT_TRUE(Build(root)->IsCompiled());
		Entity ball = ChildNamed(root, "ball");
		ASSERT_TRUE(ball);

		// Ten ticks of the 50 Hz runner; semi-implicit Euler: z = 1 - g h^2 n (n + 1) / 2.
		GetScene().OnRuntimeStart();
		while (GetScene().GetTimeManager().GetSimulatedClock() < 200'000'000)
			GetScene().GetTimeManager().DeterministicStep();
		GetScene().OnRuntimeStop();

		const glm::vec3 position = WorldPosition(ball);
		EXPECT_NEAR(position.y, 1.0 - 9.81 * 0.02 * 0.02 * 55.0, 1e-6);
		EXPECT_NEAR(position.x, rootX, 1e-6);
		EXPECT_NEAR(position.z, 0.0, 1e-6);
	}
}

TEST_F(MujocoSceneInstanceSyncTest, EntitiesTakeSimulatedWorldPosesWhateverTheirParents)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("drop", DropModel), { 1, 0, 0 });
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	Entity ball = ChildNamed(root, "ball"), ballGeom = ChildNamed(root, "ball_geom"), floor = ChildNamed(root, "floor");
	ASSERT_TRUE(ball && ballGeom && floor);

	// The ball's entity moves under a turned, scaled holder, with a scale of its own.
	Entity holder = AddEntity(GetScene(), "holder", {}, { 3, 5, 0 });
	holder.GetComponent<TransformComponent>().SetRotation(glm::angleAxis(1.0f, glm::normalize(glm::vec3(0, 1, 1))));
	holder.GetComponent<TransformComponent>().Scale = glm::vec3(2.0f);
	GetScene().ParentEntity(ball, holder);
	ball.GetComponent<TransformComponent>().Scale = glm::vec3(3.0f);
	// The floor is scenery; whatever its entity says stands.
	const TransformComponent floorBefore = floor.GetComponent<TransformComponent>();
	floor.GetComponent<TransformComponent>().Translation = { 0, -1, 0 };
	const glm::vec3 floorMoved = floor.GetComponent<TransformComponent>().Translation;
	// An entity deleted from the scene is passed over.
	GetScene().DestroyEntity(ChildNamed(root, "marker"));

	const glm::quat spin = glm::angleAxis(0.7f, glm::vec3(0, 0, 1)); // about MuJoCo's up axis
	mjtNum* qpos = instance->GetData()->qpos;
	const mjtNum pose[7] = { 0.5, -0.25, 2.0, spin.w, spin.x, spin.y, spin.z };
	std::copy_n(pose, 7, qpos);
	mj_kinematics(instance->GetModel(), instance->GetData());
	instance->SyncTransforms(m_Scene);

	// MuJoCo (x, y, z) is the engine's (x, z, -y), offset by the root; a turn about MuJoCo's up
	// is a turn about the engine's.
	const TransformComponent world = GetScene().GetWorldSpaceTransform(ball);
	TestSupport::ExpectNear(world.Translation, { 1.5f, 2.0f, 0.25f });
	EXPECT_NEAR(std::abs(glm::dot(world.GetRotation(), glm::angleAxis(0.7f, glm::vec3(0, 1, 0)) * instance->GetMujocoToEngineRotation())), 1.0f, 1e-5f);
	EXPECT_EQ(ball.GetComponent<TransformComponent>().Scale, glm::vec3(3.0f)) << "scale is never written";
	TestSupport::ExpectNear(WorldPosition(ballGeom), { 1.5f, 2.0f, 0.25f });
	EXPECT_EQ(floor.GetComponent<TransformComponent>().Translation, floorMoved);
	EXPECT_EQ(floor.GetComponent<TransformComponent>().GetRotation(), floorBefore.GetRotation());
}

TEST_F(MujocoSceneInstanceSyncTest, AMovedBodyEntityCarriesItsPoseIntoTheModelAndBack)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("drop", DropModel), { 1, 0, 0 });
	Ref<MujocoSceneInstance> instance = Build(root);
	Entity ball = ChildNamed(root, "ball");
	const MujocoBodyComponent& body = ball.GetComponent<MujocoBodyComponent>();
	const glm::vec3 before = instance->GetBodyPositionMj(uint32_t(body.ID));

	// An id that is no body of the model moves nothing.
	MujocoBodyComponent stranger{ int32_t(instance->GetModel()->nbody) };
	ball.GetComponent<TransformComponent>().Translation = { 3, 3, 0.5f };
	instance->SyncBody(m_Scene, ball, stranger);
	EXPECT_EQ(instance->GetBodyPositionMj(uint32_t(body.ID)), before);

	// Engine (x, y, z) less the root's offset is MuJoCo (x, -z, y).
	const glm::quat turn = glm::angleAxis(0.4f, glm::vec3(0, 1, 0));
	Utils::ApplyWorldPoseToEntity(GetScene(), ball, { 3, 3, 0.5f }, turn);
	instance->SyncBody(m_Scene, ball, body);
	TestSupport::ExpectNear(instance->GetBodyPositionMj(uint32_t(body.ID)), { 2, -0.5f, 3 });
	instance->SyncTransforms(m_Scene);
	const TransformComponent world = GetScene().GetWorldSpaceTransform(ball);
	TestSupport::ExpectNear(world.Translation, { 3, 3, 0.5f });
	EXPECT_NEAR(std::abs(glm::dot(world.GetRotation(), turn)), 1.0f, 1e-5f);
}

TEST_F(MujocoSceneInstanceSyncTest, ProxiesFollowTheSimulationOnlyWhenTheyMoveAndTheSceneRuns)
{
	const Ref<MujocoSceneAsset> asset = AddFixtureAsset("sphere");
	Entity root = AddRoot(GetScene(), asset);
	Entity other = AddRoot(GetScene(), asset, { 0, 0, 20 });
	// A free crate below the first root, which owns it, and a wall every model holds.
	Entity crate = AddEntity(GetScene(), "crate", root, { 2, 1, 0 });
	crate.AddComponent<MujocoBoxColliderComponent>().HalfExtents = glm::vec3(0.1f);
	crate.AddComponent<MujocoJointComponent>().Type = MujocoJointComponent::JointType::Free;
	Entity wall = AddEntity(GetScene(), "wall", {}, { -2, 1, 0 });
	wall.AddComponent<MujocoBoxColliderComponent>().HalfExtents = glm::vec3(0.1f);
	Ref<MujocoSceneInstance> instance = Build(root);
	Ref<MujocoSceneInstance> otherInstance = Build(other);
	ASSERT_TRUE(instance->IsCompiled() && otherInstance->IsCompiled());
	const MujocoProxyIds* crateIds = instance->FindProxyIds(crate.GetUUID());
	ASSERT_TRUE(crateIds && crateIds->Joint >= 0);
	EXPECT_FALSE(otherInstance->FindProxyIds(crate.GetUUID()));

	PlaceFreeBody(instance, crateIds->Joint, 2, 0, 3);
	instance->SyncTransforms(m_Scene);
	TestSupport::ExpectNear(WorldPosition(crate), { 2, 1, 0 }); // the scene does not run yet

	GetScene().OnSimulationStart();
	otherInstance->SyncTransforms(m_Scene);
	TestSupport::ExpectNear(WorldPosition(crate), { 2, 1, 0 }); // not the other model's to write
	instance->SyncTransforms(m_Scene);
	TestSupport::ExpectNear(WorldPosition(crate), { 2, 3, 0 });

	// Moved in the editor, the wall stays where it was put; pushed into the models, every model's
	// wall body follows, each by its own id.
	wall.GetComponent<TransformComponent>().Translation = { -5, 1, 0 };
	instance->SyncTransforms(m_Scene);
	TestSupport::ExpectNear(WorldPosition(wall), { -5, 1, 0 });
	for (const Ref<MujocoSceneInstance>& model : { instance, otherInstance })
	{
		model->SyncProxiesFromScene(m_Scene);
		const glm::vec3 expected = model->GetAxisVnToMj() * (glm::vec3(-5, 1, 0) - model->GetSimulationOffset());
		TestSupport::ExpectNear(model->GetBodyPositionMj(uint32_t(model->FindProxyIds(wall.GetUUID())->Body)), expected);
	}
	GetScene().OnSimulationStop();
}

TEST_F(MujocoSceneInstanceSyncTest, TheWriteBackIsTimedOnlyWhileTheProfilerIsOn)
{
	auto application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
	PerformanceProfiler& profiler = *application->GetProfiler();
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddMujocoAsset("drop", DropModel)));
	auto samples = [&] {
		for (const auto& [name, data] : profiler.GetPerFrameData())
		{
			if (std::strcmp(name, "Mujoco Sync") == 0)
				return data.Samples;
		}
		return 0u;
	};

	profiler.SetEnabled(false);
	instance->SyncTransforms(m_Scene);
	EXPECT_EQ(samples(), 0u);
	profiler.SetEnabled(true);
	instance->SyncTransforms(m_Scene);
	instance->SyncTransforms(m_Scene);
	EXPECT_EQ(samples(), 2u);
	application.reset();
}

} // namespace Vorna
