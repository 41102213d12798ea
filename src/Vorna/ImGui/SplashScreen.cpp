#include "Vorna/ImGui/SplashScreen.h"

#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"

#include <algorithm>
#include <atomic>

namespace Vorna {

namespace {

std::atomic<SplashScreen*> s_ActiveSplashScreen = nullptr;

// Draws the splash window through ImGui once the ImGui back end exists; until then it only holds
// the splash's place on the layer stack.
class SplashScreenLayer : public Layer
{
public:
	SplashScreenLayer() : Layer("SplashScreen") {}
};

} // namespace

SplashScreen::SplashScreen()
{
	s_ActiveSplashScreen = this;
}

SplashScreen::~SplashScreen()
{
	SplashScreen* self = this;
	s_ActiveSplashScreen.compare_exchange_strong(self, nullptr);
}

Layer* SplashScreen::CreateLayer()
{
	return new SplashScreenLayer();
}

void SplashScreen::ReportProgress(float progress, const std::string& status)
{
	SplashScreen* splash = s_ActiveSplashScreen;
	if (!splash)
	{
		VN_CORE_WARN("Splashscreen::ReportProgress - no active splashscreen");
		return;
	}
	splash->SetProgress(progress);
	splash->SetStatus(status);
	if (splash->m_FramePump)
		splash->m_FramePump();
}

void SplashScreen::SetStatus(const std::string& status)
{
	std::scoped_lock lock(m_StateMutex);
	m_Status = status;
}

std::string SplashScreen::GetStatus() const
{
	std::scoped_lock lock(m_StateMutex);
	return m_Status;
}

void SplashScreen::SetProgress(float progress)
{
	std::scoped_lock lock(m_StateMutex);
	m_Progress = std::clamp(progress, 0.0f, 1.0f);
}

float SplashScreen::GetProgress() const
{
	std::scoped_lock lock(m_StateMutex);
	return m_Progress;
}

} // namespace Vorna
