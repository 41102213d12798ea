#include "Vorna/Script/ScriptGlue/SceneManagerCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool SceneManager_IsSceneValid(Tessel::String)
{
	ReportStandIn("SceneManager_IsSceneValid");
	return {};
}

bool SceneManager_IsSceneIDValid(uint64_t)
{
	ReportStandIn("SceneManager_IsSceneIDValid");
	return {};
}

void SceneManager_LoadScene(Tessel::String)
{
	ReportStandIn("SceneManager_LoadScene");
}

void SceneManager_LoadSceneByID(uint64_t)
{
	ReportStandIn("SceneManager_LoadSceneByID");
}

uint64_t SceneManager_GetCurrentSceneID()
{
	ReportStandIn("SceneManager_GetCurrentSceneID");
	return {};
}

Tessel::String SceneManager_GetCurrentSceneName()
{
	ReportStandIn("SceneManager_GetCurrentSceneName");
	return {};
}

} // namespace Vorna::InternalCalls
