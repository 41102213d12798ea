#include "Vorna/Data/Recorders/PolicyReadout.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Policy/PolicyApplier.h"

namespace Vorna::Data {

PolicyReadout ReadPolicies(const MujocoSceneInstance& instance)
{
	Policy::PolicyApplier* applier = instance.GetPolicyApplier();
	if (!applier)
		return {};
	PolicyReadout readout;
	readout.InferredThisStep = applier->DidAnyInferThisStep();
	readout.JointTargets = applier->CollectJointTargets(instance.GetModel());
	return readout;
}

} // namespace Vorna::Data
