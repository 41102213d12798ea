#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <mutex>

namespace Vorna {

class Scene;
struct AudioListenerComponent;

// The audio engine, as far as the application and the project need it. Its audio thread and
// miniaudio device come with the audio subsystem; until then it holds the user configuration that
// the project file carries, and has nothing to start or stop.
class MiniAudioEngine
{
public:
	// What the user configures for the engine; read and written only as a whole copy.
	struct UserConfiguration
	{
		double FileStreamingDurationThreshold = 30.0; // seconds; longer audio files are streamed
	};

	// Creates the audio engine. Start-up thread, once.
	static void Init();
	// Deletes the audio engine; does nothing without one. Main thread.
	static void Shutdown();
	// The engine; null before Init and after Shutdown. Main thread.
	static MiniAudioEngine* Get();

	// Queues the release of everything the engine holds for a scene that is going away; returns at
	// once. Main thread.
	static void OnSceneDestruct(UUID) {}
	// Stops all sounds and switches the engine to the scene. Main thread.
	static void SetSceneContext(const Ref<Scene>&) {}
	// A listener component was just added in the editor: the engine starts tracking it. Returns at
	// once; there is nothing to track until the audio thread exists. Main thread.
	static void RegisterNewListener(AudioListenerComponent&) {}

	// A project became active: stops every sound and loads the project's sound bank. Main thread.
	void OnProjectLoaded() {}

	// A copy of the user configuration. Any thread.
	UserConfiguration GetUserConfiguration() const;
	// Replaces the user configuration. Any thread.
	void SetUserConfiguration(const UserConfiguration& configuration);

private:
	mutable std::mutex m_UserConfigurationMutex; // guards m_UserConfiguration
	UserConfiguration m_UserConfiguration;
};

} // namespace Vorna
