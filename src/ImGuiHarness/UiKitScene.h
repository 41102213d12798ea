#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/ImGui/SplashScreenLayer.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {
class EditorAssetManager;
struct AudioListenerComponent;
namespace Properties {
class PropertyEditGroup;
}
} // namespace Vorna

// The harness's --ui-kit pictures for screen checks: "splash" is the start-up splash at half progress
// over a dark display; "toasts" is an info, a warning and an error message stacked over it;
// "pickers" is an open asset picker over a small registry beside the audio listener's property
// group, with the style's colours made opaque so that a pixel reads as one colour. After
// its 30th frame (fade-ins done) the scene prints the points a check reads, one per line:
// "ui-kit check <name> <x> <y>" in display pixels, and "ui-kit colour <name> <r> <g> <b>" for
// colours that come from the ImGui style. Main thread, in an ImGui frame.
class UiKitScene
{
public:
	enum class Picture
	{
		Splash,
		Toasts,
		Pickers
	};

	// "splash", "toasts" or "pickers"; nothing for any other text.
	static std::optional<Picture> ParsePicture(std::string_view text);

	UiKitScene(Picture picture, glm::vec2 displaySize);
	~UiKitScene();

	void Draw();

private:
	void PrintSplashChecks() const;
	void PrintToastChecks() const;
	void SetUpPickers();
	void DrawPickers();
	void PrintPickerChecks() const;

	Picture m_Picture;
	glm::vec2 m_DisplaySize;
	Vorna::SplashScreen m_Splash;
	Vorna::SplashScreenLayer m_SplashLayer;
	int m_Frame = 0;
	// The pickers picture: a project of its own in a temporary folder, and what the checks read.
	std::filesystem::path m_ProjectFolder;
	Vorna::Ref<Vorna::EditorAssetManager> m_Assets;
	std::unique_ptr<Vorna::AudioListenerComponent> m_Listener;
	std::unique_ptr<Vorna::Properties::PropertyEditGroup> m_Group;
	glm::vec4 m_HeaderRect{ 0.0f };
	glm::vec4 m_RowRect{ 0.0f };
};
