#include "Vorna/ImGui/SplashScreenLayer.h"

#include "Vorna/Core/Buffer.h"
#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiFonts.h"
#include "Vorna/ImGui/SplashPicture.h"
#include "Vorna/ImGui/SplashScreen.h"
#include "Vorna/Renderer/Texture.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace Vorna {

namespace {

constexpr ImVec2 k_WindowSize(960.0f, 480.0f);
constexpr ImVec4 k_TextColour(0.1f, 0.1f, 0.1f, 1.0f);
// Shown where the picture cannot be: a run without a renderer, or before its texture exists.
constexpr ImU32 k_Backdrop = IM_COL32(226, 232, 238, 255);
constexpr ImGuiViewportFlags k_ViewportFlags = ImGuiViewportFlags_NoDecoration | ImGuiViewportFlags_NoAutoMerge;
constexpr ImGuiWindowFlags k_WindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize
	| ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse
	| ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavInputs
	| ImGuiWindowFlags_NoNavFocus | ImGuiWindowFlags_NoDocking;

ImVec2 SplashCentre()
{
	const ImGuiPlatformIO& platform = ImGui::GetPlatformIO();
	if (platform.Monitors.Size > 0)
	{
		const ImGuiPlatformMonitor& monitor = platform.Monitors[0];
		return ImVec2(monitor.WorkPos.x + monitor.WorkSize.x * 0.5f, monitor.WorkPos.y + monitor.WorkSize.y * 0.5f);
	}
	const ImGuiViewport* viewport = ImGui::GetMainViewport();
	return ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f);
}

// The text goes through TextUnformatted so a status holding "%" is shown as written.
void DrawText(const char* fontName, const char* text, float heightFraction)
{
	ImVec2 windowSize = ImGui::GetWindowSize();
	ImGui::SetCursorPos(ImVec2(0.04f * windowSize.x, heightFraction * windowSize.y));
	// The editor's fonts may not be loaded yet (a start without its resources): ImGui's default then.
	ImGuiEx::Fonts::PushFont(fontName);
	ImGui::PushStyleColor(ImGuiCol_Text, k_TextColour);
	ImGui::TextUnformatted(text);
	ImGui::PopStyleColor();
	ImGuiEx::Fonts::PopFont();
}

Ref<Texture2D> LoadPicture()
{
	const std::span<const uint8_t> png = GetSplashPicturePng();
	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA; // drawn as stored: ImGui's colours are not linearised either
	specification.Height = 0; // the bytes are an encoded file
	specification.GenerateMips = false;
	specification.SamplerWrap = TextureWrap::Clamp;
	specification.DebugName = "SplashPicture";
	return Texture2D::Create(specification, Buffer(const_cast<uint8_t*>(png.data()), png.size()));
}

} // namespace

SplashScreenLayer::SplashScreenLayer(SplashScreen& splash)
	: Layer("SplashScreen")
	, m_Splash(splash)
{
}

SplashScreenLayer::~SplashScreenLayer() = default;

void SplashScreenLayer::DrawPicture()
{
	// Without a renderer that takes ImGui's textures there is nothing to draw a picture with.
	if (!m_PictureLoaded && (ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasTextures))
	{
		m_Picture = LoadPicture();
		m_PictureLoaded = true;
	}
	const ImVec2 windowPos = ImGui::GetWindowPos();
	const ImVec2 windowEnd(windowPos.x + k_WindowSize.x, windowPos.y + k_WindowSize.y);
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddRectFilled(windowPos, windowEnd, k_Backdrop);
	if (!m_Picture)
		return;
	if (const ImTextureID picture = ImGuiEx::GetTextureID(m_Picture))
		drawList->AddImage(ImTextureRef(picture), windowPos, windowEnd);
}

void SplashScreenLayer::OnImGuiRender()
{
	// The layer may sit on the stack of an application whose ImGui pass starts no frame.
	const ImGuiContext* context = ImGui::GetCurrentContext();
	if (!context || !context->WithinFrameScope)
		return;

	ImGuiID viewportId = ImGui::GetID("VornaStartupSplashViewport");
	ImGui::SetNextWindowViewport(viewportId);
	ImGui::SetNextWindowSize(k_WindowSize, ImGuiCond_Always);
	ImGui::SetNextWindowPos(SplashCentre(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
	ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
	ImGui::SetNextWindowFocus();
	ImGuiWindowClass windowClass;
	windowClass.ClassId = viewportId;
	windowClass.ViewportFlagsOverrideSet = k_ViewportFlags;
	ImGui::SetNextWindowClass(&windowClass);

	ImGui::Begin("Pindo Engine 2026.1##VornaStartupSplash", nullptr, k_WindowFlags);
	DrawPicture();
	if (ImGuiViewport* viewport = ImGui::GetWindowViewport())
		viewport->Flags |= k_ViewportFlags;
	ImGui::Dummy(ImVec2(0.0f, std::max(0.18f * ImGui::GetContentRegionAvail().y, 0.0f)));

	DrawText("SplashTitle", "Pindo Engine", 0.6f);
	DrawText("SplashSubtitle", "2026.1", 0.72f);
	const std::string status = m_Splash.GetStatus();
	DrawText("SplashStatus", status.c_str(), 0.82f);

	// The cursor moves only when an item follows: ImGui rejects a cursor move that nothing uses.
	const float progress = m_Splash.GetProgress();
	if (progress >= 0.0f)
	{
		ImVec2 windowSize = ImGui::GetWindowSize();
		ImGui::SetCursorPos(ImVec2(0.04f * windowSize.x, 0.9f * windowSize.y));
		ImGui::ProgressBar(std::min(progress, 1.0f), ImVec2(0.96f * ImGui::GetContentRegionAvail().x, 0.0f), "");
	}
	ImGui::End();
	ImGui::PopStyleVar(3);
}

} // namespace Vorna
