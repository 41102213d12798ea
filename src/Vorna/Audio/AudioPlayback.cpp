#include "Vorna/Audio/AudioPlayback.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace Vorna {

namespace {

using Command = AudioPlayback::Command;

constexpr std::string_view s_ParameterTask = "Set Sound Parameter";
constexpr std::string_view s_LowPassTask = "Set Low Pass Filter";
constexpr std::string_view s_HighPassTask = "Set High Pass Filter";
// The audio engine names its source loading tasks so.
constexpr std::string_view s_SourcesTask = "UKNOWN";

std::mutex s_QueueMutex; // guards s_Queue and s_ActiveEvents
std::vector<Command> s_Queue;
std::set<uint32_t> s_ActiveEvents;

void Queue(Command command)
{
	std::scoped_lock lock(s_QueueMutex);
	s_Queue.push_back(command);
}

bool IsValidEntity(uint64_t entityID)
{
	if (entityID != 0)
		return true;
	VN_CORE_ERROR_TAG("Audio", "Invalid Entity ID {0}!", entityID);
	return false;
}

bool IsActiveEvent(uint32_t eventID)
{
	{
		std::scoped_lock lock(s_QueueMutex);
		if (s_ActiveEvents.contains(eventID))
			return true;
	}
	EditorAppLog::Warn("Audio. Trying to set parameter for an event that's not in the active events registry.");
	return false;
}

Command Parameter(Command::Target target, uint64_t id, Audio::CommandID parameter, std::variant<float, int32_t, bool> value)
{
	return { Command::Kind::SetParameter, target, id, parameter.GetID(), value, s_ParameterTask };
}

Command Filter(Command::Kind kind, Command::Target target, uint64_t id, float value)
{
	return { kind, target, id, 0, value, kind == Command::Kind::SetLowPassFilter ? s_LowPassTask : s_HighPassTask };
}

} // namespace

void AudioPlayback::SetParameterFloat(Audio::CommandID parameter, uint64_t objectID, float value)
{
	Queue(Parameter(Command::Target::Object, objectID, parameter, value));
}

void AudioPlayback::SetParameterInt(Audio::CommandID parameter, uint64_t objectID, int32_t value)
{
	Queue(Parameter(Command::Target::Object, objectID, parameter, value));
}

void AudioPlayback::SetParameterBool(Audio::CommandID parameter, uint64_t objectID, bool value)
{
	Queue(Parameter(Command::Target::Object, objectID, parameter, value));
}

void AudioPlayback::SetParameterFloatForAC(Audio::CommandID parameter, uint64_t entityID, float value)
{
	if (IsValidEntity(entityID))
		SetParameterFloat(parameter, entityID, value);
}

void AudioPlayback::SetParameterIntForAC(Audio::CommandID parameter, uint64_t entityID, int32_t value)
{
	if (IsValidEntity(entityID))
		SetParameterInt(parameter, entityID, value);
}

void AudioPlayback::SetParameterBoolForAC(Audio::CommandID parameter, uint64_t entityID, bool value)
{
	if (IsValidEntity(entityID))
		SetParameterBool(parameter, entityID, value);
}

void AudioPlayback::SetParameterFloat(Audio::CommandID parameter, uint32_t eventID, float value)
{
	if (IsActiveEvent(eventID))
		Queue(Parameter(Command::Target::Event, eventID, parameter, value));
}

void AudioPlayback::SetParameterInt(Audio::CommandID parameter, uint32_t eventID, int32_t value)
{
	if (IsActiveEvent(eventID))
		Queue(Parameter(Command::Target::Event, eventID, parameter, value));
}

void AudioPlayback::SetParameterBool(Audio::CommandID parameter, uint32_t eventID, bool value)
{
	if (IsActiveEvent(eventID))
		Queue(Parameter(Command::Target::Event, eventID, parameter, value));
}

void AudioPlayback::PreloadEventSources(Audio::CommandID trigger)
{
	Queue({ Command::Kind::PreloadEventSources, Command::Target::Trigger, trigger.GetID(), 0, 0.0f, s_SourcesTask });
}

void AudioPlayback::UnloadEventSources(Audio::CommandID trigger)
{
	Queue({ Command::Kind::UnloadEventSources, Command::Target::Trigger, trigger.GetID(), 0, 0.0f, s_SourcesTask });
}

void AudioPlayback::SetLowPassFilterValueObj(uint64_t objectID, float value)
{
	Queue(Filter(Command::Kind::SetLowPassFilter, Command::Target::Object, objectID, value));
}

void AudioPlayback::SetHighPassFilterValueObj(uint64_t objectID, float value)
{
	Queue(Filter(Command::Kind::SetHighPassFilter, Command::Target::Object, objectID, value));
}

void AudioPlayback::SetLowPassFilterValueAC(uint64_t entityID, float value)
{
	if (IsValidEntity(entityID))
		SetLowPassFilterValueObj(entityID, value);
}

void AudioPlayback::SetHighPassFilterValueAC(uint64_t entityID, float value)
{
	if (IsValidEntity(entityID))
		SetHighPassFilterValueObj(entityID, value);
}

void AudioPlayback::SetLowPassFilterValue(uint32_t eventID, float value)
{
	if (IsActiveEvent(eventID))
		Queue(Filter(Command::Kind::SetLowPassFilter, Command::Target::Event, eventID, value));
}

void AudioPlayback::SetHighPassFilterValue(uint32_t eventID, float value)
{
	if (IsActiveEvent(eventID))
		Queue(Filter(Command::Kind::SetHighPassFilter, Command::Target::Event, eventID, value));
}

double AudioPlayback::FilterCutoffHz(float value, uint32_t outputSampleRate)
{
	const double nyquist = outputSampleRate * 0.5;
	return std::min(nyquist, 20.0 * std::exp2(std::log2(nyquist * 0.05) * double(value)));
}

std::vector<Command> AudioPlayback::TakeQueuedCommands()
{
	std::scoped_lock lock(s_QueueMutex);
	return std::exchange(s_Queue, {});
}

void AudioPlayback::RegisterActiveEvent(uint32_t eventID)
{
	std::scoped_lock lock(s_QueueMutex);
	s_ActiveEvents.insert(eventID);
}

void AudioPlayback::UnregisterActiveEvent(uint32_t eventID)
{
	std::scoped_lock lock(s_QueueMutex);
	s_ActiveEvents.erase(eventID);
}

} // namespace Vorna
