#include "Vorna/Policy/RobotEnv.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/RobotAgent.h"
#include "Vorna/Policy/RobotManager.h"

#include "Physics/Mujoco/MujocoBuildFixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

namespace Vorna {
namespace {

constexpr int s_Robots = 4;

// Four copies of a two-hinge robot on free bases; each hip has a position servo, each knee a
// servo limited to [-0.5, 0.5].
std::string FourRobots()
{
	std::string bodies;
	std::string actuators;
	for (int e = 0; e < s_Robots; ++e)
	{
		bodies += fmt::format(R"(<body name="base{0}" pos="{0} 0 1"><freejoint name="root{0}"/><geom type="box" size="0.1 0.1 0.1"/>
  <body name="thigh{0}"><joint name="hip{0}" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0.2 0 0" size="0.02"/>
    <body name="shin{0}" pos="0.2 0 0"><joint name="knee{0}" axis="0 1 0"/><geom type="capsule" fromto="0 0 0 0.2 0 0" size="0.02"/></body>
  </body></body>
)", e);
		actuators += fmt::format(R"(<position name="hip_servo{0}" joint="hip{0}" kp="10"/><position name="knee_servo{0}" joint="knee{0}" kp="10" ctrlrange="-0.5 0.5"/>
)", e);
	}
	return fmt::format("<mujoco><worldbody>{}</worldbody><actuator>{}</actuator></mujoco>", bodies, actuators);
}

class RobotEnvTest : public TestSupport::MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		Entity root = AddRoot(GetScene(), AddMujocoAsset("robots", FourRobots()));
		m_Instance = Build(root);
		ASSERT_TRUE(m_Instance->IsCompiled());
		m_Manager.Setup();
		for (int e = 0; e < s_Robots; ++e)
		{
			const mjModel* m = m_Instance->GetModel();
			const int hip = Id(mjOBJ_JOINT, "hip", e);
			const int knee = Id(mjOBJ_JOINT, "knee", e);
			m_Manager.GetAgent(e)->SetJointHandles(Id(mjOBJ_JOINT, "root", e), 0, 0, { Id(mjOBJ_ACTUATOR, "hip_servo", e), Id(mjOBJ_ACTUATOR, "knee_servo", e) },
			                                       { m->jnt_qposadr[hip], m->jnt_qposadr[knee] }, { m->jnt_dofadr[hip], m->jnt_dofadr[knee] }, {});
		}
		m_AppLogStart = ReadEditorAppLog().size();
	}

	int Id(mjtObj type, const char* name, int e) const { return mj_name2id(m_Instance->GetModel(), type, fmt::format("{}{}", name, e).c_str()); }
	double Qpos(const char* joint, int e) const { return m_Instance->GetData()->qpos[m_Instance->GetModel()->jnt_qposadr[Id(mjOBJ_JOINT, joint, e)]]; }
	double Ctrl(const char* actuator, int e) const { return m_Instance->GetData()->ctrl[Id(mjOBJ_ACTUATOR, actuator, e)]; }
	std::string AppLog() const { return ReadEditorAppLog().substr(m_AppLogStart); }

	// Per agent e: position (e, 2e, 1), a turn of e * 0.3 rad about the engine's up axis, velocities
	// and joint values that differ per agent.
	struct Arrays
	{
		std::vector<float> Positions, Rotations, Linear, Angular, JointPos, JointVel;
		std::vector<int32_t> Counts, Offsets;

		Arrays()
		{
			for (int e = 0; e < s_Robots; ++e)
			{
				const glm::quat turn = glm::angleAxis(0.3f * float(e), glm::vec3(0, 1, 0));
				Positions.insert(Positions.end(), { float(e), 2.0f * float(e), 1.0f });
				Rotations.insert(Rotations.end(), { turn.x, turn.y, turn.z, turn.w });
				Linear.insert(Linear.end(), { 0.5f, -0.25f * float(e), 1.0f });
				Angular.insert(Angular.end(), { 0.1f * float(e), 0.2f, -0.3f });
				JointPos.insert(JointPos.end(), { 0.1f * float(e + 1), -0.2f * float(e + 1) });
				JointVel.insert(JointVel.end(), { 1.0f + float(e), -1.0f });
				Counts.push_back(2);
				Offsets.push_back(2 * e);
			}
		}
		RobotResetArrays View() const { return { Positions, Rotations, Linear, Angular, JointPos, JointVel, Counts, Offsets }; }
	};

	// The root state of agent e back in the engine frame.
	struct Root
	{
		glm::vec3 Position, Linear, Angular;
		glm::quat Rotation; // MuJoCo world orientation (w, x, y, z as stored)
	};
	Root ReadRoot(int e) const
	{
		const mjModel* m = m_Instance->GetModel();
		const mjData* d = m_Instance->GetData();
		const int joint = Id(mjOBJ_JOINT, "root", e);
		const double* q = d->qpos + m->jnt_qposadr[joint];
		const double* v = d->qvel + m->jnt_dofadr[joint];
		const glm::quat toEngine = glm::conjugate(m_Instance->GetAxisVnToMj());
		Root root;
		root.Rotation = glm::quat(float(q[3]), float(q[4]), float(q[5]), float(q[6]));
		root.Position = toEngine * glm::vec3(float(q[0]), float(q[1]), float(q[2]));
		root.Linear = toEngine * glm::vec3(float(v[0]), float(v[1]), float(v[2]));
		// MuJoCo keeps a free joint's angular velocity in the body's own frame.
		root.Angular = toEngine * (root.Rotation * glm::vec3(float(v[3]), float(v[4]), float(v[5])));
		return root;
	}

	Ref<MujocoSceneInstance> m_Instance;
	RobotManager m_Manager{ s_Robots };
	size_t m_AppLogStart = 0;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
	for (int i = 0; i < 3; ++i)
		EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}

} // namespace

TEST_F(RobotEnvTest, ResetOfAllAgentsWritesTheirRootsAndJointsFromTheArrays)
{
	// The scene asset turns Y-up into MuJoCo's Z-up: a quarter turn about X.
	const glm::quat axis = m_Instance->GetAxisVnToMj();
	EXPECT_NEAR(axis.x, 0.70710677f, 1e-6f);
	EXPECT_NEAR(axis.w, 0.70710677f, 1e-6f);

	const Arrays arrays;
	m_Manager.GetEnv()->Reset(m_Instance, m_Scene, arrays.View(), s_Robots, nullptr);

	// A quarter turn about MuJoCo's up axis after the frame change, for every agent.
	const glm::quat quarterZ(0.70710677f, 0, 0, 0.70710677f);
	for (int e = 0; e < s_Robots; ++e)
	{
		SCOPED_TRACE(e);
		const Root root = ReadRoot(e);
		ExpectNear(root.Position, { float(e), 2.0f * float(e), 1.0f });
		ExpectNear(root.Linear, { 0.5f, -0.25f * float(e), 1.0f });
		ExpectNear(root.Angular, { 0.1f * float(e), 0.2f, -0.3f });
		const glm::quat expected = quarterZ * axis * glm::angleAxis(0.3f * float(e), glm::vec3(0, 1, 0));
		EXPECT_NEAR(std::abs(glm::dot(root.Rotation, expected)), 1.0f, 1e-5f);
		EXPECT_FLOAT_EQ(float(Qpos("hip", e)), 0.1f * float(e + 1));
		EXPECT_FLOAT_EQ(float(Qpos("knee", e)), -0.2f * float(e + 1));
		EXPECT_FLOAT_EQ(float(m_Instance->GetData()->qvel[m_Instance->GetModel()->jnt_dofadr[Id(mjOBJ_JOINT, "hip", e)]]), 1.0f + float(e));
		// A joint with an actuator also gets its position as the control.
		EXPECT_FLOAT_EQ(float(Ctrl("hip_servo", e)), 0.1f * float(e + 1));
	}
	// The identity with the default frame change: the stored (w, x, y, z) is (0.5, 0.5, 0.5, 0.5).
	const Root first = ReadRoot(0);
	EXPECT_NEAR(first.Rotation.w, 0.5f, 1e-6f);
	EXPECT_NEAR(first.Rotation.x, 0.5f, 1e-6f);
	EXPECT_NEAR(first.Rotation.y, 0.5f, 1e-6f);
	EXPECT_NEAR(first.Rotation.z, 0.5f, 1e-6f);
	EXPECT_EQ(AppLog(), "");
}

TEST_F(RobotEnvTest, OutOfRangeAddressesAndIndicesAreSkippedWithOneLinePerCall)
{
	const mjModel* m = m_Instance->GetModel();
	// Agent 1: a qpos address past the model, then a joint without a dof address, then a good one.
	const int hip = Id(mjOBJ_JOINT, "hip", 1);
	const int knee = Id(mjOBJ_JOINT, "knee", 1);
	m_Manager.GetAgent(1)->SetJointHandles(Id(mjOBJ_JOINT, "root", 1), 0, 0, { m->nu + 3, Id(mjOBJ_ACTUATOR, "knee_servo", 1), Id(mjOBJ_ACTUATOR, "hip_servo", 1) },
	                                       { m->nq, m->jnt_qposadr[knee], m->jnt_qposadr[hip] }, { m->jnt_dofadr[knee], -1, m->jnt_dofadr[hip] }, {});
	const double kneeBefore = Qpos("knee", 1);
	Arrays arrays;
	arrays.Counts[1] = 3;
	arrays.Offsets[1] = 8;
	arrays.JointPos.insert(arrays.JointPos.end(), { 9.0f, 9.0f, 0.75f });
	arrays.JointVel.insert(arrays.JointVel.end(), { 9.0f, 9.0f, 2.0f });
	std::vector<int32_t> ids = { -1, 1, 4, 7, 2 };
	m_Manager.GetEnv()->Reset(m_Instance, m_Scene, arrays.View(), s_Robots, &ids);

	EXPECT_EQ(Qpos("knee", 1), kneeBefore); // no dof address: not written
	EXPECT_FLOAT_EQ(float(Qpos("hip", 1)), 0.75f);
	EXPECT_FLOAT_EQ(float(Ctrl("hip_servo", 1)), 0.75f);
	ExpectNear(ReadRoot(2).Position, { 2.0f, 4.0f, 1.0f });       // listed, reset
	ExpectNear(ReadRoot(0).Position, { 0.0f, 1.0f, 0.0f });       // not listed: still where the model put it
	std::string log = AppLog();
	EXPECT_EQ(CountOccurrences(log, "\n"), 1u) << log;
	EXPECT_NE(log.find("RobotEnv::Reset: Invalid agent index -1 (and 4 more skipped)"), std::string::npos) << log;

	// A slice the arrays do not hold: that agent is skipped, the others are reset.
	arrays.Offsets[3] = 100;
	m_Manager.GetEnv()->Reset(m_Instance, m_Scene, arrays.View(), s_Robots, nullptr);
	log = AppLog();
	EXPECT_EQ(CountOccurrences(log, "\n"), 2u) << log;
	EXPECT_NE(log.find(fmt::format("RobotEnv::Reset: Invalid qpos address {0} for joint 0 (nq={0}) (and 2 more skipped)", m->nq)), std::string::npos) << log;
	ExpectNear(ReadRoot(0).Position, { 0.0f, 0.0f, 1.0f });

	// Slots 0 .. 4 of a fresh environment are empty.
	RobotEnv env;
	env.RegisterAgent(5, Ref<RobotAgent>::Create());
	EXPECT_EQ(env.GetAgents().size(), 6u);
	EXPECT_FALSE(env.ResetAgent(m_Instance, RobotAgentState{}, 3));
	EXPECT_NE(AppLog().find("RobotEnv::ResetAgent: Invalid agent index 3"), std::string::npos);
}

TEST_F(RobotEnvTest, ApplyControlsWritesTheShorterListClampingLimitedActuators)
{
	const int32_t hip = Id(mjOBJ_ACTUATOR, "hip_servo", 2);
	const int32_t knee = Id(mjOBJ_ACTUATOR, "knee_servo", 2);
	const int32_t ids[] = { hip, knee, Id(mjOBJ_ACTUATOR, "hip_servo", 3) };
	const float values[] = { 3.0f, 2.0f };
	RobotEnv::ApplyControls(m_Instance, ids, values);
	EXPECT_EQ(Ctrl("hip_servo", 2), 3.0);  // unlimited
	EXPECT_EQ(Ctrl("knee_servo", 2), 0.5); // clamped into [-0.5, 0.5]
	EXPECT_EQ(Ctrl("hip_servo", 3), 0.0);  // no value for it
	EXPECT_EQ(AppLog(), "");

	const int32_t bad[] = { -1, 1000, hip };
	const float more[] = { 1.0f, 1.0f, -7.0f };
	RobotEnv::ApplyControls(m_Instance, bad, more);
	EXPECT_EQ(Ctrl("hip_servo", 2), -7.0);
	EXPECT_NE(AppLog().find("RobotEnv::ApplyControls: Invalid actuator id -1 (nu=8) (and 1 more skipped)"), std::string::npos) << AppLog();

	RobotEnv::ApplyControls(m_Instance, {}, more);
	EXPECT_NE(AppLog().find("RobotEnv::ApplyControls: Invalid parameters provided."), std::string::npos);
}

TEST_F(RobotEnvTest, AgentsKeepBuffersAndRefuseUnknownPolicies)
{
	RobotAgent& agent = *m_Manager.GetAgent(0);
	agent.InitializeBuffers(3, 2);
	agent.m_ObservationBuffer = { 1, 2, 3 };
	agent.InitializeBuffers(5, -1);
	EXPECT_EQ(agent.m_ObservationBuffer, (std::vector<float>{ 1, 2, 3, 0, 0 }));
	EXPECT_TRUE(agent.m_ActionBuffer.empty());

	agent.SetPolicy("never loaded");
	EXPECT_EQ(agent.m_Policy, nullptr);
	EXPECT_NE(AppLog().find("Policy 'never loaded' not loaded. Please load the policy before assigning it to an agent."), std::string::npos);

	EXPECT_EQ(m_Manager.GetAgent(s_Robots), nullptr);
	EXPECT_EQ(agent.SetupDataset("/nonexistent/motion.parquet"), 0);
	ASSERT_NE(agent.m_MotionData, nullptr);
}

} // namespace Vorna
