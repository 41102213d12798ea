#include "Vorna/Policy/Observation.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Policy/CommandStore.h"
#include "Vorna/Policy/PolicyDescriptor.h"

#include <mujoco/mujoco.h>

#include <glm/vec3.hpp>

#include <atomic>

namespace Vorna::Policy {

namespace {

// The robot base in its own frame, all in single precision as the networks take it.
struct BaseState
{
	glm::vec3 LinearVelocity{ 0.0f };         // base frame
	glm::vec3 AngularVelocity{ 0.0f };        // base frame
	glm::vec3 ProjectedGravity{ 0.0f, 0.0f, -1.0f };
	float Height = 0.0f;                      // world z of the base origin
};

bool IsFreeJointAt(const mjModel& model, int32_t qposAddress, int32_t dofAddress)
{
	for (int joint = 0; joint < model.njnt; ++joint)
	{
		if (model.jnt_type[joint] == mjJNT_FREE && model.jnt_qposadr[joint] == qposAddress && model.jnt_dofadr[joint] == dofAddress)
			return true;
	}
	return false;
}

// Reads the free joint at the given addresses. A robot fixed to the world has none: its base is
// at rest and upright, and nothing is read, which keeps every read inside qpos and qvel.
BaseState ReadBase(const mjModel& model, const mjData& data, int32_t qposAddress, int32_t dofAddress)
{
	BaseState base;
	if (!IsFreeJointAt(model, qposAddress, dofAddress))
	{
		static std::atomic<bool> s_Reported = false;
		if (!s_Reported.exchange(true))
			VN_CORE_WARN("BuildObservation: no free base joint at qpos {} / qvel {}; the base terms read as a base at rest", qposAddress, dofAddress);
		return base;
	}

	const mjtNum* q = data.qpos + qposAddress;
	const mjtNum* v = data.qvel + dofAddress;
	const float w = float(q[3]), x = float(q[4]), y = float(q[5]), z = float(q[6]);
	// Rotation of the (unnormalised) quaternion, row by row.
	const float r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
	const float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z), r12 = 2 * (y * z - w * x);
	const float r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);
	const float vx = float(v[0]), vy = float(v[1]), vz = float(v[2]);

	base.LinearVelocity = { r00 * vx + r10 * vy + r20 * vz, r01 * vx + r11 * vy + r21 * vz, r02 * vx + r12 * vy + r22 * vz };
	base.AngularVelocity = { float(v[3]), float(v[4]), float(v[5]) };
	base.ProjectedGravity = { -r20, -r21, -r22 };
	base.Height = float(q[2]);
	return base;
}

// The address of joint i in a list, when the list has it and it lies below `limit`; else -1.
int32_t AddressOf(const std::vector<int32_t>& addresses, size_t i, int limit)
{
	const int32_t address = i < addresses.size() ? addresses[i] : -1;
	return address >= 0 && address < limit ? address : -1;
}

struct JointTerms
{
	std::vector<float> Positions; // relative to the default pose
	std::vector<float> Velocities;
	std::vector<float> LastAction;
};

JointTerms ReadJoints(const ObservationInputs& inputs, size_t jointCount)
{
	const mjModel& model = *inputs.Model;
	const mjData& data = *inputs.Data;
	JointTerms terms{ std::vector<float>(jointCount, 0.0f), std::vector<float>(jointCount, 0.0f), *inputs.PreviousAction };
	const std::vector<float>& defaults = *inputs.DefaultJointPositions;
	for (size_t i = 0; i < jointCount; ++i)
	{
		if (const int32_t address = AddressOf(*inputs.JointQposAddresses, i, model.nq); address >= 0)
			terms.Positions[i] = float(data.qpos[address]) - (i < defaults.size() ? defaults[i] : 0.0f);
		if (const int32_t address = AddressOf(*inputs.JointDofAddresses, i, model.nv); address >= 0)
			terms.Velocities[i] = float(data.qvel[address]);
	}

	if (inputs.FrozenJointIndices)
	{
		for (const int32_t frozen : *inputs.FrozenJointIndices)
		{
			if (frozen >= 0 && size_t(frozen) < jointCount)
				terms.Positions[frozen] = terms.Velocities[frozen] = 0.0f;
		}
	}

	// A mask of another length belongs to another joint list: it is ignored rather than misapplied.
	const std::vector<bool>* mask = inputs.DrivenMask;
	if (inputs.ClampObservationForUnclaimedJoints && mask && mask->size() == jointCount)
	{
		terms.LastAction.resize(jointCount, 0.0f);
		for (size_t i = 0; i < jointCount; ++i)
		{
			if (!(*mask)[i])
				terms.Positions[i] = terms.Velocities[i] = terms.LastAction[i] = 0.0f;
		}
	}
	return terms;
}

} // namespace

std::vector<float> BuildObservation(const PolicyDescriptor& descriptor, const ObservationInputs& inputs)
{
	if (descriptor.Observation.empty() || !inputs.Model || !inputs.Data || descriptor.ActuatedJoints.empty() || !inputs.JointQposAddresses
		|| !inputs.JointDofAddresses || !inputs.DefaultJointPositions || !inputs.PreviousAction)
		return {};

	const BaseState base = ReadBase(*inputs.Model, *inputs.Data, inputs.BaseQposAddress, inputs.BaseDofAddress);
	const JointTerms joints = ReadJoints(inputs, descriptor.ActuatedJoints.size());

	std::vector<float> observation;
	observation.reserve(128);
	const auto append = [&](const std::vector<float>& values) { observation.insert(observation.end(), values.begin(), values.end()); };
	const auto append3 = [&](const glm::vec3& v) { observation.insert(observation.end(), { v.x, v.y, v.z }); };
	for (const ObsField& field : descriptor.Observation)
	{
		switch (field.Type)
		{
			case ObsFieldType::BaseLinVelBase: append3(base.LinearVelocity); break;
			case ObsFieldType::BaseAngVelBase: append3(base.AngularVelocity); break;
			case ObsFieldType::ProjectedGravity: append3(base.ProjectedGravity); break;
			case ObsFieldType::JointPosRel: append(joints.Positions); break;
			case ObsFieldType::JointVel: append(joints.Velocities); break;
			case ObsFieldType::LastAction: append(joints.LastAction); break;
			case ObsFieldType::Command:
				for (const std::string& name : field.Names)
					observation.push_back(inputs.Commands ? inputs.Commands->GetFloat(name, 0.0f) : 0.0f);
				break;
			case ObsFieldType::BasePosZ: observation.push_back(base.Height); break;
			default: observation.push_back(field.Value); break;
		}
	}
	return observation;
}

} // namespace Vorna::Policy
