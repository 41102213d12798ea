#include "Vorna/Script/ScriptGlue/ScriptComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptHost.h"

namespace Vorna::InternalCalls {

void* ScriptComponent_GetInstance(uint64_t entityID)
{
	const ScriptComponent* script = InternalCallsHelpers::ResolveComponent<ScriptComponent>("ScriptComponent_GetInstance", entityID);
	if (!script)
		return nullptr;
	const ScriptHost* host = ScriptEngine::GetInstance().GetHost();
	void* handle = host && script->ManagedInstance ? host->GetGCHandle(script->ManagedInstance) : nullptr;
	if (!handle)
		InternalCallsHelpers::ReportCallError("ScriptComponent_GetInstance", entityID, "the entity's script object does not exist");
	return handle;
}

} // namespace Vorna::InternalCalls
