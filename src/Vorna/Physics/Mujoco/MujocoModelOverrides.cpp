#include "Vorna/Physics/Mujoco/MujocoModelOverrides.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <array>
#include <string_view>

namespace Vorna {

namespace {

using PerformanceMode = SceneSettings::MujocoBindSettings::MujocoPerformanceMode;

void OverrideTimestep(mjModel* model, const Scene& scene)
{
	const SceneSettings::MujocoBindSettings& mujoco = scene.GetSettings().MujocoSettings;
	const double frequency = scene.GetTimeManager().GetRunnerFrequencyHz(mujoco.Registration.RunnerID);
	const bool substeps = mujoco.Mode == PerformanceMode::Performance_Substeps;
	const uint32_t stepsPerTick = substeps ? mujoco.Substeps : 1;
	if (!(frequency > 0.0) || stepsPerTick == 0)
	{
		// A time step of 0 would freeze the simulation; the model's own value still steps it.
		EditorAppLog::Warn("MuJoCo runner at {0} Hz with {1} steps per tick gives no time step; keeping the model's timestep {2}", frequency,
		                   stepsPerTick, model->opt.timestep);
		return;
	}
	model->opt.timestep = 1.0 / (frequency * double(stepsPerTick));
	EditorAppLog::Info("Set model timestep to {0}", model->opt.timestep);
}

void OverrideFrictionCone(mjModel* model)
{
	if (model->opt.cone == mjCONE_PYRAMIDAL)
		EditorAppLog::Info("Mujoco Friction Cone was PYRAMIDAL (Default - causes Velcro effect)");
	else if (model->opt.cone == mjCONE_ELLIPTIC)
		EditorAppLog::Info("Mujoco Friction Cone was ALREADY ELLIPTIC");
	model->opt.cone = mjCONE_ELLIPTIC;
}

void OverrideImpedanceRatio(mjModel* model)
{
	EditorAppLog::Info("Mujoco impratio was {0}", model->opt.impratio);
	model->opt.impratio = 1.0;
}

void StiffenGripper(mjModel* model)
{
	const int gripper = mj_name2id(model, mjOBJ_ACTUATOR, "gripper");
	if (gripper < 0)
		return;
	model->actuator_gainprm[gripper * mjNGAIN] = 2500.0;
	model->actuator_biasprm[gripper * mjNBIAS + 1] = -2500.0;
	model->actuator_biasprm[gripper * mjNBIAS + 2] = -200.0;
	model->actuator_forcerange[gripper * 2] = -50.0;
	model->actuator_forcerange[gripper * 2 + 1] = 50.0;
}

void StiffenArmJoints(mjModel* model)
{
	for (const char* name : { "joint1", "joint2", "joint3" })
	{
		const int actuator = mj_name2id(model, mjOBJ_ACTUATOR, name);
		if (actuator < 0 || model->actuator_gainprm[actuator * mjNGAIN] >= 800.0)
			continue;
		model->actuator_gainprm[actuator * mjNGAIN] = 1200.0;
		model->actuator_biasprm[actuator * mjNBIAS + 1] = -1200.0;
		model->actuator_biasprm[actuator * mjNBIAS + 2] = -60.0;
	}
}

void WeighFingerJoints(mjModel* model)
{
	for (const char* name : { "joint7", "joint8" })
	{
		const int joint = mj_name2id(model, mjOBJ_JOINT, name);
		if (joint < 0 || model->jnt_dofadr[joint] < 0)
			continue;
		const int dof = model->jnt_dofadr[joint];
		model->dof_armature[dof] = 1.0;
		model->dof_damping[dof] = 5.0;
		EditorAppLog::Info("Overrides: Added Heavy Armature (1.0) to {0}", name);
	}
}

void StiffenJointEqualities(mjModel* model)
{
	for (int equality = 0; equality < model->neq; ++equality)
	{
		if (model->eq_type[equality] != mjEQ_JOINT)
			continue;
		model->eq_solref[equality * mjNREF] = double(0.002f);
		model->eq_solref[equality * mjNREF + 1] = 1.0;
	}
}

void GripWithFingers(mjModel* model)
{
	const std::array<int, 2> fingers = { mj_name2id(model, mjOBJ_BODY, "link7"), mj_name2id(model, mjOBJ_BODY, "link8") };
	if (fingers[0] < 0 || fingers[1] < 0)
		return;
	for (int geom = 0; geom < model->ngeom; ++geom)
	{
		const int body = model->geom_bodyid[geom];
		if ((body != fingers[0] && body != fingers[1]) || model->geom_contype[geom] == 0)
			continue;
		mjtNum* solimp = model->geom_solimp + geom * mjNIMP;
		solimp[0] = double(0.9f);
		solimp[1] = double(0.99f);
		solimp[2] = double(0.001f);
		mjtNum* friction = model->geom_friction + geom * 3;
		friction[0] = 1.5;
		friction[1] = double(0.05f);
		friction[2] = double(0.001f);
		model->geom_condim[geom] = 4;
	}
}

void ApplyPiperGripperOverrides(mjModel* model)
{
	EditorAppLog::Info("Scanning model for Piper Gripper Geoms & Actuators...");
	StiffenGripper(model);
	StiffenArmJoints(model);
	WeighFingerJoints(model);
	StiffenJointEqualities(model);
	GripWithFingers(model);
}

} // namespace

void ApplyMujocoModelOverrides(mjModel* model, const Scene& scene)
{
	OverrideTimestep(model, scene);
	OverrideFrictionCone(model);
	OverrideImpedanceRatio(model);
	if (scene.GetSettings().MujocoSettings.PiperGripperOverrides)
		ApplyPiperGripperOverrides(model);
}

} // namespace Vorna
