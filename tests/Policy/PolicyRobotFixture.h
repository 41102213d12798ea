#pragma once

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Policy/PolicyRuntime.h"
#include "Vorna/Scene/AnimationComponents.h"

#include "Physics/Mujoco/MujocoBuildFixture.h"
#include "Policy/PolicyTestProject.h"

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// How the leg policy of policy_robot.xml is described: three hinges "hip", "knee", "ankle", the
// observation of constant.onnx (base terms, joint terms, last action, three commands: 21 values).
struct LegPolicy
{
	const char* Network = "constant.onnx";
	int Decimation = 1;
	int SettleTicks = 0;
	float Kp = 20.0f;
	float Kd = 0.5f;
	float Effort = 0.0f;
	float Scale = 0.25f;
	float Default = 0.1f;
	const char* Aliases = "{}";
};

// One simulated step through the scene's phases.
inline void PhasedMujocoStep(MujocoSceneInstance& instance)
{
	instance.SimulateAcquisition({});
	instance.SimulateControl({});
	instance.SimulatePhysics({});
}

// The policy robot (tests/Fixtures/Mujoco/policy_robot.xml) built as a MuJoCo instance of a
// runtime scene in a project folder, with policy descriptors written into its Assets folder.
class PolicyRobotFixture : public MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		m_CoreLogStart = ReadCoreLog().size();
	}

	// Copies the committed network into the project and writes a descriptor for it; returns the
	// descriptor's path relative to the Assets folder.
	std::string WriteLegPolicy(const std::string& name, const LegPolicy& policy = {})
	{
		const std::filesystem::path folder = m_Folder / "Assets" / "Policies";
		std::filesystem::create_directories(folder);
		std::filesystem::copy_file(PolicyModel(policy.Network), folder / policy.Network, std::filesystem::copy_options::overwrite_existing);
		const std::string joints = R"(["hip", "knee", "ankle"])";
		auto perJoint = [](float value) { return fmt::format(R"({{"hip": {0}, "knee": {0}, "ankle": {0}}})", value); };
		const std::string text = fmt::format(
			R"({{"models": {{"primary": {{"path": "{}"}}}},
 "joints": {{"actuated": {}, "default_pos": {}, "action_scales": {}}},
 "pd": {{"kp_default": {}, "kd_default": {}, "effort_default": {}}},
 "behavior": {{"decimation": {}, "settle_control_ticks": {}}},
 "aliases": {},
 "observation": {{"primary": ["base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel", "joint_vel",
                              "last_action", {{"type": "command", "names": ["SetVx", "SetVy", "SetYawRate"]}}]}}}})",
			policy.Network, joints, perJoint(policy.Default), perJoint(policy.Scale), policy.Kp, policy.Kd, policy.Effort, policy.Decimation,
			policy.SettleTicks, policy.Aliases);
		std::ofstream(folder / (name + ".json"), std::ios::binary) << text;
		return "Policies/" + name + ".json";
	}

	// The robot's root entity with its built instance (model time step `timestep`) and a robot
	// controller without slots.
	Entity AddRobot(double timestep = 0.005, const std::string& xmlName = "policy_robot")
	{
		std::filesystem::copy_file(MujocoFixturesDirectory() / (xmlName + ".xml"), m_Folder / (xmlName + ".xml"),
		                           std::filesystem::copy_options::overwrite_existing);
		auto asset = Ref<MujocoSceneAsset>::Create(m_Folder / (xmlName + ".xml"));
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		Entity root = AddRoot(GetScene(), asset);
		Ref<MujocoSceneInstance> instance = Build(root);
		EXPECT_TRUE(instance->IsCompiled());
		if (instance->IsCompiled())
			instance->GetModel()->opt.timestep = timestep;
		root.AddComponent<RobotControllerComponent>();
		return root;
	}

	static PolicySlot Slot(uint32_t id, const std::string& path, int32_t priority = 0)
	{
		PolicySlot slot;
		slot.Id = id;
		slot.Name = "slot";
		slot.DescriptorPath = path;
		slot.Active = true;
		slot.Priority = priority;
		return slot;
	}

	static std::vector<PolicySlot>& Slots(Entity robot) { return robot.GetComponent<RobotControllerComponent>().Policies; }
	static MujocoSceneInstance& InstanceOf(Entity robot) { return *robot.GetComponent<MujocoSceneComponent>().Instance; }
	static Policy::PolicyApplier& ApplierOf(Entity robot) { return *InstanceOf(robot).GetPolicyApplier(); }

	static void PhasedStep(MujocoSceneInstance& instance) { PhasedMujocoStep(instance); }

	static int JointId(const MujocoSceneInstance& instance, const char* name) { return mj_name2id(instance.GetModel(), mjOBJ_JOINT, name); }
	static int Dof(const MujocoSceneInstance& instance, const char* name) { return instance.GetModel()->jnt_dofadr[JointId(instance, name)]; }
	static int Qpos(const MujocoSceneInstance& instance, const char* name) { return instance.GetModel()->jnt_qposadr[JointId(instance, name)]; }
	static int Actuator(const MujocoSceneInstance& instance, const char* name) { return mj_name2id(instance.GetModel(), mjOBJ_ACTUATOR, name); }

	// What the core log received since the test began.
	std::string NewCoreLog() const { return ReadCoreLog().substr(m_CoreLogStart); }

private:
	size_t m_CoreLogStart = 0;
};

} // namespace Vorna::TestSupport
