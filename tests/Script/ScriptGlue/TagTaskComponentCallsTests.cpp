#include "Vorna/Script/ScriptGlue/TagComponentCalls.h"
#include "Vorna/Script/ScriptGlue/TaskComponentCalls.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Scene/PlaySceneFixture.h"
#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {

namespace {

using TestSupport::ManagedText;
using TestSupport::TakeManagedText;

using namespace InternalCalls;

class TagTaskCallsTest : public TestSupport::PlaySceneFixture
{
protected:
	void SetUp() override
	{
		PlaySceneFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
		GetScene().OnRuntimeStart();
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		PlaySceneFixture::TearDown();
	}
};

} // namespace

TEST_F(TagTaskCallsTest, TagsTakeAnyTextAndNeedNotBeUnique)
{
	const uint64_t first = GetScene().CreateEntity("First").GetUUID();
	const uint64_t second = GetScene().CreateEntity("Second").GetUUID();
	const std::string name = "Grüße, ロボット 🤖";

	TagComponent_SetTag(first, ManagedText(name));
	TagComponent_SetTag(second, ManagedText(name));
	EXPECT_EQ(TakeManagedText(TagComponent_GetTag(first)), name);
	EXPECT_EQ(GetScene().TryGetEntityWithUUID(second).GetComponent<TagComponent>().Tag, name);

	TagComponent_SetTag(first, ManagedText(""));
	EXPECT_EQ(TakeManagedText(TagComponent_GetTag(first)), "");

	// A stale entity answers an empty name and reports once.
	EXPECT_EQ(TakeManagedText(TagComponent_GetTag(55555)), "");
	TagComponent_SetTag(55555, ManagedText("ghost"));
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("TagComponent_SetTag"), std::string::npos);
}

TEST_F(TagTaskCallsTest, TasksAndSubroutinesKeepTheirOrderAndBadIndicesChangeNothing)
{
	Entity robot = GetScene().CreateEntity("Robot");
	robot.AddComponent<TaskComponent>();
	const uint64_t id = robot.GetUUID();

	TaskComponent_SetIsActive(id, true);
	TaskComponent_SetPendingTaskCount(id, -5);
	TaskComponent_AddSubroutine(id, 0, ManagedText("Nobody.Home")); // the list is empty
	TaskComponent_AddTask(id, ManagedText("Fetch"));
	TaskComponent_AddTask(id, ManagedText("Fetch"));
	TaskComponent_AddSubroutine(id, 0, ManagedText("DemoArena.Source.Subroutines.MoveToSubroutine"));
	TaskComponent_AddSubroutine(id, 1, ManagedText("DemoArena.Source.Subroutines.WaitSubroutine"));
	TaskComponent_AddSubroutine(id, 1, ManagedText("DemoArena.Source.Subroutines.MoveToSubroutine"));
	for (int32_t bad : { -1, 2, 1000 })
		TaskComponent_AddSubroutine(id, bad, ManagedText("Out.Of.Range"));

	const TaskComponent& tasks = robot.GetComponent<TaskComponent>();
	ASSERT_EQ(tasks.Tasks.size(), 2u);
	EXPECT_EQ(tasks.Tasks[0].Name, "Fetch");
	EXPECT_EQ(tasks.Tasks[1].Name, "Fetch");
	ASSERT_EQ(tasks.Tasks[0].Subroutines.size(), 1u);
	ASSERT_EQ(tasks.Tasks[1].Subroutines.size(), 2u);
	EXPECT_EQ(tasks.Tasks[1].Subroutines[0].Type, "DemoArena.Source.Subroutines.WaitSubroutine");
	EXPECT_EQ(tasks.Tasks[1].Subroutines[1].Type, "DemoArena.Source.Subroutines.MoveToSubroutine");

	TaskComponent_ClearTasks(id);
	EXPECT_TRUE(robot.GetComponent<TaskComponent>().Tasks.empty());
	EXPECT_TRUE(TaskComponent_GetIsActive(id));
	EXPECT_EQ(TaskComponent_GetPendingTaskCount(id), -5);

	// An entity without the component answers the defaults instead of stopping the editor.
	const uint64_t bare = GetScene().CreateEntity("Bare").GetUUID();
	TaskComponent_AddTask(bare, ManagedText("Nope"));
	EXPECT_FALSE(TaskComponent_GetIsActive(bare));
	EXPECT_EQ(TaskComponent_GetPendingTaskCount(bare), 0);
	EXPECT_FALSE(GetScene().TryGetEntityWithUUID(bare).HasComponent<TaskComponent>());
}

} // namespace Vorna
