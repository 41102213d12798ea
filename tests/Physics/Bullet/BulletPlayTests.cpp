#include "Vorna/Physics/Bullet/BulletScene.h"

#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "BulletWorldFixture.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class BulletPlayTest : public TestSupport::BulletWorldFixture
{
protected:
	void TearDown() override
	{
		if (GetScene().IsPlaying())
			GetScene().OnRuntimeStop();
		BulletWorldFixture::TearDown();
	}

	glm::vec3 WorldPosition(Entity entity) { return GetScene().GetWorldSpaceTransform(entity).Translation; }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace

// The scene file's stack of ten boxes comes to rest on its floor within two seconds of Play at
// 60 Hz, every moving entity takes its body's pose after every step, the kinematic lift follows
// its entity without being written to, and a crate under a parent scaled by 2 keeps its own scale.
TEST_F(BulletPlayTest, StackRestsLiftFollowsAndScalesStayInAPlayedScene)
{
	const std::string file = TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Physics" / "Bullet" / "Scenes" / "StackAndLift.vscene");
	ASSERT_TRUE(SceneSerializer(Ref<Scene>(&GetScene())).DeserializeFromYAML(file, nullptr));
	GetScene().GetTimeManager().SetClock([] { return int64_t(1'000'000'000); }); // frames never run out of budget
	GetScene().OnRuntimeStart();

	Ref<PhysicsScene> world = GetScene().GetPhysicsScene();
	ASSERT_TRUE(dynamic_cast<BulletScene*>(world.Raw()));
	ASSERT_EQ(world->GetBodyCount(), 13u);
	std::vector<Entity> boxes;
	for (int i = 0; i < 10; ++i)
		boxes.push_back(GetScene().TryGetEntityWithTag("Box" + std::to_string(i)));
	Entity lift = GetScene().TryGetEntityWithTag("Lift");
	Entity crate = GetScene().TryGetEntityWithTag("Crate");
	ASSERT_TRUE(lift && crate && boxes.back());

	for (int frame = 1; frame <= 120; ++frame)
	{
		const glm::vec3 liftTarget(5.0f, 1.0f + 0.01f * float(frame), 0.0f);
		lift.GetComponent<TransformComponent>().Translation = liftTarget;
		GetScene().OnUpdateRuntime(StepSeconds);

		const std::string when = "frame " + std::to_string(frame);
		EXPECT_EQ(lift.GetComponent<TransformComponent>().Translation, liftTarget) << when << ": the lift's entity is never written";
		ExpectNear(world->GetBodyByEntityID(lift.GetUUID())->GetTranslation(), liftTarget, 1e-5f, when + ": the lift's body follows");
		for (Entity entity : { boxes.back(), crate })
			ExpectNear(WorldPosition(entity), world->GetBodyByEntityID(entity.GetUUID())->GetTranslation(), 1e-4f, when + ": " + entity.Name() + " written back");
		EXPECT_EQ(crate.GetComponent<TransformComponent>().Scale, glm::vec3(0.5f)) << when;
	}

	for (int i = 0; i < 10; ++i)
	{
		const glm::vec3 position = WorldPosition(boxes[i]);
		EXPECT_NEAR(position.y, 0.5f + float(i), 0.01f) << "Box" << i << " rests at its height in the stack";
		EXPECT_LT(glm::length(glm::vec2(position.x, position.z)), 0.05f) << "Box" << i << " stays on the stack";
		EXPECT_LT(glm::length(world->GetBodyByEntityID(boxes[i].GetUUID())->GetLinearVelocity()), 0.05f) << "Box" << i << " is at rest";
	}
	ExpectNear(WorldPosition(crate), { 10.0f, 0.5f, 0.0f }, 0.01f, "the crate rests on the floor");
	EXPECT_NEAR(crate.GetComponent<TransformComponent>().Translation.y, 0.25f, 0.005f) << "local to a parent scaled by 2";
}

} // namespace Vorna
