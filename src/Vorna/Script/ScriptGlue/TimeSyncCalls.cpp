#include "Vorna/Script/ScriptGlue/TimeSyncCalls.h"

#include "Vorna/Core/SyncPointSystem.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

namespace Vorna::InternalCalls {

bool TimeSync_IsAtSyncPoint()
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	return scene && scene->GetSyncPointSystem().IsAtSyncPoint();
}

int64_t TimeSync_CurrentSyncIndex()
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	return scene ? static_cast<int64_t>(scene->GetSyncPointSystem().GetTickCount()) : 0;
}

double TimeSync_GetSyncHz()
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	return scene ? scene->GetSyncPointSystem().GetSyncHz() : 0.0;
}

} // namespace Vorna::InternalCalls
