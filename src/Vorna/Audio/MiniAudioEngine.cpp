#include "Vorna/Audio/MiniAudioEngine.h"

#include <memory>

namespace Vorna {

namespace {
std::unique_ptr<MiniAudioEngine> s_Instance;
} // namespace

void MiniAudioEngine::Init()
{
	s_Instance = std::make_unique<MiniAudioEngine>();
}

void MiniAudioEngine::Shutdown()
{
	s_Instance.reset();
}

MiniAudioEngine* MiniAudioEngine::Get()
{
	return s_Instance.get();
}

MiniAudioEngine::UserConfiguration MiniAudioEngine::GetUserConfiguration() const
{
	std::scoped_lock lock(m_UserConfigurationMutex);
	return m_UserConfiguration;
}

void MiniAudioEngine::SetUserConfiguration(const UserConfiguration& configuration)
{
	std::scoped_lock lock(m_UserConfigurationMutex);
	m_UserConfiguration = configuration;
}

} // namespace Vorna
