#pragma once

namespace Vorna {

// The audio engine's lifetime as the application drives it. The engine itself (its audio thread
// and miniaudio device) comes with the audio subsystem; until then there is nothing to start.
class MiniAudioEngine
{
public:
	// Creates the audio engine and starts its thread. Start-up thread.
	static void Init() {}
	// Stops and deletes the audio engine. Main thread.
	static void Shutdown() {}
};

} // namespace Vorna
