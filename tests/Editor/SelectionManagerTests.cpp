#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/EntityTemplates.h"

#include "Scene/SceneTestSupport.h"
#include "Support/HeadlessApplication.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// A headless application that keeps the text of every selection event routed to it.
class SelectionRecordingApplication : public Application
{
public:
	explicit SelectionRecordingApplication(const ApplicationSpecification& specification) : Application(specification) {}

	void OnEvent(Event& event) override
	{
		if (event.GetEventType() == EventType::SelectionChanged)
			Routed.push_back(event.ToString());
	}

	std::vector<std::string> Routed;
};

std::string EventText(UUID context, UUID entity, bool selected)
{
	return fmt::format("EntitySelectionChangedEvent: Context({}), Selection({}), {}", uint64_t(context), uint64_t(entity), selected ? 1 : 0);
}

} // namespace

// A scene, an application whose event queue receives the announcements, and a context of the
// test's own (the tables are process-wide).
class SelectionManagerTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_Application = std::make_unique<SelectionRecordingApplication>(TestSupport::HeadlessApplicationSpecification());
	}

	void TearDown() override
	{
		m_Application.reset();
		SceneFixture::TearDown();
	}

	// Runs a pass of the main loop's event handling and returns what reached the application.
	std::vector<std::string> Deliver()
	{
		m_Application->SyncEvents();
		m_Application->ProcessEvents();
		return std::exchange(m_Application->Routed, {});
	}

	const UUID Context;
	const UUID A, B, C;
	std::unique_ptr<SelectionRecordingApplication> m_Application;
};

TEST_F(SelectionManagerTest, ChangesAreAnnouncedInOrderInALaterPassOfTheLoop)
{
	SelectionManager::Select(Context, A);
	SelectionManager::Select(Context, B);
	SelectionManager::Select(Context, C);
	SelectionManager::Select(Context, A);
	SelectionManager::Deselect(Context, B); // silent
	EXPECT_EQ(SelectionManager::GetSelections(Context), (std::vector<UUID>{ A, C }));
	SelectionManager::SetSelectedDetailRegion(Context, { A, 2, true });
	SelectionManager::SetLastMeshHit(Context, { C, { 1.0f, 2.0f, 3.0f }, 4, true });
	SelectionManager::DeselectAll(Context);
	EXPECT_TRUE(m_Application->Routed.empty()) << "queued, not routed at once";

	EXPECT_EQ(Deliver(), (std::vector<std::string>{ EventText(Context, A, true), EventText(Context, B, true), EventText(Context, C, true),
		                     EventText(Context, A, false), EventText(Context, C, false) }));
	EXPECT_EQ(SelectionManager::GetSelectionCount(Context), 0u);
	EXPECT_FALSE(SelectionManager::GetSelectedDetailRegion(Context).Valid);
	EXPECT_EQ(SelectionManager::GetSelectedDetailRegion(Context).RegionIndex, -1);
	const SelectionManager::MeshHitInfo hit = SelectionManager::GetLastMeshHit(Context);
	EXPECT_TRUE(hit.Valid);
	EXPECT_EQ(hit.EntityID, C);
	EXPECT_EQ(hit.SubmeshIndex, 4u);
}

TEST_F(SelectionManagerTest, DeselectingByIdAloneLeavesOnlyOneContext)
{
	const UUID other;
	SelectionManager::Select(Context, B);
	SelectionManager::Select(other, B);
	Deliver();

	SelectionManager::Deselect(B);
	const bool inContext = SelectionManager::IsSelected(Context, B);
	const bool inOther = SelectionManager::IsSelected(other, B);
	EXPECT_NE(inContext, inOther);
	EXPECT_EQ(Deliver(), std::vector<std::string>{ EventText(inContext ? other : Context, B, false) });
}

TEST_F(SelectionManagerTest, AnEntityCountsAsSelectedWhenAnAncestorIs)
{
	Scene& scene = GetScene();
	Entity parent = scene.CreateEntity("Parent");
	Entity child = scene.CreateChildEntity(parent, "Child");
	SelectionManager::Select(Context, parent.GetUUID());

	EXPECT_TRUE(SelectionManager::IsEntityOrAncestorSelected(child));
	EXPECT_TRUE(SelectionManager::IsEntityOrAncestorSelected(Context, child));
	EXPECT_FALSE(SelectionManager::IsEntityOrAncestorSelected(UUID(), child));
	EXPECT_FALSE(SelectionManager::IsSelected(child.GetUUID()));
	EXPECT_FALSE(SelectionManager::IsEntityOrAncestorSelected(Context, Entity()));
	SelectionManager::DeselectAll(Context);
}

TEST_F(SelectionManagerTest, DestroyingAnEntityInAPlayCopyKeepsTheEditedScenesSelection)
{
	Scene& edited = GetScene();
	Entity robot = edited.CreateEntity("Robot");
	const UUID robotID = robot.GetUUID();
	SelectionManager::Select(edited.GetUUID(), robotID);
	Deliver();

	Ref<Scene> copy = Ref<Scene>::Create("Play copy");
	edited.CopyTo(copy, EntityDomain::Client);
	ASSERT_TRUE(copy->TryGetEntityWithUUID(robotID));
	copy->DestroyEntity(robotID);
	EXPECT_TRUE(SelectionManager::IsSelected(edited.GetUUID(), robotID));
	EXPECT_TRUE(Deliver().empty());

	edited.DestroyEntity(robotID);
	EXPECT_FALSE(SelectionManager::IsSelected(edited.GetUUID(), robotID));
	EXPECT_EQ(Deliver(), std::vector<std::string>{ EventText(edited.GetUUID(), robotID, false) });
}

TEST(SelectionManagerDefaultsTest, AContextNeverUsedReadsEmptyAndIndexingItIsFatal)
{
	const UUID unused;
	EXPECT_EQ(SelectionManager::GetSelectionCount(unused), 0u);
	EXPECT_FALSE(SelectionManager::GetLastMeshHit(unused).Valid);
	EXPECT_EQ(SelectionManager::GetSelectedDetailRegion(unused).RegionIndex, -1);
	EXPECT_DEATH(SelectionManager::GetSelection(unused, 0), "SelectionManager");
}

TEST(SelectionChangedEventTest, TellsItsContextEntityAndDirection)
{
	EXPECT_EQ(SelectionChangedEvent(5, 7, true).ToString(), "EntitySelectionChangedEvent: Context(5), Selection(7), 1");
	EXPECT_EQ(SelectionChangedEvent(5, 7, false).ToString(), "EntitySelectionChangedEvent: Context(5), Selection(7), 0");
}

} // namespace Vorna
