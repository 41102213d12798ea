#include "Vorna/Script/ScriptGlue/ObserverCalls.h"

#include "Vorna/Data/Observer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <string>
#include <string_view>

namespace Vorna::InternalCalls {

namespace {

// Runs `operation` on the current scene's observer, the scene held for the call; without a scene
// the call is a script's misuse (a callback after play stopped), reported once.
template<typename Operation>
void WithObserver(std::string_view call, Operation&& operation)
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	if (!scene)
	{
		InternalCallsHelpers::ReportCallError(call, 0, "there is no running scene to record");
		return;
	}
	operation(scene->GetObserver());
}

} // namespace

void Observer_SetCurrentTaskIndex(int32_t index)
{
	WithObserver("Observer_SetCurrentTaskIndex", [&](Data::Observer& observer) { observer.CSetCurrentTaskIndex(index); });
}

void Observer_RegisterTask(int32_t index, Tessel::String description)
{
	WithObserver("Observer_RegisterTask", [&](Data::Observer& observer) { observer.CRegisterTask(index, std::string(description)); });
}

void Observer_EndCurrentEpisode(uint32_t success)
{
	WithObserver("Observer_EndCurrentEpisode", [&](Data::Observer& observer) { observer.CEndCurrentEpisode(success != 0); });
}

void Observer_BeginEpisode()
{
	WithObserver("Observer_BeginEpisode", [](Data::Observer& observer) { observer.CBeginEpisode(); });
}

void Observer_EndCurrentEpisodeBeginNext(uint32_t success)
{
	WithObserver("Observer_EndCurrentEpisodeBeginNext", [&](Data::Observer& observer) { observer.CEndCurrentEpisodeBeginNext(success != 0); });
}

void Observer_StartRecording()
{
	WithObserver("Observer_StartRecording", [](Data::Observer& observer) { observer.CStartRecording(); });
}

void Observer_StopRecording()
{
	WithObserver("Observer_StopRecording", [](Data::Observer& observer) { observer.CStopRecording(); });
}

} // namespace Vorna::InternalCalls
