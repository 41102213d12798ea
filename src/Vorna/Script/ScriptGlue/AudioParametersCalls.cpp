#include "Vorna/Script/ScriptGlue/AudioParametersCalls.h"

#include "Vorna/Audio/AudioPlayback.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

namespace {

Audio::CommandID Id(uint32_t value)
{
	return Audio::CommandID::FromUInt(value);
}

// UUID 0 goes on to the audio front end, which reports it in its own words; an entity the scene
// does not hold falls under the misuse rule of every entity call.
bool ReachesEntity(std::string_view call, uint64_t entityID)
{
	return entityID == 0 || InternalCallsHelpers::ResolveEntity(call, entityID);
}

} // namespace

void Audio_SetParameterFloat(uint32_t parameterID, uint64_t objectID, float value)
{
	AudioPlayback::SetParameterFloat(Id(parameterID), objectID, value);
}

void Audio_SetParameterInt(uint32_t parameterID, uint64_t objectID, int32_t value)
{
	AudioPlayback::SetParameterInt(Id(parameterID), objectID, value);
}

void Audio_SetParameterBool(uint32_t parameterID, uint64_t objectID, uint32_t value)
{
	AudioPlayback::SetParameterBool(Id(parameterID), objectID, value != 0);
}

void Audio_SetParameterFloatForAC(uint32_t parameterID, uint64_t entityID, float value)
{
	if (ReachesEntity("Audio_SetParameterFloatForAC", entityID))
		AudioPlayback::SetParameterFloatForAC(Id(parameterID), entityID, value);
}

void Audio_SetParameterIntForAC(uint32_t parameterID, uint64_t entityID, int32_t value)
{
	if (ReachesEntity("Audio_SetParameterIntForAC", entityID))
		AudioPlayback::SetParameterIntForAC(Id(parameterID), entityID, value);
}

void Audio_SetParameterBoolForAC(uint32_t parameterID, uint64_t entityID, uint32_t value)
{
	if (ReachesEntity("Audio_SetParameterBoolForAC", entityID))
		AudioPlayback::SetParameterBoolForAC(Id(parameterID), entityID, value != 0);
}

void Audio_SetParameterFloatForEvent(uint32_t parameterID, uint32_t eventID, float value)
{
	AudioPlayback::SetParameterFloat(Id(parameterID), eventID, value);
}

void Audio_SetParameterIntForEvent(uint32_t parameterID, uint32_t eventID, int32_t value)
{
	AudioPlayback::SetParameterInt(Id(parameterID), eventID, value);
}

void Audio_SetParameterBoolForEvent(uint32_t parameterID, uint32_t eventID, uint32_t value)
{
	AudioPlayback::SetParameterBool(Id(parameterID), eventID, value != 0);
}

void Audio_PreloadEventSources(uint32_t commandID)
{
	AudioPlayback::PreloadEventSources(Id(commandID));
}

void Audio_UnloadEventSources(uint32_t commandID)
{
	AudioPlayback::UnloadEventSources(Id(commandID));
}

void Audio_SetLowPassFilterValue(uint64_t objectID, float value)
{
	AudioPlayback::SetLowPassFilterValueObj(objectID, value);
}

void Audio_SetHighPassFilterValue(uint64_t objectID, float value)
{
	AudioPlayback::SetHighPassFilterValueObj(objectID, value);
}

void Audio_SetLowPassFilterValue_Event(uint32_t commandID, float value)
{
	AudioPlayback::SetLowPassFilterValue(commandID, value);
}

void Audio_SetHighPassFilterValue_Event(uint32_t commandID, float value)
{
	AudioPlayback::SetHighPassFilterValue(commandID, value);
}

void Audio_SetLowPassFilterValue_AC(uint64_t entityID, float value)
{
	if (ReachesEntity("Audio_SetLowPassFilterValue_AC", entityID))
		AudioPlayback::SetLowPassFilterValueAC(entityID, value);
}

void Audio_SetHighPassFilterValue_AC(uint64_t entityID, float value)
{
	if (ReachesEntity("Audio_SetHighPassFilterValue_AC", entityID))
		AudioPlayback::SetHighPassFilterValueAC(entityID, value);
}

} // namespace Vorna::InternalCalls
