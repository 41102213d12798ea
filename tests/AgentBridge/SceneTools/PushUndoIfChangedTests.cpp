#include "AgentBridge/SceneTools/PushUndoIfChanged.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"

#include "Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {

class PushUndoIfChangedTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Lamp = GetScene().CreateEntity("Lamp");
	}

	// Runs a handler that sets the light's intensity and radius and answers `reply`; how many
	// records it pushed.
	uint64_t Set(const std::string& reply, std::string& answered)
	{
		const uint64_t before = EditorStack::Get().GetOperationCount();
		answered = PushUndoIfChanged<PointLightComponent>(Lamp, [&] {
			if (PointLightComponent* light = Lamp.TryGetComponent<PointLightComponent>())
			{
				light->Intensity = 5.0f;
				light->Radius = 20.0f;
			}
			return reply;
		});
		return EditorStack::Get().GetOperationCount() - before;
	}

	Entity Lamp;
};

TEST_F(PushUndoIfChangedTest, OnlyASuccessReplyIsRecorded)
{
	std::string answered;
	EXPECT_EQ(Set("ERROR: Entity does not have PointLightComponent", answered), 0u);
	EXPECT_EQ(answered, "ERROR: Entity does not have PointLightComponent");

	Lamp.AddComponent<PointLightComponent>();
	const struct
	{
		const char* Reply;
		uint64_t Records;
	} cases[] = {
		{ "SUCCESS: Set Intensity to 5.000000", 1 },
		{ "SUCCESS: Set Intensity to 5.000000", 1 }, // the same value again: still a step
		{ "ERROR: Invalid float format for Intensity", 0 },
		{ "SUCCESS without the colon", 0 },
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(Set(c.Reply, answered), c.Records) << c.Reply;
		EXPECT_EQ(answered, c.Reply);
	}
}

TEST_F(PushUndoIfChangedTest, UndoRestoresTheWholeComponentAndRedoTheNewValue)
{
	Lamp.AddComponent<PointLightComponent>().Intensity = 2.0f;
	std::string answered;
	ASSERT_EQ(Set("SUCCESS: Set Intensity to 5.000000", answered), 1u);

	const PointLightComponent& light = Lamp.GetComponent<PointLightComponent>();
	EditorStack::Get().Pop();
	EXPECT_EQ(light.Intensity, 2.0f);
	EXPECT_EQ(light.Radius, 10.0f);
	EditorStack::Get().Advance();
	EXPECT_EQ(light.Intensity, 5.0f);
	EXPECT_EQ(light.Radius, 20.0f);
}

} // namespace Vorna
