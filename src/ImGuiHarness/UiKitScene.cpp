#include "UiKitScene.h"

#include "Vorna/Editor/UserMessage.h"
#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

namespace {

using Vorna::UserMessage;

constexpr int ChecksAfterFrame = 30;
constexpr const char* SplashWindow = "Pindo Engine 2026.1##VornaStartupSplash";
constexpr float SplashProgress = 0.5f;
constexpr UserMessage::Type ToastTypes[] = { UserMessage::Type::Info, UserMessage::Type::Warning, UserMessage::Type::Error };
constexpr const char* ToastTexts[] = { "Info message", "Warning message", "Error message" };
constexpr const char* ToastNames[] = { "info", "warning", "error" };

void PrintPoint(const char* name, float x, float y)
{
	std::printf("ui-kit check %s %d %d\n", name, int(x), int(y));
}

void PrintStyleColour(const char* name, ImGuiCol colour)
{
	const ImVec4 value = ImGui::GetStyleColorVec4(colour);
	std::printf("ui-kit colour %s %d %d %d\n", name, int(value.x * 255.0f + 0.5f), int(value.y * 255.0f + 0.5f), int(value.z * 255.0f + 0.5f));
}

} // namespace

std::optional<UiKitScene::Picture> UiKitScene::ParsePicture(std::string_view text)
{
	if (text == "splash")
		return Picture::Splash;
	if (text == "toasts")
		return Picture::Toasts;
	return std::nullopt;
}

UiKitScene::UiKitScene(Picture picture, glm::vec2 displaySize)
	: m_Picture(picture)
	, m_DisplaySize(displaySize)
	, m_SplashLayer(m_Splash)
{
	// The toasts' text is drawn in the editor's "Bold" font.
	const std::filesystem::path fonts = Vorna::FileSystem::TryGetEngineRoot() / "Resources" / "Fonts";
	if (!Vorna::ImGuiEx::Fonts::Has("Bold") && std::filesystem::is_directory(fonts))
		Vorna::LoadVornaFontsFrom(fonts);
	m_Splash.SetProgress(SplashProgress);
	m_Splash.SetStatus("Loading project...");
	if (picture == Picture::Toasts)
		for (size_t i = 0; i < std::size(ToastTypes); ++i)
			UserMessage::Show(ToastTypes[i], ToastTexts[i], 600.0f);
}

void UiKitScene::Draw()
{
	const ImVec2 displaySize(m_DisplaySize.x, m_DisplaySize.y);
	ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), displaySize, IM_COL32(16, 16, 16, 255));
	if (m_Picture == Picture::Splash)
	{
		m_SplashLayer.OnImGuiRender();
	}
	else
	{
		// Toasts draw into the current window: a transparent one over the whole display.
		ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
		ImGui::SetNextWindowSize(displaySize);
		ImGui::Begin("Viewport", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
		UserMessage::Render(ImGui::GetIO().DeltaTime, ImVec2(0.0f, 0.0f), displaySize);
		ImGui::End();
	}

	if (++m_Frame != ChecksAfterFrame)
		return;
	if (m_Picture == Picture::Splash)
		PrintSplashChecks();
	else
		PrintToastChecks();
	std::fflush(stdout);
}

void UiKitScene::PrintSplashChecks() const
{
	const ImGuiWindow* window = ImGui::FindWindowByName(SplashWindow);
	if (!window)
		return;
	const ImVec2 origin = window->Pos;
	// The picture: its accent band along the top and the robot arm's base.
	PrintPoint("band", origin.x + 480.0f, origin.y + 2.0f);
	PrintPoint("arm-base", origin.x + 680.0f, origin.y + 410.0f);
	// The progress bar as the splash lays it out: from 4 % of the width at 90 % of the height, 96 %
	// of the rest of the width long, one frame tall.
	const float left = origin.x + 0.04f * window->Size.x;
	const float length = 0.96f * (window->Size.x - 0.04f * window->Size.x);
	const float middle = origin.y + 0.9f * window->Size.y + ImGui::GetFrameHeight() * 0.5f;
	PrintPoint("bar-start", left, middle);
	PrintPoint("bar-end", left + length, middle);
	PrintStyleColour("bar-fill", ImGuiCol_PlotHistogram);
}

void UiKitScene::PrintToastChecks() const
{
	// Each box is 12 px from the left, stacked from 50 px down with 6 px gaps; its background shows
	// between the type icon (a 9 px circle 19 px in) and the text (38 px in).
	ImFont* font = Vorna::ImGuiEx::Fonts::Get("Bold");
	float y = UserMessage::k_FirstBoxOffsetY;
	for (size_t i = 0; i < std::size(ToastTexts); ++i)
	{
		const ImVec2 text = font->CalcTextSizeA(font->LegacySize, FLT_MAX, 0.0f, ToastTexts[i]);
		const UserMessage::Box box = UserMessage::LayoutBox({ 12.0f, y }, { text.x, text.y }, 1.0f, false);
		PrintPoint(ToastNames[i], box.Min.x + 33.0f, (box.Min.y + box.Max.y) * 0.5f);
		y = box.Max.y + UserMessage::k_BoxGap;
	}
}
