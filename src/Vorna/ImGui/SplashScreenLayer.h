#pragma once

#include "Vorna/Core/Layer.h"

namespace Vorna {

class SplashScreen;

// Draws the start-up splash into the current ImGui frame: a borderless 960 x 480 window centred on
// the first monitor's work area (or the main viewport when the platform lists no monitor) with the
// title, the version, the status line and, when there is progress, a progress bar. Main thread;
// needs the fonts "SplashTitle", "SplashSubtitle" and "SplashStatus".
class SplashScreenLayer : public Layer
{
public:
	explicit SplashScreenLayer(SplashScreen& splash);

	void OnImGuiRender() override;

private:
	SplashScreen& m_Splash;
};

} // namespace Vorna
