#include "Vorna/Data/Recorders/MujocoStateRows.h"

#include <mujoco/mujoco.h>

#include <cmath>

namespace Vorna::Data {

int32_t JointQposWidth(const mjModel& model, int32_t joint)
{
	switch (model.jnt_type[joint])
	{
		case mjJNT_FREE: return 7;
		case mjJNT_BALL: return 4;
		default: return 1;
	}
}

MujocoModelTables MujocoModelTables::Build(const mjModel& model, JointSelection joints)
{
	MujocoModelTables tables;
	tables.ActuatedJoints = Utils::IdentifyActuatedJoints(&model);
	tables.Scales = Utils::BuildActuatorScales(&model);
	tables.DrivenJoints.resize(size_t(model.nu));
	for (int32_t actuator = 0; actuator < model.nu; ++actuator)
		tables.DrivenJoints[size_t(actuator)] = Utils::GetDrivenJointId(&model, actuator);
	for (int32_t joint = 0; joint < model.njnt; ++joint)
	{
		if (joints == JointSelection::All || tables.ActuatedJoints[size_t(joint)])
			tables.ObservationWidth += uint64_t(JointQposWidth(model, joint));
	}
	tables.ActionWidth = uint64_t(model.nu);
	return tables;
}

void AppendMujocoRow(TimeSliceBuffer& batch, const RowHeader& header, uint8_t frameFlags, const mjModel& model, const mjData& data,
	const MujocoModelTables& tables, JointSelection joints, const PolicyReadout& policy)
{
	batch.BeginRow(header);
	batch.FrameFlags.push_back(frameFlags);

	for (int32_t joint = 0; joint < model.njnt; ++joint)
	{
		if (joints == JointSelection::Actuated && !tables.ActuatedJoints[size_t(joint)])
			continue;
		const mjtNum* qpos = data.qpos + model.jnt_qposadr[joint];
		batch.Observations.insert(batch.Observations.end(), qpos, qpos + JointQposWidth(model, joint));
	}

	for (int32_t actuator = 0; actuator < model.nu; ++actuator)
	{
		// A policy drives its joints through PD torques with the actuator's own control set to a
		// neutral 0; what the robot is asked to do is the policy's target.
		const int32_t joint = tables.DrivenJoints[size_t(actuator)];
		if (joint >= 0 && size_t(joint) < policy.JointTargets.size() && !std::isnan(policy.JointTargets[size_t(joint)]))
		{
			batch.Actions.push_back(policy.JointTargets[size_t(joint)]);
			continue;
		}
		const float control = float(data.ctrl[actuator]);
		const float value = size_t(actuator) < tables.Scales.size() ? Utils::RescaleActuatorValue(control, tables.Scales[size_t(actuator)]) : control;
		batch.Actions.push_back(double(value));
	}
	batch.FinishRow();
}

} // namespace Vorna::Data
