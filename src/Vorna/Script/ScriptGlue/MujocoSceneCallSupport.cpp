#include "Vorna/Script/ScriptGlue/MujocoSceneCallSupport.h"

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Tessel/String.h"

#include <mujoco/mujoco.h>

#include <algorithm>

namespace Vorna::InternalCalls::MujocoCalls {

Target FindTarget(std::string_view call, uint64_t entityID)
{
	Target target;
	target.Component = InternalCallsHelpers::ResolveComponent<MujocoSceneComponent>(call, entityID);
	if (!target.Component || !target.Component->Instance)
		return target;
	target.Instance = target.Component->Instance.Raw();
	target.Model = target.Instance->GetModel();
	if (target.Model)
		target.Data = target.Instance->GetData();
	return target;
}

int32_t FindNamedId(const mjModel* model, int objectType, const Tessel::String& name)
{
	if (!model || name.IsEmpty())
		return -1;
	return std::max(mj_name2id(model, objectType, name.m_Text), -1);
}

} // namespace Vorna::InternalCalls::MujocoCalls
