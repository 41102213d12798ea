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
#include "Scene/MujocoSceneFixture.h"

#include "Tessel/Memory.h"
#include "Tessel/Type.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/writer.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using namespace InternalCalls;

constexpr int s_Robots = 3;
constexpr int s_Frames = 4;
constexpr int s_Bodies = 2;
constexpr int s_Joints = 2;

// The dataset's values, each a formula of frame f and body b or joint j. Rotations as the file
// stores them: w, x, y, z.
std::vector<double> BodyPos(int f, int b) { return { f + 0.5 * b, 2.0 * f, 3.0 + b }; }
std::vector<double> BodyQuat(int f, int b) { return { 1.0 + 0.1 * f, 0.2, 0.3 * b, 0.4 }; }
std::vector<double> BodyLinVel(int f, int b) { return { double(f), -double(b), 0.5 }; }
std::vector<double> BodyAngVel(int f, int b) { return { 0.25 * f, double(b), -1.0 }; }
double JointPos(int f, int j) { return 0.1 * f + j; }
double JointVel(int f, int j) { return -f + 0.5 * j; }

std::shared_ptr<arrow::Array> Finish(arrow::ArrayBuilder& builder)
{
	std::shared_ptr<arrow::Array> array;
	EXPECT_TRUE(builder.Finish(&array).ok());
	return array;
}

std::shared_ptr<arrow::Array> BodyColumn(std::vector<double> (*value)(int, int))
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	auto inner = std::make_shared<arrow::ListBuilder>(arrow::default_memory_pool(), values);
	arrow::ListBuilder outer(arrow::default_memory_pool(), inner);
	for (int f = 0; f < s_Frames; ++f)
	{
		EXPECT_TRUE(outer.Append().ok());
		for (int b = 0; b < s_Bodies; ++b)
		{
			EXPECT_TRUE(inner->Append().ok());
			EXPECT_TRUE(values->AppendValues(value(f, b)).ok());
		}
	}
	return Finish(outer);
}

std::shared_ptr<arrow::Array> JointColumn(double (*value)(int, int))
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	arrow::ListBuilder lists(arrow::default_memory_pool(), values);
	for (int f = 0; f < s_Frames; ++f)
	{
		EXPECT_TRUE(lists.Append().ok());
		for (int j = 0; j < s_Joints; ++j)
			EXPECT_TRUE(values->Append(value(f, j)).ok());
	}
	return Finish(lists);
}

template<typename Builder, typename T>
std::shared_ptr<arrow::Array> Repeated(T value)
{
	Builder builder;
	for (int f = 0; f < s_Frames; ++f)
		EXPECT_TRUE(builder.Append(value).ok());
	return Finish(builder);
}

// Writes the motion dataset of s_Frames frames as the recording tools do.
void WriteDataset(const std::filesystem::path& path)
{
	const std::vector<std::pair<std::string, std::shared_ptr<arrow::Array>>> columns = {
		{ "fps", Repeated<arrow::FloatBuilder>(50.0f) },
		{ "num_joints", Repeated<arrow::Int32Builder>(s_Joints) },
		{ "num_bodies", Repeated<arrow::Int32Builder>(s_Bodies) },
		{ "body_pos_w", BodyColumn(BodyPos) },
		{ "body_quat_w", BodyColumn(BodyQuat) },
		{ "body_lin_vel_w", BodyColumn(BodyLinVel) },
		{ "body_ang_vel_w", BodyColumn(BodyAngVel) },
		{ "joint_pos", JointColumn(JointPos) },
		{ "joint_vel", JointColumn(JointVel) },
	};
	arrow::FieldVector fields;
	arrow::ArrayVector arrays;
	for (const auto& [name, array] : columns)
	{
		fields.push_back(arrow::field(name, array->type()));
		arrays.push_back(array);
	}
	auto file = arrow::io::FileOutputStream::Open(path.string());
	ASSERT_TRUE(file.ok());
	ASSERT_TRUE(parquet::arrow::WriteTable(*arrow::Table::Make(arrow::schema(fields), arrays, s_Frames), arrow::default_memory_pool(), *file, 64).ok());
	ASSERT_TRUE((*file)->Close().ok());
}

// What the tiny network computes by hand: actions[b][j] = sum over i of obs[b][i] * (i - 2j) / 8.
std::vector<float> TinyNetwork(const std::vector<float>& observations, int batch)
{
	std::vector<float> actions(size_t(batch) * 4, 0.0f);
	for (int b = 0; b < batch; ++b)
		for (int j = 0; j < 4; ++j)
			for (int i = 0; i < 8; ++i)
				actions[size_t(b * 4 + j)] += observations[size_t(b * 8 + i)] * float(i - 2 * j) / 8.0f;
	return actions;
}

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

// Text a call takes; freed when the line ends.
struct Text
{
	explicit Text(std::string_view text) : Value(Tessel::String::New(text)) {}
	~Text() { Tessel::String::Free(Value); }
	Tessel::String Value;
};

template<typename T>
Tessel::Array<T> ArrayOf(std::vector<T>& values)
{
	Tessel::Array<T> array;
	array.m_Elements = values.empty() ? nullptr : values.data();
	array.m_Length = int32_t(values.size());
	return array;
}

// The whole integration state of the simulation: positions, velocities, activations, controls,
// warm start, time and applied forces.
std::vector<double> StateOf(const MujocoSceneInstance& instance)
{
	constexpr unsigned int spec = mjSTATE_INTEGRATION;
	std::vector<double> state(size_t(mj_stateSize(instance.GetModel(), spec)));
	mj_getState(instance.GetModel(), instance.GetData(), state.data(), spec);
	return state;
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
	const std::string actions = Take(Scenario().InvokeStaticMethod<Tessel::String>("Infer", Text(m_PolicyPath).Value));
	ExpectFloats(Floats(actions), TinyNetwork(observations, s_Robots));
	if (HasFailure())
		FAIL() << actions << "\n" << NewCoreLog() << NewAppLog();

	// Frame 2 of body 0, the rotation handed out x, y, z, w.
	const std::string dataset = Take(Scenario().InvokeStaticMethod<Tessel::String>("ReadDataset", Text(m_DatasetPath).Value));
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
	ASSERT_EQ(Take(Scenario().InvokeStaticMethod<Tessel::String>("ReadDataset", Text(m_DatasetPath).Value)).substr(0, 4), "4 | ");
	ASSERT_NE(Take(Scenario().InvokeStaticMethod<Tessel::String>("Infer", Text(m_PolicyPath).Value)), "not loaded");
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
