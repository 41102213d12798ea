#include "UiKitScene.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/ImGui/ImGuiExAudioListenerEdit.h"
#include "Vorna/ImGui/ImGuiExSearchPopups.h"
#include "Vorna/Project/Project.h"
#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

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

void PrintColour(const char* name, ImVec4 value)
{
	std::printf("ui-kit colour %s %d %d %d\n", name, int(value.x * 255.0f + 0.5f), int(value.y * 255.0f + 0.5f), int(value.z * 255.0f + 0.5f));
}

constexpr const char* PickerPopup = "ARSP";
// Opaque colours for what the checks read, so that no blending stands between style and pixel.
const ImVec4 PanelBackground(0.10f, 0.10f, 0.12f, 1.0f);
const ImVec4 HeaderColour(0.20f, 0.45f, 0.70f, 1.0f);
const ImVec4 FieldColour(0.55f, 0.20f, 0.30f, 1.0f);

// A row of no height that notes where the row before it lies (the property grid's last field).
class RowProbe : public Vorna::Properties::PropertyEditBase
{
public:
	explicit RowProbe(glm::vec4& rect) : m_Rect(rect) {}
	bool DisplayEdit(Vorna::Flags<Vorna::Properties::EEditOptions>) override
	{
		const ImVec2 min = ImGui::GetItemRectMin();
		const ImVec2 max = ImGui::GetItemRectMax();
		m_Rect = glm::vec4(min.x, min.y, max.x, max.y);
		return false;
	}
	void SetCallbackHandler(Vorna::Properties::CallbackHandler&) override {}

private:
	glm::vec4& m_Rect;
};

} // namespace

std::optional<UiKitScene::Picture> UiKitScene::ParsePicture(std::string_view text)
{
	if (text == "splash")
		return Picture::Splash;
	if (text == "toasts")
		return Picture::Toasts;
	if (text == "pickers")
		return Picture::Pickers;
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
	if (picture == Picture::Pickers)
		SetUpPickers();
}

UiKitScene::~UiKitScene()
{
	m_Group.reset();
	if (m_Assets)
	{
		m_Assets->Shutdown();
		Vorna::Project::SetActiveState(nullptr, nullptr);
		m_Assets = nullptr;
		std::error_code ignored;
		std::filesystem::remove_all(m_ProjectFolder, ignored);
	}
}

void UiKitScene::SetUpPickers()
{
	using namespace Vorna;
	m_ProjectFolder = std::filesystem::temp_directory_path() / ("UiKitPickers-" + std::to_string(getpid()));
	std::filesystem::create_directories(m_ProjectFolder / "Assets");
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = m_ProjectFolder;
	Project::SetActiveState(project, nullptr);
	m_Assets = Ref<EditorAssetManager>::Create();
	Project::SetActiveState(project, m_Assets);
	const char* paths[] = { "Textures/Rock.png", "Textures/Sand.png", "Textures/grass.png" };
	for (uint64_t i = 0; i < std::size(paths); ++i)
	{
		AssetMetadata metadata;
		metadata.Handle = 100 + i;
		metadata.Type = AssetType::Texture;
		metadata.FilePath = paths[i];
		m_Assets->SetMetadata(metadata.Handle, metadata);
	}
	m_Listener = std::make_unique<AudioListenerComponent>();
	m_Group = Properties::PropertyEditGroup::CreateFrom(*m_Listener);
	m_Group->AddEdit(std::make_shared<RowProbe>(m_RowRect));
}

void UiKitScene::DrawPickers()
{
	ImGui::PushStyleColor(ImGuiCol_WindowBg, PanelBackground);
	ImGui::PushStyleColor(ImGuiCol_Header, HeaderColour);
	ImGui::PushStyleColor(ImGuiCol_HeaderHovered, HeaderColour);
	ImGui::PushStyleColor(ImGuiCol_FrameBg, FieldColour);
	ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
	ImGui::SetNextWindowSize(ImVec2(420.0f, 400.0f));
	ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
	const ImVec2 headerTop = ImGui::GetCursorScreenPos();
	m_Group->DisplayGroupEdit(Vorna::Properties::EEditGroupOptions::None, Vorna::Properties::EEditOptions::None);
	m_HeaderRect = glm::vec4(headerTop.x, headerTop.y, headerTop.x + ImGui::GetContentRegionAvail().x, headerTop.y + ImGui::GetFontSize() + 12.0f);
	if (m_Frame == 0)
		ImGui::OpenPopup(PickerPopup);
	Vorna::UUID selected = 101;
	bool cleared = false;
	ImGui::SetNextWindowPos(ImVec2(520.0f, 60.0f));
	Vorna::ImGuiEx::Widgets::AssetSearchPopup(PickerPopup, Vorna::AssetType::Texture, selected, &cleared, "Search Assets", ImVec2(280.0f, 0.0f));
	ImGui::End();
	ImGui::PopStyleColor(4);
}

void UiKitScene::PrintPickerChecks() const
{
	const ImGuiContext& g = *GImGui;
	if (g.OpenPopupStack.empty() || !g.OpenPopupStack.back().Window)
	{
		std::printf("ui-kit: the asset picker is not open\n");
		return;
	}
	const ImGuiWindow* popup = g.OpenPopupStack.back().Window;
	// The header: its framed band, right of its title. The row: the last field's left end, clear of
	// its centred text. The search field: its right part, clear of the hint and the magnifier.
	PrintPoint("header", m_HeaderRect.z - 12.0f, (m_HeaderRect.y + m_HeaderRect.w) * 0.5f);
	PrintColour("header", HeaderColour);
	PrintPoint("row", m_RowRect.x + 4.0f, (m_RowRect.y + m_RowRect.w) * 0.5f);
	PrintColour("row", FieldColour);
	const float searchMiddle = popup->DC.CursorStartPos.y + 2.0f + ImGui::GetFrameHeight() * 0.5f;
	PrintPoint("search", popup->Pos.x + popup->Size.x - 20.0f, searchMiddle);
	PrintColour("search", FieldColour);
	// The popup's own grey below the search field's left end, where the frame's padding shows.
	PrintPoint("popup", popup->Pos.x + 2.0f, searchMiddle);
	PrintColour("popup", ImVec4(0.2258824f, 0.2258824f, 0.2258824f, 1.0f));
}

void UiKitScene::Draw()
{
	const ImVec2 displaySize(m_DisplaySize.x, m_DisplaySize.y);
	ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), displaySize, IM_COL32(16, 16, 16, 255));
	if (m_Picture == Picture::Splash)
	{
		m_SplashLayer.OnImGuiRender();
	}
	else if (m_Picture == Picture::Pickers)
	{
		DrawPickers();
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
	else if (m_Picture == Picture::Pickers)
		PrintPickerChecks();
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
