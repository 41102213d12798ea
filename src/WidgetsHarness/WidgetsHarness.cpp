// Shows the ImGuiEx widgets in a GLFW window through the engine's ImGui renderer: a toolbar of three
// buttons (the first active), a progress bar, a splitter and a small icon tree, and beside them a
// red image, a blue panel on a light canvas with the editor's shadow and a green image button.
// After the first frames it prints where the active toolbar button's centre and the image points
// are in the window and keeps drawing for the rest of its frames, so a screen reader can check
// those pixels. Needs a display (exit 77 without).
//
//   WidgetsHarness [--frames=300]

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/Window.h"
#include "Vorna/ImGui/ImGuiExImages.h"
#include "Vorna/ImGui/ImGuiExShadows.h"
#include "Vorna/ImGui/ImGuiExTreeNodeWithIcon.h"
#include "Vorna/ImGui/ImGuiExWidgets.h"
#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t ReportAfter = 30;

Vorna::ApplicationSpecification HarnessSpecification()
{
	Vorna::ApplicationSpecification specification;
	specification.Name = "WidgetsHarness";
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false; // the harness drives its own context
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.StartHidden = false;
	specification.StartMaximized = false;
	specification.WindowWidth = 900.0f;
	specification.WindowHeight = 500.0f;
	if (const std::filesystem::path engineRoot = Vorna::FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();
	return specification;
}

// The widgets panel; returns the active toolbar button's centre in window pixels.
ImVec2 DrawWidgets(float& splitterHeight)
{
	ImGui::SetNextWindowPos(ImVec2(20, 20));
	ImGui::SetNextWindowSize(ImVec2(500, 420));
	ImGui::Begin("Widgets", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
	static const std::array<Vorna::ImGuiEx::ToolbarButton, 3> buttons = {
		Vorna::ImGuiEx::ToolbarButton { nullptr, "Play", Vorna::ImGuiEx::ToolbarButtonFlags_Active, [] {} },
		Vorna::ImGuiEx::ToolbarButton { nullptr, "Pause", Vorna::ImGuiEx::ToolbarButtonFlags_None, [] {} },
		Vorna::ImGuiEx::ToolbarButton { nullptr, "Stop", Vorna::ImGuiEx::ToolbarButtonFlags_None, [] {} },
	};
	const ImVec2 anchor(ImGui::GetContentRegionAvail().x * 0.5f, ImGui::GetCursorPosY());
	const ImVec2 toolbar = Vorna::ImGuiEx::Toolbar("main", anchor, 20.0f, Vorna::ImGuiEx::ToolbarFlags::Center, buttons);
	// The first button sits 8 pixels inside the toolbar, 20 wide, centred vertically.
	const ImVec2 toolbarMin = ImGui::GetItemRectMin();
	const ImVec2 active(toolbarMin.x + 8.0f + 10.0f, toolbarMin.y + toolbar.y * 0.5f);

	Vorna::ImGuiEx::DrawMaskedProgressBar("Baking 40%", 0.4f);
	ImGui::BeginChild("top", ImVec2(0, splitterHeight), ImGuiChildFlags_Borders);
	if (ImGui::TreeNodeWithIcon(nullptr, "Robot", ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_SpanAvailWidth))
	{
		ImGui::TreeNodeWithIcon(nullptr, "Base", ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_Selected);
		ImGui::TreeNodeWithIcon(nullptr, "Arm", ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
		ImGui::TreePop();
	}
	ImGui::EndChild();
	Vorna::ImGuiEx::HorizontalSplitter("##split", splitterHeight);
	ImGui::TextUnformatted("Below the splitter");
	ImGui::End();
	return active;
}

// A 16 x 16 texture of one colour.
Vorna::Ref<Vorna::Texture2D> SolidTexture(uint8_t r, uint8_t g, uint8_t b)
{
	std::vector<uint8_t> pixels;
	for (int i = 0; i < 16 * 16; ++i)
		pixels.insert(pixels.end(), { r, g, b, 255 });
	Vorna::TextureSpecification specification;
	specification.Width = 16;
	specification.Height = 16;
	specification.GenerateMips = false;
	return Vorna::Texture2D::Create(specification, Vorna::Buffer(pixels.data(), pixels.size()));
}

struct ImagePoints
{
	ImVec2 Image;        // centre of the red image
	ImVec2 Panel;        // centre of the blue panel
	ImVec2 ShadowNear;   // 3 pixels below the panel, in its shadow
	ImVec2 Canvas;       // the canvas clear of any shadow
	ImVec2 ImageButton;  // centre of the green image button
};

// The image widgets' panel; returns where its points are in window pixels.
ImagePoints DrawImages(const Vorna::Ref<Vorna::Texture2D>& red, const Vorna::Ref<Vorna::Texture2D>& green, const Vorna::Ref<Vorna::Texture2D>& shadow)
{
	ImGui::SetNextWindowPos(ImVec2(540, 20));
	ImGui::SetNextWindowSize(ImVec2(340, 420));
	ImGui::Begin("Images", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
	ImagePoints points;
	Vorna::ImGuiEx::Image(red, ImVec2(64, 64));
	points.Image = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) * 0.5f, (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f);

	const ImVec2 canvasMin = ImGui::GetCursorScreenPos();
	const ImVec2 canvasMax(canvasMin.x + 300, canvasMin.y + 160);
	ImDrawList* drawList = ImGui::GetWindowDrawList();
	drawList->AddRectFilled(canvasMin, canvasMax, IM_COL32(220, 220, 220, 255));
	const ImVec2 panelMin(canvasMin.x + 60, canvasMin.y + 30);
	const ImVec2 panelMax(canvasMin.x + 240, canvasMin.y + 100);
	Vorna::ImGuiEx::DrawShadow(shadow, 20, panelMin, panelMax, 1.0f, 0.0f);
	drawList->AddRectFilled(panelMin, panelMax, IM_COL32(40, 90, 200, 255));
	ImGui::Dummy(ImVec2(300, 160));
	points.Panel = ImVec2((panelMin.x + panelMax.x) * 0.5f, (panelMin.y + panelMax.y) * 0.5f);
	points.ShadowNear = ImVec2(points.Panel.x, panelMax.y + 3);
	points.Canvas = ImVec2(points.Panel.x, panelMax.y + 45);

	Vorna::ImGuiEx::ImageButton(green, ImVec2(48, 48));
	points.ImageButton = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) * 0.5f, (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f);
	ImGui::End();
	return points;
}

} // namespace

int main(int argc, char** argv)
{
	const Vorna::CommandLineParser parser(argc, argv, {}, false);
	uint32_t frames = 300;
	if (parser.HaveOpt("frames"))
	{
		const std::string_view text = parser.GetOpt("frames");
		std::from_chars(text.data(), text.data() + text.size(), frames);
	}
	if (!std::getenv("DISPLAY"))
	{
		std::fprintf(stderr, "WidgetsHarness needs a display\n");
		return 77;
	}

	Vorna::InitializeCore();
	Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::Vulkan);
	Vorna::RegisterGLFWWindowSystem();
	int exitCode = 0;
	{
		auto application = std::make_unique<Vorna::Application>(HarnessSpecification());
		Vorna::Window& window = *application->GetWindow();
		Vorna::VulkanSwapChain* target = window.GetSwapChain();
		window.SetEventCallback([app = application.get()](Vorna::Event& event) { app->OnEvent(event); });
		window.Show();
		ImGuiContext* context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DeltaTime = 1.0f / 60.0f;

		Vorna::Renderer::BeginImmediateSubmission();
		auto renderer = std::make_unique<Vorna::ImGuiRenderer>();
		if (!target || !renderer->Init())
		{
			std::fprintf(stderr, "The ImGui renderer could not start (no device, no window, or no \"ImGui\" shader)\n");
			exitCode = 1;
		}
		float splitterHeight = 120.0f;
		Vorna::Ref<Vorna::Texture2D> red;
		Vorna::Ref<Vorna::Texture2D> green;
		Vorna::Ref<Vorna::Texture2D> shadow;
		if (exitCode == 0)
		{
			red = SolidTexture(255, 0, 0);
			green = SolidTexture(0, 200, 0);
			const std::filesystem::path shadowPath = Vorna::FileSystem::TryGetEngineRoot() / "Resources" / "Editor" / "Panels" / "Shadow.png";
			Vorna::TextureSpecification specification;
			specification.GenerateMips = false;
			specification.SamplerWrap = Vorna::TextureWrap::Clamp;
			shadow = Vorna::Texture2D::Create(specification, shadowPath);
		}
		for (uint32_t frame = 1; exitCode == 0 && frame <= frames; ++frame)
		{
			application->ProcessEvents();
			if (!application->IsRunning())
				break;
			const glm::vec2 logical = window.GetLogicalSize();
			io.DisplaySize = ImVec2(logical.x, logical.y);
			renderer->BeginFrame();
			ImGui::NewFrame();
			const ImVec2 active = DrawWidgets(splitterHeight);
			const ImagePoints points = DrawImages(red, green, shadow);
			ImGui::Render();
			if (target->BeginFrame())
			{
				renderer->RenderToSwapchain(ImGui::GetMainViewport(), target);
				target->Present();
			}
			if (Vorna::DeviceManager* deviceManager = Vorna::Application::GetGraphicsDeviceManager())
			{
				std::scoped_lock lock(Vorna::Renderer::GetGraphicsQueueLock());
				deviceManager->RunGarbageCollection();
			}
			if (frame == ReportAfter)
			{
				std::printf("active toolbar button at %d,%d\n", int(active.x), int(active.y));
				std::printf("image at %d,%d\npanel at %d,%d\nshadow at %d,%d\ncanvas at %d,%d\nimage button at %d,%d\n", int(points.Image.x),
					int(points.Image.y), int(points.Panel.x), int(points.Panel.y), int(points.ShadowNear.x), int(points.ShadowNear.y), int(points.Canvas.x),
					int(points.Canvas.y), int(points.ImageButton.x), int(points.ImageButton.y));
				std::fflush(stdout);
			}
		}
		red = nullptr;
		green = nullptr;
		shadow = nullptr;
		renderer->Shutdown();
		renderer.reset();
		Vorna::ImGuiRenderer::StaticShutdown();
		ImGui::DestroyContext(context);
		Vorna::Renderer::EndImmediateSubmission();
	}
	Vorna::ShutdownCore();
	return exitCode;
}
