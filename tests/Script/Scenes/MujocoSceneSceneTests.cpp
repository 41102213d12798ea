#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Script/Scenes/ScriptSceneFixture.h"
#include "Support/FakeAssetManager.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <mujoco/mujoco.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vorna {

namespace {

using ::testing::IsEmpty;

// The committed arm, box and legs in a playing scene, with a robot script over all three.
class MujocoSceneScriptSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		m_Folder = std::filesystem::temp_directory_path() / ("MujocoSceneScriptSceneTest." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::create_directories(m_Folder);
		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, m_Assets);
		LoadScripts("MujocoSceneScripts");
		m_Arm = AddRobot("script_arm");
		m_Box = AddRobot("script_box");
		m_Legs = AddRobot("script_legs");
		m_Script = CreateScriptedEntity("Robot script", "Tests.MujocoRobotScript");
		Field(m_Script, "ArmID").SetValue(uint64_t(m_Arm.GetUUID()));
		Field(m_Script, "BoxID").SetValue(uint64_t(m_Box.GetUUID()));
		Field(m_Script, "LegsID").SetValue(uint64_t(m_Legs.GetUUID()));
	}

	void TearDown() override
	{
		ScriptSceneTest::TearDown();
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Folder, error);
	}

	Entity AddRobot(const std::string& name)
	{
		std::filesystem::copy_file(TestSupport::TestsSourceDirectory() / "Fixtures" / "Mujoco" / (name + ".xml"), m_Folder / (name + ".xml"),
		                           std::filesystem::copy_options::overwrite_existing);
		auto asset = Ref<MujocoSceneAsset>::Create(m_Folder / (name + ".xml"));
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		return GetScene().InstantiateMujocoScene(asset);
	}

	static const MujocoSceneInstance& InstanceOf(Entity entity) { return *entity.GetComponent<MujocoSceneComponent>().Instance; }

	std::filesystem::path m_Folder;
	Ref<TestSupport::FakeAssetManager> m_Assets;
	Entity m_Arm, m_Box, m_Legs, m_Script;
};

} // namespace

TEST_F(MujocoSceneScriptSceneTest, ARobotScriptDrivesReadsAndResetsTheSimulation)
{
	Play(1);
	ASSERT_THAT(ScriptFailures(), IsEmpty());
	const mjData* arm = InstanceOf(m_Arm).GetData();
	// Manual control: the script's values hold through the step.
	EXPECT_EQ(Field(m_Script, "ElbowControl").GetValue<float>(), 2.5f);
	EXPECT_EQ(arm->ctrl[1], 2.5);
	EXPECT_EQ(arm->ctrl[0], 0.5);
	FieldStorage& controls = Field(m_Script, "Controls");
	ASSERT_EQ(controls.GetLength(), 3u);
	EXPECT_EQ(controls.GetValue<float>(0), 0.5f);
	EXPECT_EQ(controls.GetValue<float>(1), 2.5f);
	FieldStorage& joints = Field(m_Script, "ArmJoints");
	ASSERT_EQ(joints.GetLength(), 6u);
	EXPECT_EQ(joints.GetValue<float>(2), 0.0f) << "qpos index 2 is past the arm";
	EXPECT_EQ(joints.GetValue<float>(5), 0.0f) << "dof index 2 is past the arm";
	EXPECT_FALSE(Field(m_Script, "LegsFallen").GetValue<bool>()) << "the legs stand on their feet";

	Step(39);
	ASSERT_EQ(Field(m_Script, "Updates").GetValue<int32_t>(), 40);
	EXPECT_THAT(ScriptFailures(), IsEmpty());
	// The box rests on the floor: its pose in both frames as mjData holds it, its weight on the floor.
	const MujocoSceneInstance& box = InstanceOf(m_Box);
	const mjtNum* xpos = box.GetData()->xpos + 3 * mj_name2id(box.GetModel(), mjOBJ_BODY, "box");
	const glm::vec3 mj = Field(m_Script, "BoxMj").GetValue<glm::vec3>(), vn = Field(m_Script, "BoxVn").GetValue<glm::vec3>();
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(mj[axis], xpos[axis], 1e-4) << axis;
	EXPECT_NEAR(vn.x, xpos[0], 1e-4);
	EXPECT_NEAR(vn.y, xpos[2], 1e-4);
	EXPECT_NEAR(vn.z, -xpos[1], 1e-4);
	EXPECT_NEAR(Field(m_Script, "BoxForce").GetValue<float>(), 2.0 * 9.81, 0.2);
	EXPECT_GT(glm::length(Field(m_Script, "TipVelocity").GetValue<glm::vec3>()), 0.1f) << "the arm swings under the script's controls";
	// Reset to the initial state: qpos0 and the clock at 0.
	FieldStorage& qpos = Field(m_Script, "ArmQposAfterReset");
	ASSERT_EQ(qpos.GetLength(), 2u);
	EXPECT_EQ(qpos.GetValue<float>(0), float(InstanceOf(m_Arm).GetModel()->qpos0[0]));
	EXPECT_EQ(qpos.GetValue<float>(1), float(InstanceOf(m_Arm).GetModel()->qpos0[1]));
	EXPECT_EQ(Field(m_Script, "ArmTimeAfterReset").GetValue<double>(), 0.0);
}

} // namespace Vorna
