#include "Vorna/Editor/BatchEditorOperation.h"
#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntitySetParent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Editor/RecordingOperation.h"
#include "Scene/SceneTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::RecordingOperation;

void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance)
{
	for (int column = 0; column < 4; ++column)
	{
		for (int row = 0; row < 4; ++row)
			EXPECT_NEAR(actual[column][row], expected[column][row], tolerance) << "element [" << column << "][" << row << "]";
	}
}

} // namespace

// A scene with one entity "Arm" and a stack of the test's own.
class ComponentStateTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Arm = GetScene().CreateEntity("Arm");
	}

	Entity Arm;
	EditorStack Stack;
};

TEST_F(ComponentStateTest, AValueRecordSwapsTheWholeComponent)
{
	TransformComponent& transform = Arm.GetComponent<TransformComponent>();
	TransformComponent before = transform;
	transform.Translation = { 1.0f, 2.0f, 3.0f };
	transform.SetRotationEuler({ 0.5f, 0.0f, 0.0f });
	Stack.PushComponent(Arm, before);

	Stack.Pop();
	EXPECT_EQ(Arm.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f));
	EXPECT_EQ(Arm.GetComponent<TransformComponent>().GetRotationEuler(), glm::vec3(0.0f));
	Stack.Advance();
	EXPECT_EQ(Arm.GetComponent<TransformComponent>().Translation, glm::vec3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Arm.GetComponent<TransformComponent>().GetRotationEuler(), glm::vec3(0.5f, 0.0f, 0.0f));
}

TEST_F(ComponentStateTest, AnAdditionUndoneAndRedoneKeepsTheValueTheUserGaveItLater)
{
	Arm.AddComponent<MetadataComponent>();
	Stack.PushComponent<MetadataComponent>(Arm);
	Arm.GetComponent<MetadataComponent>().Data = "edited after adding";

	Stack.Pop();
	EXPECT_FALSE(Arm.HasComponent<MetadataComponent>());
	Stack.Advance();
	ASSERT_TRUE(Arm.HasComponent<MetadataComponent>());
	EXPECT_EQ(Arm.GetComponent<MetadataComponent>().Data, "edited after adding");
}

TEST_F(ComponentStateTest, ARemovalUndoneAndRedoneRestoresTheCopyThenRemovesAgain)
{
	Arm.AddComponent<MetadataComponent>().Data = "kept";
	MetadataComponent copy = Arm.GetComponent<MetadataComponent>();
	Stack.PushComponent(Arm, copy, ComponentStateMode::Removed);
	Arm.RemoveComponent<MetadataComponent>();

	Stack.Pop();
	ASSERT_TRUE(Arm.HasComponent<MetadataComponent>());
	EXPECT_EQ(Arm.GetComponent<MetadataComponent>().Data, "kept");
	Stack.Advance();
	EXPECT_FALSE(Arm.HasComponent<MetadataComponent>());
	Stack.Pop();
	EXPECT_EQ(Arm.GetComponent<MetadataComponent>().Data, "kept");
}

// A record whose entity or component is not as it expects changes nothing, says why, and lets the
// cursor move on.
TEST_F(ComponentStateTest, AStaleRecordChangesNothingAndWarns)
{
	struct Case
	{
		const char* Name;
		ComponentStateMode Mode;
		bool Present;           // whether the component is on the entity when undone
		bool DestroyEntity;
		const char* Warning;
	};
	const Case cases[] = {
		{ "value, component gone", ComponentStateMode::Value, false, false, "no longer has the component" },
		{ "addition, component gone", ComponentStateMode::Added, false, false, "no longer has the component" },
		{ "removal, component back", ComponentStateMode::Removed, true, false, "already has the component" },
		{ "value, entity gone", ComponentStateMode::Value, true, true, "is no longer in scene" },
	};
	for (const Case& c : cases)
	{
		EditorStack stack;
		Entity entity = GetScene().CreateEntity(c.Name);
		MetadataComponent recorded{ "recorded" };
		stack.PushComponent(entity, recorded, c.Mode);
		if (c.Present)
			entity.AddComponent<MetadataComponent>().Data = "outside the stack";
		const UUID id = entity.GetUUID();
		if (c.DestroyEntity)
			GetScene().DestroyEntity(entity);

		stack.Pop();
		EXPECT_EQ(stack.GetCursor(), 0u) << c.Name;
		if (Entity still = GetScene().TryGetEntityWithUUID(id))
		{
			const MetadataComponent* metadata = still.TryGetComponent<MetadataComponent>();
			EXPECT_EQ(metadata != nullptr, c.Present) << c.Name;
			if (metadata)
			{
				EXPECT_EQ(metadata->Data, "outside the stack") << c.Name;
			}
		}
		const std::string log = ReadCoreLog();
		EXPECT_NE(log.find(fmt::format("ComponentState<Vorna::MetadataComponent> skipped: entity {}", id)), std::string::npos) << c.Name;
		EXPECT_NE(log.find(c.Warning), std::string::npos) << c.Name;
		EXPECT_NE(log.find(fmt::format("{}", GetScene().GetUUID())), std::string::npos) << c.Name;
	}
}

TEST_F(ComponentStateTest, ARecordWhoseSceneWasReplacedIsSkippedBothWays)
{
	Arm.AddComponent<MetadataComponent>();
	Stack.PushComponent<MetadataComponent>(Arm);
	const UUID oldScene = GetScene().GetUUID();
	m_Scene = Ref<Scene>::Create("Replacement");

	Stack.Pop();
	Stack.Advance();
	EXPECT_EQ(Stack.GetCursor(), 1u);
	EXPECT_EQ(CountOccurrences(ReadCoreLog(), fmt::format("skipped: scene {} is no longer open", oldScene)), 2u);
}

// Three entities, "Base" (a root moved, turned and scaled), "Link" under it and "Tool" under
// "Link", with local transforms that are not trivial.
class EntitySetParentTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		Scene& scene = GetScene();
		Base = scene.CreateEntity("Base");
		Link = scene.CreateChildEntity(Base, "Link");
		Tool = scene.CreateChildEntity(Link, "Tool");
		Place(Base, { 1.0f, 2.0f, 3.0f }, { 0.3f, 0.7f, -0.2f }, { 2.0f, 2.0f, 2.0f });
		Place(Link, { 0.5f, -1.0f, 0.25f }, { -0.4f, 0.1f, 0.9f }, { 1.0f, 1.0f, 1.0f });
		Place(Tool, { 0.0f, 0.3f, 0.0f }, { 0.0f, 0.0f, 0.6f }, { 0.5f, 0.5f, 0.5f });
	}

	static void Place(Entity entity, glm::vec3 translation, glm::vec3 euler, glm::vec3 scale)
	{
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		transform.Translation = translation;
		transform.SetRotationEuler(euler);
		transform.Scale = scale;
	}

	glm::mat4 Local(Entity entity) { return entity.GetComponent<TransformComponent>().GetTransform(); }

	Entity Base, Link, Tool;
	EditorStack Stack;
};

TEST_F(EntitySetParentTest, MovingToTheRootAndBackRestoresParentAndLocalMatrix)
{
	Scene& scene = GetScene();
	const glm::mat4 localBefore = Local(Link);
	const glm::mat4 worldBefore = scene.GetWorldSpaceTransformMatrix(Link);

	auto& move = Stack.Emplace<EntitySetParent>(scene.GetUUID(), std::vector<EntitySetParent::Pair>{ { Link.GetUUID(), 0, std::nullopt } });
	// The creator applies it once itself; the stack never applies a record it is given.
	move.Apply();
	EXPECT_EQ(Link.GetParentUUID(), UUID(0));
	ExpectMatrixNear(scene.GetWorldSpaceTransformMatrix(Link), worldBefore, 1e-5f);
	EXPECT_EQ(Base.Children(), std::vector<UUID>{});

	Stack.Pop();
	EXPECT_EQ(Link.GetParentUUID(), Base.GetUUID());
	EXPECT_EQ(Base.Children(), std::vector<UUID>{ Link.GetUUID() });
	ExpectMatrixNear(Local(Link), localBefore, 1e-6f);
	EXPECT_EQ(Tool.GetParentUUID(), Link.GetUUID()) << "the subtree moves along";

	Stack.Advance();
	EXPECT_EQ(Link.GetParentUUID(), UUID(0));
	ExpectMatrixNear(scene.GetWorldSpaceTransformMatrix(Link), worldBefore, 1e-5f);
}

TEST_F(EntitySetParentTest, UndoPutsTheChildBackAtItsPlaceAmongItsSiblings)
{
	Scene& scene = GetScene();
	const Entity second = scene.CreateChildEntity(Base, "Second");
	const Entity third = scene.CreateChildEntity(Base, "Third");
	const std::vector<UUID> order = Base.Children();
	ASSERT_EQ(order.front(), Link.GetUUID());

	auto& move = Stack.Emplace<EntitySetParent>(scene.GetUUID(), std::vector<EntitySetParent::Pair>{ { Link.GetUUID(), third.GetUUID(), std::nullopt } });
	move.Apply();
	EXPECT_EQ(Base.Children(), (std::vector<UUID>{ second.GetUUID(), third.GetUUID() }));

	Stack.Pop();
	EXPECT_EQ(Base.Children(), order);
	Stack.Advance();
	EXPECT_EQ(Link.GetParentUUID(), third.GetUUID());
	Stack.Pop();
	EXPECT_EQ(Base.Children(), order) << "every undo restores the place, not only the first";
}

TEST_F(EntitySetParentTest, APairAlreadyInPlaceDoesNotStopTheOthers)
{
	Scene& scene = GetScene();
	EntitySetParent move(scene.GetUUID(), { { Link.GetUUID(), Base.GetUUID(), std::nullopt }, { Tool.GetUUID(), Base.GetUUID(), std::nullopt } });
	move.Apply();
	EXPECT_EQ(Tool.GetParentUUID(), Base.GetUUID());
	move.Apply();
	EXPECT_EQ(Tool.GetParentUUID(), Link.GetUUID());
	EXPECT_EQ(Link.GetParentUUID(), Base.GetUUID());
}

TEST_F(EntitySetParentTest, AMissingEntityOrSceneChangesNothing)
{
	Scene& scene = GetScene();
	const UUID gone = Tool.GetUUID();
	scene.DestroyEntity(Tool);
	EntitySetParent move(scene.GetUUID(), { { Link.GetUUID(), 0, std::nullopt }, { gone, 0, std::nullopt } });
	move.Apply();
	EXPECT_EQ(Link.GetParentUUID(), Base.GetUUID());

	EntitySetParent elsewhere(UUID(), { { Link.GetUUID(), 0, std::nullopt } });
	elsewhere.Apply();
	EXPECT_EQ(Link.GetParentUUID(), Base.GetUUID());
	const std::string log = ReadCoreLog();
	EXPECT_NE(log.find(fmt::format("EntitySetParent skipped: entity {} is no longer in scene", gone)), std::string::npos);
	EXPECT_NE(log.find("EntitySetParent skipped: scene"), std::string::npos);
}

TEST(BatchEditorOperationTest, UndoRunsTheChildrenInListOrderAndRedoInReverse)
{
	std::vector<std::string> journal;
	EditorStack stack;
	stack.Emplace<BatchEditorOperation>(std::make_unique<RecordingOperation>("A", journal), std::make_unique<RecordingOperation>("B", journal));
	stack.Pop();
	stack.Advance();
	stack.Pop();
	EXPECT_EQ(journal, (std::vector<std::string>{ "A", "B", "B", "A", "A", "B" }));
}

} // namespace Vorna
