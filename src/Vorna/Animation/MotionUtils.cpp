#include "Vorna/Animation/MotionUtils.h"

#include "Vorna/Animation/MotionGraph/JointStates.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna::Utils::Motion {

void SetJointStatesFromRestPose(JointStates* states, const mjModel* model)
{
	*states = JointStates(uint32_t(model->nq), uint32_t(model->nv));
	std::copy_n(model->qpos0, model->nq, states->Positions().begin());
}

} // namespace Vorna::Utils::Motion
