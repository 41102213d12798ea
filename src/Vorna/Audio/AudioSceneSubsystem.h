#pragma once

#include "Vorna/Core/Timestep.h"

#include <optional>

namespace Vorna {

class Entity;
class Scene;
struct TransformComponent;

// The running scene's side of audio: its listener and the positions of its sound sources. Sound
// output comes with the audio subsystem; until then there is nothing to feed, so these do nothing.
// Main thread.
class AudioSceneSubsystem
{
public:
	// Resets the scene's audio data and picks its listener.
	static void OnSceneStart(Scene&) {}
	// Clears the audio engine's scene.
	static void OnSceneStop(Scene&) {}
	// Gathers the sound sources' and the listener's transforms and submits them.
	static void SceneUpdate(Timestep, Scene&, const std::optional<TransformComponent>& /*listenerOverride*/) {}
	// Tells the audio engine that an audible entity was created.
	static void OnAudioComponentConstruct(Entity, Scene&) {}
	static void OnAudioComponentDestruct(Entity, Scene&) {}
};

} // namespace Vorna
