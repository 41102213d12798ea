#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <filesystem>
#include <unordered_set>

namespace Vorna {

// A project's registry of audio commands (triggers, switches, states, parameters). The audio
// engine fills and plays it; until the audio engine exists a registry holds no commands, so it
// has nothing to load or write.
class AudioCommandRegistry : public RefCounted
{
public:
	// Makes a still-living registry the active one. Main thread.
	static void Init(WeakRef<AudioCommandRegistry> registry);
	// Clears the active registry. Main thread.
	static void Shutdown();
	static Ref<AudioCommandRegistry> GetActive();

	// Writes this registry's commands to the file; true when there was nothing to write or the
	// file was written.
	bool WriteRegistryToFile(const std::filesystem::path& path) const;

	// Handles of the sound configurations the active registry's commands use.
	static std::unordered_set<UUID> GetAllAssets();
};

} // namespace Vorna
