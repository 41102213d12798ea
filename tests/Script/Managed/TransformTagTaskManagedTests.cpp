#include "Script/Managed/ScriptCallFamilyScripts.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorna {

namespace {

// A played scene, current in the script engine, with the core assembly bound and the family
// scripts loaded beside it.
class TransformTagTaskManagedTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_Scene = Ref<Scene>::Create("Level1");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Scene->OnRuntimeStart();
		m_Scripts = &m_Bound.Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
	}

	void TearDown() override
	{
		m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
	}

	const Tessel::Type& Type(const char* name) { return m_Scripts->GetType(name); }

	ScriptGlueTest::BoundCoreAssembly m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
	Ref<Scene> m_Scene;
};

} // namespace

TEST_F(TransformTagTaskManagedTest, ScriptsMoveEntitiesAndComposeTransforms)
{
	const Tessel::Type& scripts = Type("CallTests.TransformScripts");
	Entity solo = m_Scene->CreateEntity("Solo");
	const uint64_t id = solo.GetUUID();

	const float expected[4] = { 0.0f, std::sin(0.7853982f), 0.0f, std::cos(0.7853982f) };
	for (int32_t i = 0; i < 4; i++)
		EXPECT_NEAR(scripts.InvokeStaticMethod<float>("QuarterTurnQuat", id, i), expected[i], 1e-5f) << "component " << i;
	EXPECT_NEAR(solo.GetComponent<TransformComponent>().GetRotationEuler().y, 1.5707964f, 1e-6f);

	for (int32_t i = 0; i < 4; i++)
	{
		EXPECT_EQ(scripts.InvokeStaticMethod<float>("SetQuatAndRead", id, 0.0f, 0.0f, 0.0f, 0.0f, i), i == 3 ? 1.0f : 0.0f) << "zero, component " << i;
		EXPECT_EQ(scripts.InvokeStaticMethod<float>("SetQuatAndRead", id, 0.0f, 0.0f, 0.0f, 2.0f, i), i == 3 ? 1.0f : 0.0f) << "(0,0,0,2), component " << i;
	}
	EXPECT_EQ(solo.GetComponent<TransformComponent>().GetRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

	Entity parent = m_Scene->CreateEntity("Parent");
	parent.GetComponent<TransformComponent>().Translation = { 10.0f, 0.0f, 0.0f };
	Entity child = m_Scene->CreateEntity("Child");
	m_Scene->ParentEntity(child, parent);
	scripts.InvokeStaticMethod("PlaceInWorld", uint64_t(child.GetUUID()), 10.0f, 0.0f, 0.0f);
	EXPECT_EQ(child.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f));

	const float product[3] = { 1.0f, 2.0f, 0.0f };
	for (int32_t i = 0; i < 3; i++)
		EXPECT_NEAR(scripts.InvokeStaticMethod<float>("MultiplyTranslations", i), product[i], 1e-6f);
	const float inverse[6] = { -0.5f, -1.0f, -1.5f, 0.5f, 0.5f, 0.5f };
	for (int32_t i = 0; i < 6; i++)
		EXPECT_NEAR(scripts.InvokeStaticMethod<float>("InverseOfScaled", i), inverse[i], 1e-6f);

	scripts.InvokeStaticMethod("MoveAndScale", id);
	EXPECT_EQ(solo.GetComponent<TransformComponent>().Translation, glm::vec3(4.0f, 5.0f, 6.0f));
	EXPECT_EQ(solo.GetComponent<TransformComponent>().Scale, glm::vec3(2.0f));
}

TEST_F(TransformTagTaskManagedTest, ScriptsRenameEntitiesAndBuildTaskLists)
{
	const Tessel::Type& scripts = Type("CallTests.TagTaskScripts");
	Entity robot = m_Scene->CreateEntity("Robot");
	robot.AddComponent<TaskComponent>();
	const uint64_t id = robot.GetUUID();

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("Rename", id), 1);
	EXPECT_EQ(robot.GetComponent<TagComponent>().Tag, "Grüße, ロボット 🤖");

	scripts.InvokeStaticMethod("BuildTasks", id);
	const TaskComponent& tasks = robot.GetComponent<TaskComponent>();
	ASSERT_EQ(tasks.Tasks.size(), 2u);
	EXPECT_EQ(tasks.Tasks[0].Name, "Fetch");
	EXPECT_EQ(tasks.Tasks[1].Name, "Deliver");
	ASSERT_EQ(tasks.Tasks[0].Subroutines.size(), 1u);
	ASSERT_EQ(tasks.Tasks[1].Subroutines.size(), 1u) << "the out-of-range indices added nothing";
	EXPECT_EQ(tasks.Tasks[0].Subroutines[0].Type, "DemoArena.Source.Subroutines.MoveToSubroutine");
	EXPECT_EQ(tasks.Tasks[1].Subroutines[0].Type, "DemoArena.Source.Subroutines.WaitSubroutine");
	EXPECT_TRUE(tasks.IsActive);
	EXPECT_EQ(tasks.PendingTaskCount, 2);
}

} // namespace Vorna
