#include "AgentBridge/SceneTools/TransformPropertySetter.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

namespace Vorna {

class TransformPropertySetterTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Crate = GetScene().CreateEntity("Crate");
		Transform().Translation = { 7.0f, 8.0f, 9.0f };
	}

	TransformComponent& Transform() { return Crate.GetComponent<TransformComponent>(); }

	Entity Crate;
};

TEST_F(TransformPropertySetterTest, StoresVectorsAsGiven)
{
	EXPECT_EQ(TransformPropertySetter::SetProperty(m_Scene, "Crate", "Position", "4 5 6"), "SUCCESS: Set Translation to (4.000000, 5.000000, 6.000000)");
	EXPECT_EQ(Transform().Translation, glm::vec3(4.0f, 5.0f, 6.0f));

	EXPECT_EQ(TransformPropertySetter::SetProperty(m_Scene, "Crate", "Translation", " 1.5 -2 3e1 4"), "SUCCESS: Set Translation to (1.500000, -2.000000, 30.000000)");
	EXPECT_EQ(Transform().Translation, glm::vec3(1.5f, -2.0f, 30.0f));

	EXPECT_EQ(TransformPropertySetter::SetProperty(m_Scene, "Crate", "Scale", "0 -1 0"), "SUCCESS: Set Scale to (0.000000, -1.000000, 0.000000)");
	EXPECT_EQ(Transform().Scale, glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST_F(TransformPropertySetterTest, RotationIsRadiansAndMovesTheQuaternionToo)
{
	EXPECT_EQ(TransformPropertySetter::SetProperty(m_Scene, "Crate", "Rotation", "0 1.5708 0"), "SUCCESS: Set Rotation to (0.000000, 1.570800, 0.000000) radians");
	// A quarter turn about Y takes +X to -Z.
	TestSupport::ExpectNear(Transform().GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f), { 0.0f, 0.0f, -1.0f }, 1e-4f);
}

TEST_F(TransformPropertySetterTest, RefusalsChangeNothing)
{
	const struct
	{
		std::string Property, Value, Reply;
	} cases[] = {
		{ "Translation", "4,5,6", "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')" },
		{ "Position", "1 2", "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')" },
		{ "Translation", "1 2 1e99", "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')" },
		{ "Translation", "nan 0 0", "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')" },
		{ "Scale", "inf 1 1", "ERROR: Invalid vec3 format for Scale. Expected: 'x y z' (e.g., '1.0 1.0 1.0')" },
		{ "Rotation", "", "ERROR: Invalid vec3 format for Rotation. Expected: 'x y z' in RADIANS (e.g., '0.0 0.7853982 0.0' for 45 deg around Y)" },
		{ "translation", "1 2 3", "ERROR: Unknown property 'translation' for TransformComponent. Available: Translation, Rotation, Scale" },
	};
	for (const auto& c : cases)
		EXPECT_EQ(TransformPropertySetter::SetProperty(m_Scene, "Crate", c.Property, c.Value), c.Reply) << c.Property << " " << c.Value;
	EXPECT_EQ(Transform().Translation, glm::vec3(7.0f, 8.0f, 9.0f));
	EXPECT_EQ(Transform().Scale, glm::vec3(1.0f));
	EXPECT_EQ(Transform().GetRotationEuler(), glm::vec3(0.0f));
}

TEST_F(TransformPropertySetterTest, SceneAndEntityAreCheckedFirst)
{
	EXPECT_EQ(TransformPropertySetter::SetProperty(nullptr, "Crate", "Bogus", "x"), "ERROR: No active scene");
	EXPECT_THAT(TransformPropertySetter::SetProperty(m_Scene, "Ghost", "Bogus", "x"), testing::StartsWith("ERROR: Entity 'Ghost' not found."));
}

} // namespace Vorna
