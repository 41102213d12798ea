#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Policy/RobotEnv.h"
#include "Vorna/Policy/RobotManager.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotAgentCalls.h"
#include "Vorna/Script/ScriptGlue/RobotEnvCalls.h"
#include "Vorna/Script/ScriptGlue/RobotManagerCalls.h"

#include "Fixtures/Mujoco/MujocoFixtures.h"
#include "Policy/PolicyTestProject.h"
#include "Script/RobotCallsTestData.h"
#include "Scene/MujocoSceneFixture.h"

#include "Tessel/Memory.h"
#include "Tessel/Type.h"
#include "Support/ManagedText.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using TestSupport::ManagedText;

using namespace InternalCalls;
using namespace TestSupport::RobotCalls;

std::vector<float> Floats(const std::string& text)
{
	std::vector<float> values;
	std::istringstream stream(text);
	for (float value; stream >> value;)
		values.push_back(value);
	return values;
}

std::string Take(Tessel::String text)
{
	std::string value(text);
	Tessel::String::Free(text);
	return value;
}

template<typename T>
Tessel::Array<T> ArrayOf(std::vector<T>& values)
{
	Tessel::Array<T> array;
	array.m_Elements = values.empty() ? nullptr : values.data();
	array.m_Length = int32_t(values.size());
	return array;
}

// Three two-joint robots (tests/Fixtures/Mujoco/two_joint_robots.xml) in a scene in play, the
// script engine's current scene, with the tiny network and a motion dataset in the project folder.
class RobotCallsTest : public TestSupport::MujocoSceneFixture
{
protected:
	void SetUp() override
	{
		MujocoSceneFixture::SetUp();
		const std::filesystem::path xml = m_Folder / "two_joint_robots.xml";
		std::filesystem::copy_file(TestSupport::MujocoFixturesDirectory() / "two_joint_robots.xml", xml);
		auto asset = Ref<MujocoSceneAsset>::Create(xml);
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		m_Root = GetScene().InstantiateMujocoScene(asset);
		m_Instance = m_Root.GetComponent<MujocoSceneComponent>().Instance;
		ASSERT_TRUE(m_Instance && m_Instance->IsCompiled());
		m_DatasetPath = (m_Folder / "motion.parquet").string();
		WriteDataset(m_DatasetPath);
		m_PolicyPath = TestSupport::PolicyModel("tiny_batched.onnx").string();
		GetScene().OnRuntimeStart();
		m_CoreLogStart = ReadCoreLog().size();
		m_AppLogStart = ReadEditorAppLog().size();
	}

	void TearDown() override
	{
		if (GetScene().IsPlaying())
			GetScene().OnRuntimeStop();
		m_Instance = nullptr;
		MujocoSceneFixture::TearDown();
	}

	const mjModel& Model() const { return *m_Instance->GetModel(); }
	const mjData& Data() const { return *m_Instance->GetData(); }
	int Id(mjtObj type, const char* name, int e) const { return mj_name2id(&Model(), type, (name + std::to_string(e)).c_str()); }
	double Qpos(const char* joint, int e) const { return Data().qpos[Model().jnt_qposadr[Id(mjOBJ_JOINT, joint, e)]]; }
	double Qvel(const char* joint, int e) const { return Data().qvel[Model().jnt_dofadr[Id(mjOBJ_JOINT, joint, e)]]; }

	// What each log received since the last call, consumed.
	std::string NewCoreLog()
	{
		const std::string log = ReadCoreLog();
		std::string fresh = log.substr(std::min(m_CoreLogStart, log.size()));
		m_CoreLogStart = log.size();
		return fresh;
	}
	std::string NewAppLog()
	{
		const std::string log = ReadEditorAppLog();
		std::string fresh = log.substr(std::min(m_AppLogStart, log.size()));
		m_AppLogStart = log.size();
		return fresh;
	}

	Entity m_Root;
	Ref<MujocoSceneInstance> m_Instance;
	std::string m_DatasetPath;
	std::string m_PolicyPath;
	size_t m_CoreLogStart = 0;
	size_t m_AppLogStart = 0;
};

// The scripts of RobotCallsTestScripts.cs in the embedded runtime, bound to the core assembly.
class RobotScriptTest : public RobotCallsTest
{
protected:
	void SetUp() override
	{
		RobotCallsTest::SetUp();
		m_Bound.emplace();
		m_Scripts = &m_Bound->Context.LoadAssembly(
			(std::filesystem::path(ScriptGlueTest::TestScriptsPath()).parent_path() / "RobotCallsTestScripts.dll").string());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
	}

	void TearDown() override
	{
		m_Bound.reset();
		RobotCallsTest::TearDown();
	}

	const Tessel::Type& Scenario() const { return m_Scripts->GetType("RobotCallsTests.Scenario"); }

	std::optional<ScriptGlueTest::BoundCoreAssembly> m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
};

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
	ASSERT_EQ(actual.size(), expected.size());
	for (size_t i = 0; i < actual.size(); ++i)
		EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "value " << i;
}

} // namespace

TEST_F(RobotScriptTest, AScriptDrivesThreeRobotsThroughManagerPolicyDatasetResetAndControls)
{
	// The script's idea of the layout is the model's.
	for (int e = 0; e < s_Robots; ++e)
	{
		EXPECT_EQ(Id(mjOBJ_JOINT, "root", e), 3 * e);
		EXPECT_EQ(Model().jnt_qposadr[Id(mjOBJ_JOINT, "hip", e)], 9 * e + 7);
		EXPECT_EQ(Model().jnt_dofadr[Id(mjOBJ_JOINT, "knee", e)], 8 * e + 7);
		EXPECT_EQ(Id(mjOBJ_ACTUATOR, "knee_servo", e), 2 * e + 1);
	}

	auto* manager = reinterpret_cast<RobotManager*>(Scenario().InvokeStaticMethod<int64_t>("Create"));
	ASSERT_NE(manager, nullptr);
	ASSERT_EQ(manager->GetNumAgents(), s_Robots);
	ASSERT_NE(manager->GetEnv(), nullptr);
	EXPECT_EQ(manager->GetEnv()->GetAgents().size(), size_t(s_Robots));
	EXPECT_EQ(manager->GetAgent(2)->m_FreeJointId, 6);
	EXPECT_EQ(manager->GetAgent(2)->m_QposAddresses, (std::vector<int32_t>{ 25, 26 }));
	EXPECT_EQ(manager->GetAgent(2)->m_DofAddresses, (std::vector<int32_t>{ 22, 23 }));
	EXPECT_EQ(manager->GetAgent(2)->m_ActuatorIds, (std::vector<int32_t>{ 4, 5 }));
	EXPECT_EQ(manager->GetAgent(1)->m_ObservationBuffer.size(), 8u);

	std::vector<float> observations;
	for (int b = 0; b < s_Robots; ++b)
		for (int i = 0; i < 8; ++i)
			observations.push_back(float(b) + float(i) / 4.0f);
	const std::string actions = Take(Scenario().InvokeStaticMethod<Tessel::String>("Infer", ManagedText(m_PolicyPath)));
	ExpectFloats(Floats(actions), TinyNetwork(observations, s_Robots));
	if (HasFailure())
		FAIL() << actions << "\n" << NewCoreLog() << NewAppLog();

	// Frame 2 of body 0, the rotation handed out x, y, z, w.
	const std::string dataset = Take(Scenario().InvokeStaticMethod<Tessel::String>("ReadDataset", ManagedText(m_DatasetPath)));
	ASSERT_EQ(dataset.substr(0, 4), "4 | ") << dataset;
	std::vector<float> expected;
	for (const auto& values : { BodyPos(2, 0), BodyQuat(2, 0), BodyLinVel(2, 0), BodyAngVel(2, 0) })
		expected.insert(expected.end(), values.begin(), values.end());
	std::rotate(expected.begin() + 3, expected.begin() + 4, expected.begin() + 7);
	expected.insert(expected.end(), { float(JointPos(2, 0)), float(JointPos(2, 1)), float(JointVel(2, 0)), float(JointVel(2, 1)) });
	std::string numbers = dataset.substr(4);
	std::replace(numbers.begin(), numbers.end(), '|', ' ');
	ExpectFloats(Floats(numbers), expected);

	const double robot1Hip = Qpos("hip", 1);
	const glm::vec3 robot1Base(float(Data().qpos[9]), float(Data().qpos[10]), float(Data().qpos[11]));
	Scenario().InvokeStaticMethod("Reset", uint64_t(m_Root.GetUUID()));
	const glm::quat axis = m_Instance->GetAxisVnToMj();
	for (const int e : { 0, 2 })
	{
		SCOPED_TRACE(e);
		// Engine (x, y, z) is MuJoCo (x, -z, y): the base at (e, 0.5, -e) lands at (e, e, 0.5).
		const double* base = Data().qpos + 9 * e;
		EXPECT_NEAR(base[0], e, 1e-6);
		EXPECT_NEAR(base[1], e, 1e-6);
		EXPECT_NEAR(base[2], 0.5, 1e-6);
		const double* velocity = Data().qvel + 8 * e;
		EXPECT_NEAR(velocity[0], 0.5, 1e-6);
		EXPECT_NEAR(velocity[1], 1.0, 1e-6);
		EXPECT_NEAR(velocity[2], 0.25 * e, 1e-6);
		// The turn about the engine's up axis, with the robots' quarter turn about MuJoCo's up axis.
		const glm::quat turn(std::cos(0.1f * float(e)), 0.0f, std::sin(0.1f * float(e)), 0.0f);
		const glm::quat expectedRotation = glm::quat(0.70710677f, 0, 0, 0.70710677f) * axis * turn;
		EXPECT_NEAR(std::abs(glm::dot(glm::quat(float(base[3]), float(base[4]), float(base[5]), float(base[6])), expectedRotation)), 1.0f, 1e-5f);
		EXPECT_NEAR(Qpos("hip", e), 0.1 * (e + 1), 1e-6);
		EXPECT_NEAR(Qpos("knee", e), -0.2 * (e + 1), 1e-6);
		EXPECT_NEAR(Qvel("hip", e), 1.0 + e, 1e-6);
		EXPECT_NEAR(Qvel("knee", e), -1.0, 1e-6);
		EXPECT_NEAR(Data().ctrl[Id(mjOBJ_ACTUATOR, "hip_servo", e)], 0.1 * (e + 1), 1e-6);
	}
	EXPECT_EQ(Qpos("hip", 1), robot1Hip) << "agent 1 was not listed";
	EXPECT_EQ(glm::vec3(float(Data().qpos[9]), float(Data().qpos[10]), float(Data().qpos[11])), robot1Base);

	Scenario().InvokeStaticMethod("ApplyControls", uint64_t(m_Root.GetUUID()));
	EXPECT_FLOAT_EQ(float(Data().ctrl[0]), 0.25f);
	EXPECT_FLOAT_EQ(float(Data().ctrl[1]), 0.5f) << "clamped to the knee's range";
	EXPECT_FLOAT_EQ(float(Data().ctrl[5]), -0.5f);

	Scenario().InvokeStaticMethod("Destroy");
	RobotManager_Setup(manager);
	EXPECT_NE(NewCoreLog().find("RobotManager_Setup"), std::string::npos) << "the destroyed manager is refused";
}

// Each misuse a script can make through the wrappers or the raw calls: refused with its error, the
// simulation untouched to the byte, the script given the default.
TEST_F(RobotScriptTest, MisusesThroughScriptsAreRefusedAndLeaveTheSimulationAlone)
{
	Scenario().InvokeStaticMethod<int64_t>("Create");
	ASSERT_EQ(Take(Scenario().InvokeStaticMethod<Tessel::String>("ReadDataset", ManagedText(m_DatasetPath))).substr(0, 4), "4 | ");
	ASSERT_NE(Take(Scenario().InvokeStaticMethod<Tessel::String>("Infer", ManagedText(m_PolicyPath))), "not loaded");
	NewCoreLog();
	NewAppLog();

	struct Row
	{
		int Number;
		const char* ScriptSaw;
		const char* Error;
		bool InAppLog;
	};
	const Row rows[] = {
		{ 0, "done", "RobotEnv_ApplyControls", false },
		{ 1, "null", "agent index 3 is outside the manager's 3 agents", false },
		{ 2, "0 0 0", "frame 4 is outside agent 0's dataset of 4 frames", false },
		{ 3, "done", "agent 2's 2 joint values from offset 5 run past the joint arrays of 6 positions and 6 velocities", false },
		{ 4, "7 7 7 7 7 7 7 7 7 7 7 7", "[Policy] 'tiny' buffer size mismatch (batch=4) | need obs=32 act=16 | got obs=24 act=12", true },
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Number);
		const std::vector<double> before = StateOf(*m_Instance);
		EXPECT_EQ(Take(Scenario().InvokeStaticMethod<Tessel::String>("Misuse", row.Number, uint64_t(m_Root.GetUUID()))), row.ScriptSaw);
		EXPECT_EQ(StateOf(*m_Instance), before);
		const std::string log = row.InAppLog ? NewAppLog() : NewCoreLog();
		EXPECT_NE(log.find(row.Error), std::string::npos) << log;
	}
	Scenario().InvokeStaticMethod("Destroy");
}

} // namespace Vorna

namespace Vorna {
namespace {

using namespace InternalCalls;
using namespace TestSupport::RobotCalls;

std::string Join(const float* values, size_t count)
{
	std::string text;
	for (size_t i = 0; i < count; ++i)
		text += (i ? " " : "") + fmt::format("{}", values[i]);
	return text;
}

// A manager of three agents set up for the robots natively, with the tiny network loaded and the
// dataset on agent 0.
class RobotCallsBoundsTest : public RobotCallsTest
{
protected:
	void SetUp() override
	{
		RobotCallsTest::SetUp();
		m_Manager = RobotManager_Create(s_Robots);
		ASSERT_NE(m_Manager, nullptr);
		RobotManager_Setup(m_Manager);
		for (int e = 0; e < s_Robots; ++e)
		{
			std::vector<int32_t> actuators { 2 * e, 2 * e + 1 };
			std::vector<uint32_t> qpos { uint32_t(9 * e + 7), uint32_t(9 * e + 8) }, qvel { uint32_t(8 * e + 6), uint32_t(8 * e + 7) };
			const float defaults[] = { 0.5f, -0.5f };
			RobotAgent_SetJointHandles(m_Manager, e, uint32_t(3 * e), 7, 8, ArrayOf(actuators), ArrayOf(qpos), ArrayOf(qvel), defaults, 2);
			RobotAgent_InitializeBuffers(m_Manager, e, 8, 4);
		}
		ASSERT_EQ(CommandManager_SetupDataset(m_Manager, 0, ManagedText(m_DatasetPath)), s_Frames);
		ASSERT_TRUE(Policy_Load(ManagedText("tiny"), ManagedText(m_PolicyPath), 8, 4));
		NewCoreLog();
		NewAppLog();
	}

	void TearDown() override
	{
		RobotManager_Destroy(m_Manager);
		RobotCallsTest::TearDown();
	}

	RobotManager& Manager() const { return *static_cast<RobotManager*>(m_Manager); }

	// What the calls may change of the manager: every agent's handles, buffers and dataset.
	std::string AgentsOf() const
	{
		std::string text;
		for (int e = 0; e < Manager().GetNumAgents(); ++e)
		{
			const RobotAgent& agent = *Manager().GetAgent(e);
			text += fmt::format("{} {} {} {} {} {} {} {} {} {};", agent.m_FreeJointId, agent.m_AuxIndexA, agent.m_AuxIndexB, agent.m_ActuatorIds.size(),
			                    agent.m_QposAddresses.size(), agent.m_DofAddresses.size(), agent.m_DefaultJointValues.size(), agent.m_ObservationBuffer.size(),
			                    agent.m_ActionBuffer.size(), agent.m_MotionData ? agent.m_MotionData->GetNumFrames() : -1);
		}
		return text;
	}

	// Resets from the reset arrays of the script's scenario (all three agents, two joints each),
	// after `change` edits them.
	void Reset(void* manager, const std::function<void(std::vector<glm::vec3>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, int32_t&)>& change)
	{
		std::vector<glm::vec3> positions(s_Robots, glm::vec3(0.0f, 1.0f, 0.0f)), velocities(s_Robots, glm::vec3(0.0f));
		std::vector<glm::quat> rotations(s_Robots, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
		std::vector<float> joints(2 * s_Robots, 0.1f);
		std::vector<int32_t> counts(s_Robots, 2), offsets { 0, 2, 4 }, list;
		int32_t agentCount = s_Robots;
		change(positions, counts, offsets, list, agentCount);
		RobotEnv_Reset(uint64_t(m_Root.GetUUID()), manager, ArrayOf(positions), ArrayOf(rotations), ArrayOf(velocities), ArrayOf(velocities), ArrayOf(joints),
		               ArrayOf(joints), ArrayOf(counts), ArrayOf(offsets), agentCount, ArrayOf(list));
	}

	void* m_Manager = nullptr;
};

std::string Vec3(const glm::vec3& v)
{
	return fmt::format("{} {} {}", v.x, v.y, v.z);
}

} // namespace

// Every call refuses what does not fit the manager, its agents, the dataset, the network or the
// model: the call's error (once), its default answer, and neither the manager nor the simulation
// changed. Cases come in the order of the calls: valid edge, off by one, negative, foreign handle.
TEST_F(RobotCallsBoundsTest, EachCallRefusesWhatDoesNotFitAndChangesNothing)
{
	int foreignObject = 0;
	void* const foreign = &foreignObject;
	const uint64_t robots = uint64_t(m_Root.GetUUID());
	std::vector<int32_t> oneId { 0 };
	std::vector<float> oneValue { 0.3f };
	std::vector<uint32_t> none;
	std::vector<int32_t> noneInt;
	float out[4] = { 9, 9, 9, 9 };
	const std::string untouched = "9 9 9 9";
	const auto vec3 = [&](auto call, int agent, int frame, int body) {
		glm::vec3 value(9.0f);
		call(m_Manager, agent, frame, body, &value);
		return Vec3(value);
	};
	const auto setNegativeLength = [](auto array) {
		array.m_Length = -1;
		return array;
	};

	struct Row
	{
		const char* Label;
		std::function<std::string()> Call;
		std::string Answer;
		std::string Error; // in the core or the application log; empty: nothing logged
	};
	const std::vector<Row> rows = {
		{ "create a negative count", [&] { return fmt::format("{}", RobotManager_Create(-1)); }, "0x0", "RobotManager_Create: the agent count -1 is negative" },
		{ "set up a foreign manager", [&] { RobotManager_Setup(foreign); return std::string(); }, "", "RobotManager_Setup: " + fmt::format("{}", foreign) + " is not a live robot manager" },
		{ "set up null", [&] { RobotManager_Setup(nullptr); return std::string(); }, "", "is not a live robot manager" },
		{ "destroy a destroyed manager",
		  [&] {
			  void* gone = RobotManager_Create(1);
			  RobotManager_Destroy(gone);
			  RobotManager_Destroy(gone);
			  return std::string();
		  },
		  "", "RobotManager_Destroy: " },
		{ "buffers of agent 3", [&] { RobotAgent_InitializeBuffers(m_Manager, 3, 1, 1); return std::string(); }, "", "RobotAgent_InitializeBuffers: agent index 3 is outside the manager's 3 agents" },
		{ "buffers of agent -1", [&] { RobotAgent_InitializeBuffers(m_Manager, -1, 1, 1); return std::string(); }, "", "agent index -1 is outside" },
		{ "a negative buffer size", [&] { RobotAgent_InitializeBuffers(m_Manager, 0, -1, 4); return std::string(); }, "", "the buffer sizes -1 and 4 must not be negative" },
		{ "policy of a foreign manager", [&] { return fmt::format("{}", RobotAgent_IsPolicyLoaded(foreign, 0)); }, "false", "RobotAgent_IsPolicyLoaded: " },
		{ "observations of agent 3",
		  [&] {
			  const Tessel::Array<float> array = RobotAgent_GetObservationBuffer(m_Manager, 3);
			  return fmt::format("{} {}", static_cast<void*>(array.m_Elements), array.m_Length);
		  },
		  "0x0 0", "RobotAgent_GetObservationBuffer: agent index 3" },
		{ "a negative handle count", [&] { RobotAgent_SetJointHandles(m_Manager, 1, 0, 0, 0, setNegativeLength(ArrayOf(noneInt)), ArrayOf(none), ArrayOf(none), nullptr, 0); return std::string(); }, "",
		  "the actuator array has -1 elements" },
		{ "a dataset for agent 3", [&] { return fmt::format("{}", CommandManager_SetupDataset(m_Manager, 3, ManagedText(m_DatasetPath))); }, "-1", "CommandManager_SetupDataset: agent index 3" },
		{ "a malformed dataset",
		  [&] {
			  std::ofstream(m_Folder / "broken.parquet") << "PAR1 not a table";
			  return fmt::format("{}", CommandManager_SetupDataset(m_Manager, 0, ManagedText((m_Folder / "broken.parquet").string())));
		  },
		  "-1", "[MotionData] Load failed" },
		{ "a missing dataset", [&] { return fmt::format("{}", CommandManager_SetupDataset(m_Manager, 0, ManagedText((m_Folder / "none.parquet").string()))); }, "-1", "[MotionData] Load failed" },
		{ "the last frame", [&] { return vec3(CommandManager_GetDatasetMotionPosW, 0, s_Frames - 1, 1); }, "3.5 6 4", "" },
		{ "the frame past the end", [&] { return vec3(CommandManager_GetDatasetMotionPosW, 0, s_Frames, 0); }, "0 0 0", "CommandManager_GetDatasetMotionPosW: frame 4 is outside agent 0's dataset of 4 frames" },
		{ "frame -1", [&] { return vec3(CommandManager_GetDatasetMotionLinVelW, 0, -1, 0); }, "0 0 0", "frame -1 is outside" },
		{ "the body past the end", [&] { return vec3(CommandManager_GetDatasetMotionAngVelW, 0, 0, s_Bodies); }, "0 0 0", "body 2 is outside agent 0's dataset of 2 bodies" },
		{ "an agent without a dataset", [&] { return vec3(CommandManager_GetDatasetMotionPosW, 1, 0, 0); }, "0 0 0", "agent 1 has no motion dataset" },
		{ "the rotation of agent -1",
		  [&] {
			  glm::quat rotation(0.0f, 9.0f, 9.0f, 9.0f);
			  CommandManager_GetDatasetMotionQuatW(m_Manager, -1, 0, 0, &rotation);
			  return Join(&rotation.x, 4);
		  },
		  "0 0 0 1", "CommandManager_GetDatasetMotionQuatW: agent index -1" },
		{ "more joints than the frame has",
		  [&] {
			  CommandManager_GetDatasetMotionJointPos(m_Manager, 0, 1, out, 4);
			  return Join(out, 4);
		  },
		  fmt::format("{} {} 9 9", float(JointPos(1, 0)), float(JointPos(1, 1))), "" },
		{ "a negative joint count", [&] { CommandManager_GetDatasetMotionJointVel(m_Manager, 0, 0, out, -1); return Join(out, 4); }, untouched, "CommandManager_GetDatasetMotionJointVel: the output buffer" },
		{ "joints past the last frame", [&] { CommandManager_GetDatasetMotionJointVel(m_Manager, 0, s_Frames, out, 4); return Join(out, 4); }, untouched, "frame 4 is outside" },
		{ "joints of a foreign manager", [&] { CommandManager_GetDatasetMotionJointPos(foreign, 0, 0, out, 4); return Join(out, 4); }, untouched, "CommandManager_GetDatasetMotionJointPos: " },
		{ "non-positive network widths", [&] { return fmt::format("{}", Policy_Load(ManagedText("flat"), ManagedText(m_PolicyPath), 0, 4)); }, "false", "Policy_Load: the row widths 0 and 4 must be positive" },
		{ "a batch one observation short",
		  [&] {
			  std::vector<float> observations(31, 1.0f), actions(16, 9.0f);
			  Policy_BatchInference(ManagedText("tiny"), observations.data(), 31, actions.data(), 16, 4);
			  return Join(actions.data(), 4);
		  },
		  untouched, "[Policy] 'tiny' buffer size mismatch (batch=4) | need obs=32 act=16 | got obs=31 act=16" },
		{ "a batch one action short",
		  [&] {
			  std::vector<float> observations(32, 1.0f), actions(15, 9.0f);
			  Policy_BatchInference(ManagedText("tiny"), observations.data(), 32, actions.data(), 15, 4);
			  return Join(actions.data(), 4);
		  },
		  untouched, "need obs=32 act=16 | got obs=32 act=15" },
		{ "a negative batch", [&] { Policy_BatchInference(ManagedText("tiny"), out, 4, out, 4, -1); return Join(out, 4); }, untouched, "need obs=-8 act=-4" },
		{ "null buffers", [&] { Policy_BatchInference(ManagedText("tiny"), out, 4, nullptr, 4, 1); return Join(out, 4); }, untouched, "[Policy] 'tiny' inference buffers are null (batch=1)" },
		{ "an unknown network", [&] { Policy_BatchInference(ManagedText("nobody"), out, 4, out, 4, 1); return Join(out, 4); }, untouched, "" },
		{ "a reset through a foreign manager", [&] { Reset(foreign, [](auto&...) {}); return std::string(); }, "", "RobotEnv_Reset: " + fmt::format("{}", foreign) + " is not a live robot manager" },
		{ "a reset listing agent 3", [&] { Reset(m_Manager, [](auto&, auto&, auto&, auto& list, auto&) { list = { 0, 3 }; }); return std::string(); }, "",
		  "reset refused: agent index 3 (list entry 1) is outside the 3 agents given and 3 registered" },
		{ "a reset listing agent -1", [&] { Reset(m_Manager, [](auto&, auto&, auto&, auto& list, auto&) { list = { 2, -1, 2 }; }); return std::string(); }, "",
		  "reset refused: agent index -1 (list entry 1)" },
		{ "a negative agent count", [&] { Reset(m_Manager, [](auto&, auto&, auto&, auto&, auto& count) { count = -1; }); return std::string(); }, "", "the agent count -1 is negative" },
		{ "a negative joint count", [&] { Reset(m_Manager, [](auto&, auto& counts, auto&, auto&, auto&) { counts[1] = -1; }); return std::string(); }, "",
		  "agent 1's -1 joint values from offset 2 run past" },
		{ "offsets one past the joint arrays", [&] { Reset(m_Manager, [](auto&, auto&, auto& offsets, auto&, auto&) { offsets[2] = 5; }); return std::string(); }, "",
		  "agent 2's 2 joint values from offset 5 run past the joint arrays of 6 positions and 6 velocities" },
		{ "base arrays one record short", [&] { Reset(m_Manager, [](auto& positions, auto&, auto&, auto&, auto&) { positions.pop_back(); }); return std::string(); }, "",
		  "agent 2 has no base record: the base arrays hold 2, 3, 3 and 3" },
		{ "an agent on a hinge as its base",
		  [&] {
			  Manager().GetAgent(1)->m_FreeJointId = 4;
			  Reset(m_Manager, [](auto&...) {});
			  Manager().GetAgent(1)->m_FreeJointId = 3;
			  return std::string();
		  },
		  "", "agent 1's free joint 4 is not a free joint of the model" },
		{ "a joint address past the state",
		  [&] {
			  Manager().GetAgent(2)->m_DofAddresses[1] = Model().nv;
			  Reset(m_Manager, [](auto&...) {});
			  Manager().GetAgent(2)->m_DofAddresses[1] = 23;
			  return std::string();
		  },
		  "", "agent 2's joint 1 has qpos address 26 and qvel address 24 (nq=27, nv=24)" },
		{ "a reset before set-up",
		  [&] {
			  void* fresh = RobotManager_Create(1);
			  Reset(fresh, [](auto&...) {});
			  RobotManager_Destroy(fresh);
			  return std::string();
		  },
		  "", "the robot manager has no environment yet" },
		{ "controls through a foreign manager", [&] { RobotEnv_ApplyControls(robots, foreign, ArrayOf(oneId), ArrayOf(oneValue)); return std::string(); }, "",
		  "RobotEnv_ApplyControls: " },
		{ "controls with a negative count", [&] { RobotEnv_ApplyControls(robots, m_Manager, setNegativeLength(ArrayOf(oneId)), ArrayOf(oneValue)); return std::string(); }, "",
		  "an array has a negative count" },
		{ "controls for an entity without MuJoCo",
		  [&] {
			  RobotEnv_ApplyControls(uint64_t(GetScene().CreateEntity("Plain").GetUUID()), m_Manager, ArrayOf(oneId), ArrayOf(oneValue));
			  return std::string();
		  },
		  "", "the entity has no MujocoSceneComponent" },
	};

	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Label);
		InternalCallsHelpers::ResetReportedCallErrors();
		std::fill(std::begin(out), std::end(out), 9.0f);
		const std::vector<double> state = StateOf(*m_Instance);
		const std::string agents = AgentsOf();
		EXPECT_EQ(row.Call(), row.Answer);
		EXPECT_EQ(StateOf(*m_Instance), state);
		EXPECT_EQ(AgentsOf(), agents);
		const std::string log = NewCoreLog() + NewAppLog();
		if (row.Error.empty())
			EXPECT_EQ(log.find("error"), std::string::npos) << log;
		else
			EXPECT_NE(log.find(row.Error), std::string::npos) << log;
	}
}

// The valid uses the table leaves out: buffers keep what fits, the copy is the caller's, handles
// and defaults are stored as given, a second load keeps the network working, a listed agent is reset as
// often as it is listed, and a manager of no agents has none to address.
TEST_F(RobotCallsBoundsTest, ValidCallsStoreAndAnswerWhatTheyAreGiven)
{
	RobotAgent_InitializeBuffers(m_Manager, 1, 5, 2);
	Manager().GetAgent(1)->m_ObservationBuffer[4] = 2.5f;
	Tessel::Array<float> copy = RobotAgent_GetObservationBuffer(m_Manager, 1);
	ASSERT_EQ(copy.m_Length, 5);
	EXPECT_EQ(Join(copy.m_Elements, 5), "0 0 0 0 2.5");
	Tessel::Memory::FreeHGlobal(copy.m_Elements);
	RobotAgent_InitializeBuffers(m_Manager, 1, 0, 0);
	EXPECT_EQ(RobotAgent_GetObservationBuffer(m_Manager, 1).m_Elements, nullptr);

	const RobotAgent& agent = *Manager().GetAgent(2);
	EXPECT_EQ(agent.m_AuxIndexA, 7);
	EXPECT_EQ(agent.m_DefaultJointValues, (std::vector<float>{ 0.5f, -0.5f }));
	EXPECT_FALSE(RobotAgent_IsPolicyLoaded(m_Manager, 2));

	// Loading a name again answers true and keeps the network working.
	EXPECT_TRUE(Policy_Load(ManagedText("tiny"), ManagedText(m_PolicyPath), 8, 4));
	std::vector<float> observations(8, 1.0f), actions(4, 0.0f);
	Policy_BatchInference(ManagedText("tiny"), observations.data(), 8, actions.data(), 4, 1);
	ExpectFloats(actions, TinyNetwork(observations, 1));

	void* empty = RobotManager_Create(0);
	EXPECT_EQ(CommandManager_SetupDataset(empty, 0, ManagedText(m_DatasetPath)), -1);
	RobotManager_Destroy(empty);

	// Agent 2 listed twice is reset twice from the same record; the others stay where they were.
	const std::vector<double> before = StateOf(*m_Instance);
	const double robot0Hip = Qpos("hip", 0);
	Reset(m_Manager, [](auto&, auto&, auto&, auto& list, auto&) { list = { 2, 2 }; });
	EXPECT_NE(StateOf(*m_Instance), before);
	EXPECT_NEAR(Qpos("hip", 2), 0.1, 1e-6);
	EXPECT_NEAR(Data().qpos[18 + 1], -0.0, 1e-6) << "the base at engine (0, 1, 0) is MuJoCo (0, 0, 1)";
	EXPECT_NEAR(Data().qpos[18 + 2], 1.0, 1e-6);
	EXPECT_EQ(Qpos("hip", 0), robot0Hip);
}

} // namespace Vorna
