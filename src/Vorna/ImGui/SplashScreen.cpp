#include "Vorna/ImGui/SplashScreen.h"

#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/SplashScreenLayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Vorna {

namespace {

std::atomic<SplashScreen*> s_ActiveSplashScreen = nullptr;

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
	return new SplashScreenLayer(*this);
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
	// Above 1 is a full bar; negative (and NaN) hide the bar.
	std::scoped_lock lock(m_StateMutex);
	m_Progress = std::isnan(progress) ? -1.0f : std::min(progress, 1.0f);
}

float SplashScreen::GetProgress() const
{
	std::scoped_lock lock(m_StateMutex);
	return m_Progress;
}

} // namespace Vorna
