#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Policy/PolicyTestProject.h"
#include "Script/RobotCallsTestData.h"
#include "Support/FakeAssetManager.h"

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <sstream>

namespace Vorna {
namespace {

using namespace TestSupport::RobotCalls;
using ::testing::HasSubstr;

std::vector<float> Floats(const std::string& text)
{
	std::vector<float> values;
	std::istringstream stream(text);
	for (float value; stream >> value;)
		values.push_back(value);
	return values;
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
	ASSERT_EQ(actual.size(), expected.size());
	for (size_t i = 0; i < actual.size(); ++i)
		EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "value " << i;
}

// The three robots of two_joint_robots.xml in a project whose asset manager serves them, and a
// scripted entity that drives them through the robot calls when play starts.
class RobotSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Folder = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder);
		auto assets = Ref<TestSupport::FakeAssetManager>::Create();
		auto project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(project, assets);
		std::filesystem::copy_file(TestSupport::MujocoFixturesDirectory() / "two_joint_robots.xml", m_Folder / "two_joint_robots.xml");
		auto asset = Ref<MujocoSceneAsset>::Create(m_Folder / "two_joint_robots.xml");
		asset->Handle = UUID();
		assets->Known[asset->Handle] = asset;
		m_Robots = GetScene().InstantiateMujocoScene(asset);
		m_Instance = m_Robots.GetComponent<MujocoSceneComponent>().Instance;
		ASSERT_TRUE(m_Instance && m_Instance->IsCompiled());
		WriteDataset(m_Folder / "motion.parquet");
		LoadScripts("RobotScripts");
	}

	void TearDown() override
	{
		ScriptSceneTest::TearDown();
		m_Instance = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		std::error_code error;
		std::filesystem::remove_all(m_Folder, error);
	}

	Entity Script(const char* scriptClass)
	{
		Entity script = CreateScriptedEntity("Script", scriptClass);
		Field(script, "Robots").SetValue(UUID(m_Robots.GetUUID()));
		Field(script, "PolicyPath").SetValue(TestSupport::PolicyModel("tiny_batched.onnx").string());
		Field(script, "DatasetPath").SetValue((m_Folder / "motion.parquet").string());
		return script;
	}

	// The text after `prefix` of the first script line starting with it.
	std::string Reported(std::string_view prefix) const
	{
		for (const TestSupport::ScriptLogLine& line : ScriptLog())
			if (const size_t at = line.Text.find(prefix); at != std::string::npos)
				return line.Text.substr(at + prefix.size());
		return "(not reported)";
	}

	std::vector<std::string> FailedChecks() const
	{
		std::vector<std::string> failed = ScriptFailures();
		std::erase_if(failed, [](const std::string& line) { return line.find("FAILED") == std::string::npos && line.find("Exception") == std::string::npos; });
		return failed;
	}

	const mjModel& Model() const { return *m_Instance->GetModel(); }
	const mjData& Data() const { return *m_Instance->GetData(); }

	std::filesystem::path m_Folder;
	Entity m_Robots;
	Ref<MujocoSceneInstance> m_Instance;
};

} // namespace

TEST_F(RobotSceneTest, AScriptRunsThreeRobotsThroughPolicyDatasetResetAndControls)
{
	Script("Tests.RobotLearner");
	const std::vector<double> robot1(Data().qpos + 9, Data().qpos + 18);
	Play();
	EXPECT_THAT(ScriptFailures(), ::testing::IsEmpty());
	ASSERT_TRUE(LogContains("learner done"));

	std::vector<float> observations;
	for (int b = 0; b < s_Robots; ++b)
		for (int i = 0; i < 8; ++i)
			observations.push_back(float(b) + float(i) / 4.0f);
	ExpectFloats(Floats(Reported("actions: ")), TinyNetwork(observations, s_Robots));

	// Frame 2 of body 0, the rotation handed out x, y, z, w, then the frame's joints.
	EXPECT_EQ(Reported("frames: "), "4");
	std::vector<float> expected;
	for (const auto& values : { BodyPos(2, 0), BodyQuat(2, 0), BodyLinVel(2, 0), BodyAngVel(2, 0) })
		expected.insert(expected.end(), values.begin(), values.end());
	std::rotate(expected.begin() + 3, expected.begin() + 4, expected.begin() + 7);
	expected.insert(expected.end(), { float(JointPos(2, 0)), float(JointPos(2, 1)), float(JointVel(2, 0)), float(JointVel(2, 1)) });
	ExpectFloats(Floats(Reported("frame 2 body 0: ")), expected);

	// Agents 0 and 2 read back from the simulation: engine (x, y, z) is MuJoCo (x, -z, y), so the
	// base at (e, 0.5, -e) is at (e, e, 0.5).
	const glm::quat axis = m_Instance->GetAxisVnToMj();
	for (const int e : { 0, 2 })
	{
		SCOPED_TRACE(e);
		const double* base = Data().qpos + 9 * e;
		EXPECT_NEAR(base[0], e, 1e-6);
		EXPECT_NEAR(base[1], e, 1e-6);
		EXPECT_NEAR(base[2], 0.5, 1e-6);
		const glm::quat turn(std::cos(0.1f * float(e)), 0.0f, std::sin(0.1f * float(e)), 0.0f);
		const glm::quat rotation = glm::quat(0.70710677f, 0, 0, 0.70710677f) * axis * turn;
		EXPECT_NEAR(std::abs(glm::dot(glm::quat(float(base[3]), float(base[4]), float(base[5]), float(base[6])), rotation)), 1.0f, 1e-5f);
		const double* velocity = Data().qvel + 8 * e;
		EXPECT_NEAR(velocity[0], 0.5, 1e-6);
		EXPECT_NEAR(velocity[1], 1.0, 1e-6);
		EXPECT_NEAR(velocity[2], 0.25 * e, 1e-6);
		EXPECT_NEAR(Data().qpos[9 * e + 7], 0.1 * (e + 1), 1e-6);
		EXPECT_NEAR(Data().qpos[9 * e + 8], -0.2 * (e + 1), 1e-6);
		EXPECT_NEAR(Data().qvel[8 * e + 6], 1.0 + e, 1e-6);
		EXPECT_NEAR(Data().qvel[8 * e + 7], -1.0, 1e-6);
	}
	EXPECT_EQ(std::vector<double>(Data().qpos + 9, Data().qpos + 18), robot1) << "agent 1 was not listed";
	// The controls, clamped to the knee servos' range.
	EXPECT_DOUBLE_EQ(Data().ctrl[0], 0.25);
	EXPECT_DOUBLE_EQ(Data().ctrl[1], 0.5);
	EXPECT_DOUBLE_EQ(Data().ctrl[5], -0.5);
}

TEST_F(RobotSceneTest, ScriptMisusesAreRefusedWithTheirErrorsAndTheSimulationStaysAsItWas)
{
	Script("Tests.RobotMisuser");
	const std::vector<double> before = StateOf(*m_Instance);
	Play();
	ASSERT_TRUE(LogContains("misuser done"));
	EXPECT_THAT(FailedChecks(), ::testing::IsEmpty());
	EXPECT_EQ(StateOf(*m_Instance), before);
	for (const char* error : { "RobotEnv_ApplyControls: 0x", "CommandManager_SetupDataset: agent index 3 is outside the manager's 3 agents",
	                           "CommandManager_GetDatasetMotionPosW: frame 4 is outside agent 0's dataset of 4 frames",
	                           "agent 2's 2 joint values from offset 5 run past the joint arrays of 6 positions and 6 velocities",
	                           "[Policy] 'tiny' buffer size mismatch (batch=4) | need obs=32 act=16 | got obs=24 act=12" })
		EXPECT_TRUE(LogContains(error)) << error;
}

} // namespace Vorna
