#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

namespace Vorna {

class Scene;

// The audio engine's lifetime as the application drives it. The engine itself (its audio thread
// and miniaudio device) comes with the audio subsystem; until then there is nothing to start.
class MiniAudioEngine
{
public:
	// Creates the audio engine and starts its thread. Start-up thread.
	static void Init() {}
	// Stops and deletes the audio engine. Main thread.
	static void Shutdown() {}
	// Queues the release of everything the engine holds for a scene that is going away; returns at
	// once. Main thread.
	static void OnSceneDestruct(UUID) {}
	// Stops all sounds and switches the engine to the scene. Main thread.
	static void SetSceneContext(const Ref<Scene>&) {}
};

} // namespace Vorna
