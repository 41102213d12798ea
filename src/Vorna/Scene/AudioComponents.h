#pragma once

#include "Vorna/Audio/AudioCommandID.h"
#include "Vorna/Serialization/TypeDescription.h"

#include <string>

// Sound sources and listeners. Their scene-file maps are written by reflection, keyed by the
// member names, so members are named as the file shows them.
namespace Vorna {

struct AudioComponent
{
	std::string StartEvent;            // name of the audio event to start
	Audio::CommandID StartCommandID;   // CRC-32 of StartEvent
	bool PlayOnAwake = false;          // starts the event when the scene starts
	bool StopIfEntityDestroyed = true;
	float VolumeMultiplier = 1.0f;
	float PitchMultiplier = 1.0f;
	bool AutoDestroy = false;          // the source releases itself when playback ends
};

struct AudioListenerComponent
{
	bool Active = false;
	float ConeInnerAngleInRadians = 6.2831855f; // full-gain cone
	float ConeOuterAngleInRadians = 6.2831855f;
	float ConeOuterGain = 0.0f; // gain outside the outer cone

	// The four members in declaration order; reflected property edits bind to them by name.
	static const Type::Description& GetTypeDescription();
};

} // namespace Vorna
