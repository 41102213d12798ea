#pragma once

#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/ImGui/SplashScreenLayer.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The harness's --ui-kit pictures for screen checks: "splash" is the start-up splash at half progress
// over a dark display; "toasts" is an info, a warning and an error message stacked over it. After
// its 30th frame (fade-ins done) the scene prints the points a check reads, one per line:
// "ui-kit check <name> <x> <y>" in display pixels, and "ui-kit colour <name> <r> <g> <b>" for
// colours that come from the ImGui style. Main thread, in an ImGui frame.
class UiKitScene
{
public:
	enum class Picture
	{
		Splash,
		Toasts
	};

	// "splash" or "toasts"; nothing for any other text.
	static std::optional<Picture> ParsePicture(std::string_view text);

	UiKitScene(Picture picture, glm::vec2 displaySize);

	void Draw();

private:
	void PrintSplashChecks() const;
	void PrintToastChecks() const;

	Picture m_Picture;
	glm::vec2 m_DisplaySize;
	Vorna::SplashScreen m_Splash;
	Vorna::SplashScreenLayer m_SplashLayer;
	int m_Frame = 0;
};
