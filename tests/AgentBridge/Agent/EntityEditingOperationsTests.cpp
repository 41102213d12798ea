#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

using testing::HasSubstr;
using testing::StartsWith;

// An agent acting on a scene with one entity, Crate, on this thread as the editor's main thread.
class EntityEditingOperationsTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		MainThreadDispatcher::ProcessPendingOperations();
		Crate = GetScene().CreateEntity("Crate");
		m_Agent.SetActiveScene(m_Scene);
	}

	glm::vec3 Translation() { return Crate.GetComponent<TransformComponent>().Translation; }
	std::string CrateId() { return std::to_string(uint64_t(Crate.GetUUID())); }

	VornaAgentInterface m_Agent;
	Entity Crate;
};

// The component name alone picks the setter: exact and case-sensitive, checked before the scene.
TEST_F(EntityEditingOperationsTest, PropertiesReachTheSetterTheirComponentNames)
{
	struct Case
	{
		const char* Component;
		bool WithScene;
		const char* Reply;
	};
	const Case cases[] = {
		{ "Transform", true, "SUCCESS: Set Translation to (1.000000, 2.000000, 3.000000)" },
		{ "TransformComponent", true, "SUCCESS: Set Translation to (1.000000, 2.000000, 3.000000)" },
		{ "Transform", false, "ERROR: No active scene" },
		{ "SkyLight", true, "ERROR: Entity does not have SkyLightComponent" },
		{ "transform", false, "ERROR: Unknown or unsupported component 'transform'. Supported: Transform, RigidBody, Camera," },
		{ "", true, "ERROR: Unknown or unsupported component ''." },
	};
	for (const Case& test : cases)
	{
		m_Agent.SetActiveScene(test.WithScene ? m_Scene : nullptr);
		EXPECT_THAT(m_Agent.SetEntityProperty("Crate", test.Component, "Translation", "1 2 3"), StartsWith(test.Reply)) << test.Component;
	}
	EXPECT_EQ(Translation(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(EntityEditingOperationsTest, PropertyBatchesCountAndListTheirFailures)
{
	const std::string badVector = "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')";
	const auto move = [](const char* value) { return BatchPropertyOp{ "Crate", "Transform", "Translation", value }; };

	// A failure in the middle stops nothing: the third element still runs.
	const std::vector<BatchPropertyOp> secondFails = { move("1 1 1"), move("4,5,6"), move("3 3 3") };
	EXPECT_EQ(m_Agent.BatchSetEntityProperty(secondFails), "Batch complete: 2 succeeded, 1 failed\nErrors:\n" + badVector + "\n");
	EXPECT_EQ(Translation(), glm::vec3(3.0f));

	const std::vector<BatchPropertyOp> allSucceed = { move("1 1 1"), move("2 2 2") };
	EXPECT_EQ(m_Agent.BatchSetEntityProperty(allSucceed), "Batch complete: 2 succeeded, 0 failed");

	// Nothing done must never read as a success.
	const std::vector<BatchPropertyOp> allFail = { move("x"), move("y"), move("z") };
	EXPECT_EQ(m_Agent.BatchSetEntityProperty(allFail),
		"ERROR: Batch complete: 0 succeeded, 3 failed\nErrors:\n" + badVector + "\n" + badVector + "\n" + badVector + "\n");
	EXPECT_EQ(m_Agent.BatchSetEntityProperty({}), "ERROR: No operations provided");
}

TEST_F(EntityEditingOperationsTest, DestroyBatchesDestroyEachEntityOnceAndListTheRest)
{
	const UUID shelf = GetScene().CreateEntity("Shelf").GetUUID();
	const std::string crate = CrateId();
	const std::vector<std::string> ids = { crate, crate, "Shelf" };
	const std::string reply = m_Agent.BatchDestroyEntities(ids);
	EXPECT_THAT(reply, StartsWith("Batch destroy: 2 destroyed, 1 failed\nErrors:\nERROR: Entity not found with UUID: " + crate + "."));
	EXPECT_FALSE(GetScene().TryGetEntityWithUUID(shelf));

	const std::vector<std::string> gone = { crate, "Nobody" };
	EXPECT_THAT(m_Agent.BatchDestroyEntities(gone), StartsWith("ERROR: Batch destroy: 0 destroyed, 2 failed\nErrors:\n"));
	EXPECT_EQ(m_Agent.BatchDestroyEntities({}), "ERROR: No entity IDs provided");
}

} // namespace Vorna
