#include "Vorna/Policy/PolicyRuntime.h"

#include "Vorna/Data/Recorders/PolicyReadout.h"
#include "Vorna/OnnxBridge/Session.h"

#include "Policy/PolicyRobotFixture.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Vorna {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// A runtime loaded straight onto the policy robot's model, without an applier.
class PolicyRuntimeTest : public TestSupport::PolicyRobotFixture
{
protected:
	// Loads `path` onto the robot's model as the applier would; the load's success is returned.
	bool Load(Policy::PolicyRuntime& runtime, const std::string& path, int decimation = 1)
	{
		MujocoSceneInstance& instance = InstanceOf(m_Robot);
		runtime.SetSessionCache(&m_Sessions);
		runtime.SetModel(instance.GetModel(), instance.GetData());
		runtime.RequestPolicy(path);
		if (!runtime.EnsurePolicyLoaded())
			return false;
		runtime.SetDecimation(decimation);
		runtime.OnPolicyLoaded();
		return runtime.IsLoaded();
	}

	void SetUp() override
	{
		PolicyRobotFixture::SetUp();
		m_Robot = AddRobot();
	}

	Entity m_Robot;
	Policy::PolicyRuntime::SessionCache m_Sessions;
};

} // namespace

TEST_F(PolicyRuntimeTest, LoadLogsTheWidthsAndNamesEveryJointMissingFromTheModel)
{
	// The quadruped's twelve hinges under a 48-wide walking layout: 9 base terms, 3 x 12 joint
	// terms and 3 commands; "tail" is in the descriptor but not in the model.
	std::filesystem::create_directories(m_Folder / "Assets" / "Walk");
	std::filesystem::copy_file(TestSupport::PolicyModel("batched.onnx"), m_Folder / "Assets" / "Walk" / "batched.onnx");
	std::string joints;
	for (const char* leg : { "fl", "fr", "hl", "hr" })
		for (const char* part : { "abduct", "hip", "knee" })
			joints += fmt::format(R"("{}_{}", )", leg, part);
	std::ofstream(m_Folder / "Assets" / "Walk" / "walk.json") << fmt::format(
		R"({{"models": {{"primary": {{"path": "batched.onnx"}}}}, "joints": {{"actuated": [{}]}},
		    "observation": {{"primary": ["base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel", "joint_vel",
		    "last_action", {{"type": "command", "names": ["SetVx", "SetVy", "SetYawRate"]}}]}}}})",
		joints.substr(0, joints.size() - 2));
	Entity quadruped = AddRoot(GetScene(), AddFixtureAsset("quadruped"));
	Ref<MujocoSceneInstance> instance = Build(quadruped);

	Policy::PolicyRuntime runtime;
	runtime.SetSessionCache(&m_Sessions);
	runtime.SetModel(instance->GetModel(), instance->GetData());
	runtime.RequestPolicy("Walk/walk.json");
	ASSERT_TRUE(runtime.EnsurePolicyLoaded());
	runtime.OnPolicyLoaded();
	EXPECT_NE(NewCoreLog().find("PolicyRuntime: policy 'Walk/walk.json' ONNX model expects 48 input dims, descriptor observation spec produces 48 dims "
	                            "(joints=12)"),
	          std::string::npos);

	// Thirteen joints, one of them missing from the model, under a layout without commands (again
	// 48 wide): the joint stays unmapped, the others drive.
	std::ofstream(m_Folder / "Assets" / "Walk" / "tail.json") << fmt::format(
		R"({{"models": {{"primary": {{"path": "batched.onnx"}}}}, "joints": {{"actuated": [{}"tail"]}},
		    "observation": {{"primary": ["base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel", "joint_vel",
		    "last_action"]}}}})",
		joints);
	Policy::PolicyRuntime tail;
	tail.SetSessionCache(&m_Sessions);
	tail.SetModel(instance->GetModel(), instance->GetData());
	tail.RequestPolicy("Walk/tail.json");
	ASSERT_TRUE(tail.EnsurePolicyLoaded());
	tail.OnPolicyLoaded();
	EXPECT_NE(NewCoreLog().find("PolicyRuntime: could not find joint 'tail' in MuJoCo model."), std::string::npos);
	EXPECT_EQ(tail.GetJointIds().back(), -1);
	EXPECT_EQ(tail.GetDrivenJointIds().size(), 12u);
	EXPECT_EQ(m_Sessions.size(), 1u) << "both descriptors name one network: one session";
}

TEST_F(PolicyRuntimeTest, ConstantNetworkGivesClampedActionAndScaledTarget)
{
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("leg")));
	runtime.ApplyControl(InstanceOf(m_Robot).GetData());

	ASSERT_TRUE(runtime.InferredThisStep());
	// 7.5 clamped to 5; 5 x 0.25 + 0.1.
	EXPECT_EQ(runtime.GetLastAction(), std::vector<float>(3, 5.0f));
	for (const float target : runtime.GetPDTargets())
		EXPECT_NEAR(target, 1.35f, 1e-6f);
}

TEST_F(PolicyRuntimeTest, PDLawClampsToTheEffortLimitAndZeroesNonFiniteTorques)
{
	struct Case
	{
		float Kp, Kd, Q, V, Target, Effort;
		double Tau;
	};
	const Case cases[] = {
		{ 20.0f, 0.5f, 0.8f, 2.0f, 1.0f, 0.0f, 3.0 },
		{ 1000.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 300.0 },   // no limit: +-300
		{ 1000.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, -300.0 },
		{ 1000.0f, 0.0f, 0.0f, 0.0f, 1.0f, 10.0f, 10.0 },   // limit 10: +-10
		{ 1000.0f, 0.0f, 0.0f, 0.0f, -1.0f, 10.0f, -10.0 },
		{ 20.0f, 0.5f, std::nanf(""), 0.0f, 1.0f, 0.0f, 0.0 }, // non-finite input
		{ 3e38f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0 },      // the torque itself overflows
		{ 20.0f, 0.5f, 0.0f, Infinity, 1.0f, 0.0f, 0.0 },
	};
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	mjData* data = instance.GetData();
	const int qpos = Qpos(instance, "knee"), dof = Dof(instance, "knee");
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("leg")));
	// Action 0 on every tick: each target is the joint's default position.
	ASSERT_TRUE(runtime.SetExternalAction({ 0.0f, 0.0f, 0.0f }, true));

	for (const Case& c : cases)
	{
		SCOPED_TRACE(fmt::format("kp {} kd {} q {} v {} target {} effort {}", c.Kp, c.Kd, c.Q, c.V, c.Target, c.Effort));
		runtime.SetGainOverrides({ { "knee", { c.Kp, c.Kd, c.Effort, 0.25f, c.Target } } });
		data->qpos[qpos] = c.Q;
		data->qvel[dof] = c.V;
		data->qfrc_applied[dof] = 123.0;
		runtime.ApplyControl(data);
		EXPECT_NEAR(data->qfrc_applied[dof], c.Tau, 1e-5);
	}
	EXPECT_EQ(CountOccurrences(NewCoreLog(), "PolicyRuntime: torque fault("), 1u) << "one fault line per load";
}

TEST_F(PolicyRuntimeTest, SettlingHoldsDefaultsAndExternalActionsWaitForIt)
{
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	mjData* data = instance.GetData();
	Policy::PolicyRuntime primary;
	ASSERT_TRUE(Load(primary, WriteLegPolicy("settling", { .SettleTicks = 20 })));
	// One-shot, set while settling: kept pending until the first tick after it.
	ASSERT_TRUE(primary.SetExternalAction({ 1.0f, 2.0f, 3.0f }, false));
	EXPECT_FALSE(primary.SetExternalAction({ 1.0f, 2.0f }, true)) << "N - 1 values are refused";
	for (int tick = 1; tick <= 20; ++tick)
	{
		primary.ApplyControl(data);
		ASSERT_EQ(primary.GetLastAction(), std::vector<float>(3, 0.0f)) << "tick " << tick;
		ASSERT_EQ(primary.GetPDTargets(), std::vector<float>(3, 0.1f)) << "tick " << tick;
	}
	primary.ApplyControl(data);
	EXPECT_EQ(primary.GetLastAction(), (std::vector<float>{ 1.0f, 2.0f, 3.0f })) << "tick 21 takes the pending action";
	primary.ApplyControl(data);
	EXPECT_EQ(primary.GetLastAction(), std::vector<float>(3, 5.0f)) << "then the network again";

	ASSERT_TRUE(primary.SetExternalAction({ -1.0f, 0.5f, 9.0f }, true));
	for (int tick = 0; tick < 3; ++tick)
	{
		primary.ApplyControl(data);
		EXPECT_EQ(primary.GetLastAction(), (std::vector<float>{ -1.0f, 0.5f, 5.0f })) << "a kept action drives every tick, clamped";
	}

	// An overlay does not settle: the network runs on its first tick.
	Policy::PolicyRuntime overlay;
	overlay.SetOverlay(true);
	ASSERT_TRUE(Load(overlay, WriteLegPolicy("overlay", { .SettleTicks = 20 })));
	overlay.ApplyControl(data);
	EXPECT_EQ(overlay.GetLastAction(), std::vector<float>(3, 5.0f));
}

TEST_F(PolicyRuntimeTest, AnOutputOneShortUnloadsAndLeavesNoTorque)
{
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	mjData* data = instance.GetData();
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("short", { .Network = "short_output.onnx" }), 2));
	data->qpos[Qpos(instance, "hip")] = 0.5;
	runtime.ApplyControl(data); // not a tick: PD torques toward the default targets
	EXPECT_NEAR(data->qfrc_applied[Dof(instance, "hip")], 20.0 * (0.1 - 0.5), 1e-5);

	runtime.ApplyControl(data);
	EXPECT_FALSE(runtime.IsLoaded());
	EXPECT_NE(NewCoreLog().find("PolicyRuntime: output size mismatch. expected >= 3, got 2."), std::string::npos);
	for (const char* joint : { "hip", "knee", "ankle" })
		EXPECT_EQ(data->qfrc_applied[Dof(instance, joint)], 0.0) << joint;
	runtime.ApplyControl(data);
	EXPECT_EQ(data->qfrc_applied[Dof(instance, "hip")], 0.0);
}

TEST_F(PolicyRuntimeTest, ATickThatCannotInferKeepsPushingTowardTheCurrentTargets)
{
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	mjData* data = instance.GetData();
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("leg")));
	runtime.ApplyControl(data); // targets 1.35
	data->qvel[Dof(instance, "ankle")] = std::numeric_limits<double>::quiet_NaN(); // poisons the observation
	const int hip = Qpos(instance, "hip");
	data->qpos[hip] = 0.35;
	data->qvel[Dof(instance, "hip")] = 0.0;
	data->qfrc_applied[Dof(instance, "hip")] = 0.0;

	runtime.ApplyControl(data);
	EXPECT_NE(NewCoreLog().find("PolicyRuntime: observation contains non-finite value; skipping control step"), std::string::npos);
	EXPECT_NEAR(data->qfrc_applied[Dof(instance, "hip")], 20.0 * (1.35 - 0.35), 1e-4);
}

TEST_F(PolicyRuntimeTest, AJointHandedOverMidRunStartsFromWhereItIs)
{
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	mjData* data = instance.GetData();
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("leg"), 4));
	runtime.SetDrivenJointMask({ "hip", "ankle" });
	data->qpos[Qpos(instance, "knee")] = 0.7;
	data->qvel[Dof(instance, "knee")] = 0.0;
	data->qfrc_applied[Dof(instance, "knee")] = 55.0;
	runtime.ApplyControl(data);
	EXPECT_EQ(data->qfrc_applied[Dof(instance, "knee")], 55.0) << "a joint outside the mask is not written";

	runtime.SetDrivenJointMask({});
	EXPECT_FLOAT_EQ(runtime.GetPDTargets()[1], 0.7f);
	runtime.ApplyControl(data);
	EXPECT_NEAR(data->qfrc_applied[Dof(instance, "knee")], 0.0, 1e-6) << "no torque jump";
}

TEST_F(PolicyRuntimeTest, CommandsByIdAndBaseGetters)
{
	Policy::PolicyRuntime runtime;
	ASSERT_TRUE(Load(runtime, WriteLegPolicy("leg", { .Aliases = R"({"SetVy": "Strafe"})" })));
	EXPECT_FALSE(runtime.SetCommandFloatById(0, 1.0f));
	EXPECT_FALSE(runtime.SetCommandFloatById(4, 1.0f));
	EXPECT_EQ(runtime.GetCommandFloatById(4, -7.0f), -7.0f);
	EXPECT_TRUE(runtime.SetCommandFloatById(1, 0.5f));
	EXPECT_EQ(runtime.GetCommandFloatById(1, 0.0f), 0.5f);
	// "SetVy" is declared and also an alias: written under its own name, read through the alias.
	runtime.GetCommands().SetFloat("Strafe", 0.25f);
	EXPECT_TRUE(runtime.SetCommandFloatById(2, 0.75f));
	EXPECT_EQ(runtime.GetCommandFloatById(2, 0.0f), 0.25f);

	mjData* data = InstanceOf(m_Robot).GetData();
	data->qpos[0] = 1.5;
	data->qpos[1] = -2.0;
	const double half = std::sqrt(0.5); // 90 degrees about MuJoCo's Z
	data->qpos[3] = half;
	data->qpos[4] = data->qpos[5] = 0.0;
	data->qpos[6] = half;
	EXPECT_FLOAT_EQ(runtime.GetBaseX(), 1.5f);
	EXPECT_FLOAT_EQ(runtime.GetBaseXVn(), -1.5f);
	EXPECT_FLOAT_EQ(runtime.GetBaseZVn(), -2.0f);
	EXPECT_NEAR(runtime.GetBaseYaw(), 1.5707964f, 1e-6f);
	EXPECT_NEAR(runtime.GetBaseYawVn(), 3.1415927f, 1e-6f);

	Policy::PolicyRuntime unbound;
	EXPECT_EQ(unbound.GetBaseX(), 0.0f);
	EXPECT_FLOAT_EQ(unbound.GetBaseYawVn(), 1.5707964f);
}

TEST_F(PolicyRuntimeTest, BaseGettersOfAFixedBaseModelReadZero)
{
	// The two-link arm hangs from the world: its first qpos entries are hinges, not a base.
	std::filesystem::create_directories(m_Folder / "Assets" / "Arm");
	std::filesystem::copy_file(TestSupport::PolicyModel("identity.onnx"), m_Folder / "Assets" / "Arm" / "identity.onnx");
	std::ofstream(m_Folder / "Assets" / "Arm" / "arm.json")
		<< R"({"models": {"primary": {"path": "identity.onnx"}}, "joints": {"actuated": ["shoulder", "elbow"]},
		      "observation": {"primary": ["joint_pos_rel", "joint_vel"]}})";
	Ref<MujocoSceneInstance> instance = Build(AddRoot(GetScene(), AddFixtureAsset("arm2")));
	Policy::PolicyRuntime runtime;
	runtime.SetSessionCache(&m_Sessions);
	runtime.SetModel(instance->GetModel(), instance->GetData());
	runtime.RequestPolicy("Arm/arm.json");
	ASSERT_TRUE(runtime.EnsurePolicyLoaded());
	runtime.OnPolicyLoaded();
	instance->GetData()->qpos[0] = 0.9;
	instance->GetData()->qpos[1] = 0.4;
	EXPECT_EQ(runtime.GetBaseX(), 0.0f);
	EXPECT_EQ(runtime.GetBaseY(), 0.0f);
	EXPECT_EQ(runtime.GetBaseYaw(), 0.0f);
	EXPECT_EQ(runtime.GetBaseXVn(), 0.0f);
	EXPECT_EQ(runtime.GetBaseYawVn(), 0.0f);
}

} // namespace Vorna
