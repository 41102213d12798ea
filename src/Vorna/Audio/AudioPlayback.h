#pragma once

#include "Vorna/Audio/AudioCommandID.h"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace Vorna {

// What scripts and components ask of playing sounds: parameters and filters of an audio object's
// sounds or of one playing event, and the preloading of a trigger's sources. Every request becomes
// a command for the audio thread, queued in call order. Until the audio thread and its sounds exist
// the queue is only recorded (the engine, or a test, takes it), and the active events registry
// holds the ids the engine registers. Main thread; TakeQueuedCommands from any thread.
class AudioPlayback
{
public:
	struct Command
	{
		enum class Kind : uint8_t
		{
			SetParameter,
			SetLowPassFilter,
			SetHighPassFilter,
			PreloadEventSources,
			UnloadEventSources
		};
		enum class Target : uint8_t
		{
			Object,  // every active sound of an audio object (an entity's UUID for its components)
			Event,   // every source of one playing event
			Trigger  // the sources a trigger's actions use
		};

		Kind Type = Kind::SetParameter;
		Target On = Target::Object;
		uint64_t ID = 0;        // audio object UUID, event id or trigger command id
		uint32_t Parameter = 0; // the parameter's command id (SetParameter only)
		std::variant<float, int32_t, bool> Value = 0.0f; // parameter value, or filter value 0..1
		std::string_view TaskName; // the audio thread's name of the task

		bool operator==(const Command&) const = default;
	};

	static void SetParameterFloat(Audio::CommandID parameter, uint64_t objectID, float value);
	static void SetParameterInt(Audio::CommandID parameter, uint64_t objectID, int32_t value);
	static void SetParameterBool(Audio::CommandID parameter, uint64_t objectID, bool value);
	// The entity's sounds; entity 0 logs "Invalid Entity ID 0!" (tag "Audio") and queues nothing.
	static void SetParameterFloatForAC(Audio::CommandID parameter, uint64_t entityID, float value);
	static void SetParameterIntForAC(Audio::CommandID parameter, uint64_t entityID, int32_t value);
	static void SetParameterBoolForAC(Audio::CommandID parameter, uint64_t entityID, bool value);
	// One playing event's sources; an event not in the active events registry logs a warning to the
	// editor application log and queues nothing.
	static void SetParameterFloat(Audio::CommandID parameter, uint32_t eventID, float value);
	static void SetParameterInt(Audio::CommandID parameter, uint32_t eventID, int32_t value);
	static void SetParameterBool(Audio::CommandID parameter, uint32_t eventID, bool value);

	static void PreloadEventSources(Audio::CommandID trigger);
	static void UnloadEventSources(Audio::CommandID trigger);

	// Filter values run from 0 (a cut-off of 20 Hz) to 1 (half the output sample rate).
	static void SetLowPassFilterValueObj(uint64_t objectID, float value);
	static void SetHighPassFilterValueObj(uint64_t objectID, float value);
	static void SetLowPassFilterValueAC(uint64_t entityID, float value);
	static void SetHighPassFilterValueAC(uint64_t entityID, float value);
	static void SetLowPassFilterValue(uint32_t eventID, float value);
	static void SetHighPassFilterValue(uint32_t eventID, float value);

	// The cut-off in hertz of a filter value: min(n, 20 * 2^(log2(n * 0.05) * value)) with n half the
	// output sample rate; the value is not clamped first.
	static double FilterCutoffHz(float value, uint32_t outputSampleRate);

	// The commands queued since the last call, oldest first. Any thread.
	static std::vector<Command> TakeQueuedCommands();
	// The active events registry: an event is active from its start until it finishes.
	static void RegisterActiveEvent(uint32_t eventID);
	static void UnregisterActiveEvent(uint32_t eventID);
};

} // namespace Vorna
