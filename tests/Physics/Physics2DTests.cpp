#include "Vorna/Physics/Physics2D.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"

#include <box2d/b2_body.h>

#include "Scene/PlaySceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorna {

namespace {

class Physics2DTest : public TestSupport::PlaySceneFixture
{
protected:
	// A static 1 × 1 box centred at (x, y).
	Entity AddBox(const std::string& name, float x, float y)
	{
		Entity entity = GetScene().CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = { x, y, 0.0f };
		entity.AddComponent<RigidBody2DComponent>();
		entity.AddComponent<BoxCollider2DComponent>();
		return entity;
	}
};

} // namespace

TEST_F(Physics2DTest, ASegmentReportsEveryColliderItCrossesWithItsEntryDistance)
{
	Entity near = AddBox("Near", 5.0f, 0.0f);
	Entity far = AddBox("Far", 8.0f, 0.0f);
	AddBox("Aside", 5.0f, 3.0f);
	Ref<Scene> scene = m_Scene;
	EXPECT_TRUE(Physics2D::Raycast(scene, { 0.0f, 0.0f }, { 10.0f, 0.0f }).empty()) << "no 2D world before Play";
	GetScene().OnRuntimeStart();

	std::vector<Raycast2DResult> hits = Physics2D::Raycast(scene, { 0.0f, 0.0f }, { 10.0f, 0.0f });
	ASSERT_EQ(hits.size(), 2u);
	std::sort(hits.begin(), hits.end(), [](const Raycast2DResult& a, const Raycast2DResult& b) { return a.Distance < b.Distance; });
	EXPECT_EQ(hits[0].HitEntity, near);
	EXPECT_NEAR(hits[0].Distance, 4.5f, 1e-4f);
	EXPECT_NEAR(hits[0].Point.x, 4.5f, 1e-4f);
	EXPECT_NEAR(hits[0].Normal.x, -1.0f, 1e-4f);
	EXPECT_EQ(hits[1].HitEntity, far);
	EXPECT_NEAR(hits[1].Distance, 7.5f, 1e-4f);

	// The near box's face at x = 4.5, halfway along a segment of length 10 from x = -0.5.
	hits = Physics2D::Raycast(scene, { -0.5f, 0.0f }, { 9.5f, 0.0f });
	ASSERT_FALSE(hits.empty());
	EXPECT_NEAR(std::min_element(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.Distance < b.Distance; })->Distance, 5.0f, 1e-4f);

	EXPECT_TRUE(Physics2D::Raycast(scene, { 0.0f, -5.0f }, { 10.0f, -5.0f }).empty());
}

// A body whose entity has gone (its id no longer names an entity) is skipped, not fatal.
TEST_F(Physics2DTest, HitsOnBodiesWithoutAnEntityAreSkipped)
{
	Entity box = AddBox("Box", 5.0f, 0.0f);
	GetScene().OnRuntimeStart();
	box.GetComponent<RigidBody2DComponent>().RuntimeBody->GetUserData().pointer = 12345;
	EXPECT_TRUE(Physics2D::Raycast(m_Scene, { 0.0f, 0.0f }, { 10.0f, 0.0f }).empty());
}

} // namespace Vorna
