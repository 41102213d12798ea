#pragma once

#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Ref.h"

namespace Vorna {

class SplashScreen;
class Texture2D;

// Draws the start-up splash into the current ImGui frame: a borderless 960 x 480 window centred on
// the first monitor's work area (or the main viewport when the platform lists no monitor) showing
// the compiled-in picture (a plain backdrop without a renderer) under the title, the version, the
// status line and, when there is progress, a progress bar. Main thread; needs the fonts
// "SplashTitle", "SplashSubtitle" and "SplashStatus".
class SplashScreenLayer : public Layer
{
public:
	explicit SplashScreenLayer(SplashScreen& splash);

	~SplashScreenLayer() override;

	void OnImGuiRender() override;

private:
	void DrawPicture();

	SplashScreen& m_Splash;
	Ref<Texture2D> m_Picture;
	bool m_PictureLoaded = false;
};

} // namespace Vorna
