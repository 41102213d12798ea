#include "Vorna/Audio/AudioCommandRegistry.h"

#include <mutex>

namespace Vorna {

namespace {
std::mutex s_ActiveRegistryMutex; // guards s_ActiveRegistry
Ref<AudioCommandRegistry> s_ActiveRegistry;
} // namespace

void AudioCommandRegistry::Init(WeakRef<AudioCommandRegistry> registry)
{
	Ref<AudioCommandRegistry> strong = registry.Lock();
	if (!strong)
		return;
	std::scoped_lock lock(s_ActiveRegistryMutex);
	s_ActiveRegistry = strong;
}

void AudioCommandRegistry::Shutdown()
{
	std::scoped_lock lock(s_ActiveRegistryMutex);
	s_ActiveRegistry = nullptr;
}

Ref<AudioCommandRegistry> AudioCommandRegistry::GetActive()
{
	std::scoped_lock lock(s_ActiveRegistryMutex);
	return s_ActiveRegistry;
}

bool AudioCommandRegistry::WriteRegistryToFile(const std::filesystem::path&) const
{
	// No commands can exist without the audio engine, and an existing registry file (written by a
	// build that had them) must not be replaced by an empty one.
	return true;
}

std::unordered_set<UUID> AudioCommandRegistry::GetAllAssets()
{
	return {};
}

} // namespace Vorna
