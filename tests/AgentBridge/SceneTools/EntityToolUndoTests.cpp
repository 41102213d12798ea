// The undo records the entity tools leave: how many each call pushes, and what one undo and one
// redo of it make of the scene, through the editor's own stack as Edit > Undo and Redo use it.

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/EntityManipulationTools.h"
#include "AgentBridge/SceneTools/GameObjectCreationTools.h"
#include "AgentBridge/SceneTools/TransformPropertySetter.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

using testing::HasSubstr;
using testing::StartsWith;

// Shelf (a root at x = 10) holds Crate (local x = 1), Box and Bin; Lamp is a root at x = 0.
class EntityToolUndoTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		BuildScene();
	}

	void BuildScene()
	{
		Shelf = GetScene().CreateEntity("Shelf");
		Crate = GetScene().CreateChildEntity(Shelf, "Crate");
		Box = GetScene().CreateChildEntity(Shelf, "Box");
		Bin = GetScene().CreateChildEntity(Shelf, "Bin");
		Lamp = GetScene().CreateEntity("Lamp");
		Shelf.GetComponent<TransformComponent>().Translation = { 10.0f, 0.0f, 0.0f };
		Crate.GetComponent<TransformComponent>().Translation = { 1.0f, 0.0f, 0.0f };
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		SceneFixture::TearDown();
	}

	// The hierarchy with each entity's world X: roots sorted by name, children in their order, and
	// a parent link that names no entity shown as "^<uuid>".
	// Shelf with its three children reads "Lamp:0 Shelf:10(Crate:11 Box:10 Bin:10)".
	std::string Outline()
	{
		std::vector<Entity> roots;
		for (const auto& [id, entity] : GetScene().GetEntityMap())
			if (!entity.GetParent())
				roots.push_back(entity);
		std::sort(roots.begin(), roots.end(), [](Entity a, Entity b) { return a.Name() < b.Name(); });
		std::string text;
		for (Entity root : roots)
			text += (text.empty() ? "" : " ") + Describe(root);
		return text;
	}

	std::string Describe(Entity entity)
	{
		std::string text = entity.Name();
		if (entity.GetParentUUID() != 0 && !entity.GetParent())
			text += fmt::format("^{}", entity.GetParentUUID());
		const float worldX = std::round(GetScene().GetWorldSpaceTransform(entity).Translation.x * 1000.0f) / 1000.0f + 0.0f;
		text += fmt::format(":{}", worldX);
		if (!entity.Children().empty())
		{
			text += "(";
			for (size_t index = 0; index < entity.Children().size(); ++index)
				text += (index ? " " : "") + Describe(GetScene().GetEntityWithUUID(entity.Children()[index]));
			text += ")";
		}
		return text;
	}

	static std::string Id(Entity entity) { return std::to_string(uint64_t(entity.GetUUID())); }

	Entity Shelf, Crate, Box, Bin, Lamp;
};

TEST_F(EntityToolUndoTest, EachCallPushesItsRecordAndUndoRedoRestoreTheScene)
{
	const std::string start = "Lamp:0 Shelf:10(Crate:11 Box:10 Bin:10)";
	using Tools = EntityManipulationTools;
	struct Case
	{
		const char* Call;
		std::function<std::string(const Ref<Scene>&)> Act;
		const char* Reply;
		uint64_t Records;
		std::string After; // the scene after the call and again after its redo
		std::string AfterUndo;
	};
	const Case cases[] = {
		{ "create_entity Pot", [](const Ref<Scene>& scene) { return Tools::CreateEntity(scene, "Pot", 3, 0, 0); }, "SUCCESS: Created entity 'Pot'", 1,
			"Lamp:0 Pot:3 Shelf:10(Crate:11 Box:10 Bin:10)", start },
		{ "parent_entity Lamp Crate", [](const Ref<Scene>& scene) { return Tools::ParentEntity(scene, "Lamp", "Crate"); }, "SUCCESS: Parented", 1,
			"Shelf:10(Crate:11(Lamp:0) Box:10 Bin:10)", start },
		// Under the parent it already has: it moves to the end, and the record's parent is the
		// current one, so undo leaves the new order.
		{ "parent_entity Crate Shelf", [](const Ref<Scene>& scene) { return Tools::ParentEntity(scene, "Crate", "Shelf"); }, "SUCCESS: Parented", 1,
			"Lamp:0 Shelf:10(Box:10 Bin:10 Crate:11)", "Lamp:0 Shelf:10(Box:10 Bin:10 Crate:11)" },
		{ "parent_entity Shelf Shelf", [](const Ref<Scene>& scene) { return Tools::ParentEntity(scene, "Shelf", "Shelf"); },
			"ERROR: Cannot parent 'Shelf' under itself", 0, start, start },
		{ "parent_entity Shelf Crate", [](const Ref<Scene>& scene) { return Tools::ParentEntity(scene, "Shelf", "Crate"); },
			"ERROR: Cannot parent 'Shelf' under 'Crate' - would create circular hierarchy", 0, start, start },
		{ "unparent_entity Bin", [](const Ref<Scene>& scene) { return Tools::UnparentEntity(scene, "Bin"); }, "SUCCESS: Unparented entity 'Bin' from 'Shelf'", 1,
			"Bin:10 Lamp:0 Shelf:10(Crate:11 Box:10)", start },
		{ "unparent_entity Lamp (a root)", [](const Ref<Scene>& scene) { return Tools::UnparentEntity(scene, "Lamp"); },
			"ERROR: Entity 'Lamp' has no parent to unparent from", 0, start, start },
		{ "duplicate_entity Crate 2", [](const Ref<Scene>& scene) { return Tools::DuplicateEntity(scene, "Crate", 2, ""); }, "SUCCESS: Duplicated", 1,
			"Lamp:0 Shelf:10(Crate:11 Box:10 Bin:10 Crate_01:11 Crate_02:11)", start },
		{ "reorder_child_entity Shelf Bin 0", [](const Ref<Scene>& scene) { return Tools::ReorderChildEntity(scene, "Shelf", "Bin", 0); }, "SUCCESS: Moved", 1,
			"Lamp:0 Shelf:10(Bin:10 Crate:11 Box:10)", start },
		{ "reorder_child_entity Shelf Box 1", [](const Ref<Scene>& scene) { return Tools::ReorderChildEntity(scene, "Shelf", "Box", 1); },
			"SUCCESS: Entity 'Box' is already at index 1", 0, start, start },
		{ "destroy_entity Shelf", [](const Ref<Scene>& scene) { return GameObjectCreationTools::DestroyEntity(scene, "Shelf"); }, "SUCCESS: Destroyed entity Shelf", 1,
			"Lamp:0", start },
		{ "set Crate Position 5 0 0", [](const Ref<Scene>& scene) { return TransformPropertySetter::SetProperty(scene, "Crate", "Position", "5 0 0"); },
			"SUCCESS: Set Translation", 1, "Lamp:0 Shelf:10(Crate:15 Box:10 Bin:10)", start },
		// Unchanged values are still one step.
		{ "set Crate Position 1 0 0", [](const Ref<Scene>& scene) { return TransformPropertySetter::SetProperty(scene, "Crate", "Position", "1 0 0"); },
			"SUCCESS: Set Translation", 1, start, start },
		{ "set Crate Position 1,0,0", [](const Ref<Scene>& scene) { return TransformPropertySetter::SetProperty(scene, "Crate", "Position", "1,0,0"); },
			"ERROR: Invalid vec3", 0, start, start },
		{ "set Crate Spin", [](const Ref<Scene>& scene) { return TransformPropertySetter::SetProperty(scene, "Crate", "Spin", "1 0 0"); },
			"ERROR: Unknown property", 0, start, start },
	};

	EditorStack& stack = EditorStack::Get();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Call);
		SelectionManager::DeselectAll();
		m_Scene = Ref<Scene>::Create("Test");
		BuildScene();
		ASSERT_EQ(Outline(), start);

		const uint64_t before = stack.GetOperationCount();
		EXPECT_THAT(c.Act(m_Scene), StartsWith(c.Reply));
		ASSERT_EQ(stack.GetOperationCount() - before, c.Records);
		EXPECT_EQ(Outline(), c.After);
		if (c.Records == 0)
			continue;

		stack.Pop();
		EXPECT_EQ(Outline(), c.AfterUndo);
		stack.Advance();
		EXPECT_EQ(Outline(), c.After);
	}
}

TEST_F(EntityToolUndoTest, UnparentingFromAParentThatIsGoneClearsTheLinkAndUndoRestoresIt)
{
	Lamp.GetComponent<RelationshipComponent>().ParentHandle = 555;
	Lamp.GetComponent<TransformComponent>().Translation = { 2.0f, 4.0f, 0.0f };
	ASSERT_EQ(Outline(), "Lamp^555:2 Shelf:10(Crate:11 Box:10 Bin:10)");

	EditorStack& stack = EditorStack::Get();
	const uint64_t before = stack.GetOperationCount();
	EXPECT_EQ(EntityManipulationTools::UnparentEntity(m_Scene, "Lamp"), "SUCCESS: Unparented entity 'Lamp' from 'unknown'");
	EXPECT_EQ(stack.GetOperationCount() - before, 1u);
	EXPECT_EQ(Lamp.GetParentUUID(), UUID(0));
	EXPECT_EQ(Lamp.GetComponent<TransformComponent>().Translation, glm::vec3(2.0f, 4.0f, 0.0f));
	// A root now, so a second call is refused.
	EXPECT_THAT(EntityManipulationTools::UnparentEntity(m_Scene, "Lamp"), StartsWith("ERROR: Entity 'Lamp' has no parent"));

	stack.Pop();
	EXPECT_EQ(Outline(), "Lamp^555:2 Shelf:10(Crate:11 Box:10 Bin:10)");
	stack.Advance();
	EXPECT_EQ(Outline(), "Lamp:2 Shelf:10(Crate:11 Box:10 Bin:10)");
}

TEST_F(EntityToolUndoTest, ReparentingUndoKeepsTheWorldPlaceOfARotatedParent)
{
	Shelf.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, 1.0f, 0.0f });
	Shelf.GetComponent<TransformComponent>().Scale = glm::vec3(2.0f);
	Lamp.GetComponent<TransformComponent>().Translation = { 3.0f, 4.0f, 5.0f };

	ASSERT_THAT(EntityManipulationTools::ParentEntity(m_Scene, "Lamp", "Shelf"), StartsWith("SUCCESS: "));
	const glm::vec3 local = Lamp.GetComponent<TransformComponent>().Translation;
	EditorStack::Get().Pop();
	EXPECT_EQ(Lamp.GetParentUUID(), UUID(0));
	TestSupport::ExpectNear(Lamp.GetComponent<TransformComponent>().Translation, { 3.0f, 4.0f, 5.0f }, 1e-4f);
	EditorStack::Get().Advance();
	EXPECT_EQ(Lamp.GetParentUUID(), Shelf.GetUUID());
	TestSupport::ExpectNear(Lamp.GetComponent<TransformComponent>().Translation, local, 1e-4f);
	TestSupport::ExpectNear(Lamp.GetWorldPosition(), { 3.0f, 4.0f, 5.0f }, 1e-4f);
}

TEST_F(EntityToolUndoTest, OneUndoTakesBackEveryCopyOfADuplicateCall)
{
	ASSERT_THAT(EntityManipulationTools::DuplicateEntity(m_Scene, "Shelf", 3, "Rack"), StartsWith("SUCCESS: "));
	ASSERT_EQ(GetScene().GetEntityMap().size(), 5u + 3u * 4u);

	EditorStack::Get().Pop();
	EXPECT_EQ(Outline(), "Lamp:0 Shelf:10(Crate:11 Box:10 Bin:10)");
	EditorStack::Get().Advance();
	EXPECT_EQ(Outline(), "Lamp:0 Rack_01:10(Crate:11 Box:10 Bin:10) Rack_02:10(Crate:11 Box:10 Bin:10) Rack_03:10(Crate:11 Box:10 Bin:10) "
						 "Shelf:10(Crate:11 Box:10 Bin:10)");
}

TEST_F(EntityToolUndoTest, DuplicatesThatWouldMakeTooManyEntitiesAreRefusedBeforeAnyChange)
{
	// A tree of 1,000 entities: Tree and 999 leaves.
	Entity tree = GetScene().CreateEntity("Tree");
	for (int leaf = 0; leaf < 999; ++leaf)
		GetScene().CreateChildEntity(tree, "Leaf");
	const size_t entities = GetScene().GetEntityMap().size();
	const uint64_t records = EditorStack::Get().GetOperationCount();

	EXPECT_EQ(EntityManipulationTools::DuplicateEntity(m_Scene, "Tree", 101, ""), "ERROR: count 101 would create 101000 entities (limit 100000)");
	// The count's own limit is still checked first.
	EXPECT_THAT(EntityManipulationTools::DuplicateEntity(m_Scene, "Tree", 257, ""), StartsWith("ERROR: count must be <= 256"));
	EXPECT_EQ(GetScene().GetEntityMap().size(), entities);
	EXPECT_EQ(EditorStack::Get().GetOperationCount(), records);

	// A leaf alone may be copied the most times.
	EXPECT_THAT(EntityManipulationTools::DuplicateEntity(m_Scene, "Lamp", 256, ""), StartsWith("SUCCESS: "));
}

TEST_F(EntityToolUndoTest, ARecordAppliedAfterItsSceneClosedWarnsAndChangesNothing)
{
	ASSERT_THAT(EntityManipulationTools::CreateEntity(m_Scene, "Pot", 0, 0, 0), StartsWith("SUCCESS: "));
	ASSERT_THAT(EntityManipulationTools::ReorderChildEntity(m_Scene, "Shelf", "Bin", 0), StartsWith("SUCCESS: "));
	const UUID closed = m_Scene->GetUUID();

	// The editor switches to another scene: the first one is gone.
	m_Scene = Ref<Scene>::Create("Other");
	Entity other = GetScene().CreateEntity("Other");
	EditorStack::Get().Pop();
	EditorStack::Get().Pop();
	EditorStack::Get().Advance();

	const std::string log = ReadCoreLog();
	EXPECT_THAT(log, HasSubstr(fmt::format("skipped: scene {} is no longer open", closed)));
	EXPECT_EQ(GetScene().GetEntityMap().size(), 1u);
	EXPECT_TRUE(GetScene().TryGetEntityWithUUID(other.GetUUID()));
}

TEST_F(EntityToolUndoTest, ABatchOfThreeTransformSetsIsThreeUndoSteps)
{
	MainThreadDispatcher::ProcessPendingOperations();
	VornaAgentInterface agent;
	agent.SetActiveScene(m_Scene);
	const std::vector<BatchPropertyOp> batch = {
		{ "Crate", "Transform", "Translation", "2 0 0" },
		{ "Crate", "Transform", "Translation", "3 0 0" },
		{ "Crate", "Transform", "Scale", "2 2 2" },
		{ "Crate", "Transform", "Scale", "bad" },
	};
	const uint64_t before = EditorStack::Get().GetOperationCount();
	EXPECT_THAT(agent.BatchSetEntityProperty(batch), StartsWith("Batch complete: 3 succeeded, 1 failed"));
	EXPECT_EQ(EditorStack::Get().GetOperationCount() - before, 3u);

	TransformComponent& transform = Crate.GetComponent<TransformComponent>();
	EditorStack::Get().Pop();
	EXPECT_EQ(transform.Scale, glm::vec3(1.0f));
	EXPECT_EQ(transform.Translation, glm::vec3(3.0f, 0.0f, 0.0f));
	EditorStack::Get().Pop();
	EXPECT_EQ(transform.Translation, glm::vec3(2.0f, 0.0f, 0.0f));
	EditorStack::Get().Pop();
	EXPECT_EQ(transform.Translation, glm::vec3(1.0f, 0.0f, 0.0f));
}

} // namespace Vorna
