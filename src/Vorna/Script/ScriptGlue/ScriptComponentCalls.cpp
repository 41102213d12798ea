#include "Vorna/Script/ScriptGlue/ScriptComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

void* ScriptComponent_GetInstance(uint64_t entityID)
{
	const ScriptComponent* script = InternalCallsHelpers::ResolveComponent<ScriptComponent>("ScriptComponent_GetInstance", entityID);
	if (!script)
		return nullptr;
	if (!script->ManagedInstance)
	{
		InternalCallsHelpers::ReportCallError("ScriptComponent_GetInstance", entityID, "the entity's script object does not exist");
		return nullptr;
	}
	return script->ManagedInstance.GetHandle();
}

} // namespace Vorna::InternalCalls
