// Runs the engine's application in its GLFW main window with ImGui off. Every frame a pass of its
// own clears the acquired back buffer to (0.2, 0.4, 0.6, 1). It prints, one line each and flushed:
// the window's sizes on the first frame, its events (cursor moves aside), the frame on which it
// became visible, the back buffer's size whenever it changes, and the state of key 65 (A) on every
// frame it is not None plus the first frame after. Escape or closing the window ends it; so does
// --frames. Exits 1 when the validation gate counted an error. --headless runs on the null window.
//
//   WindowHarness [--headless] [--frames=<count>] [--fps=<frames per second, default 60>]

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Input.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/RHI/CommandList.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace Vorna;

constexpr RHI::Color ClearColour{ 0.2f, 0.4f, 0.6f, 1.0f };

const char* KeyStateName(KeyState state)
{
	switch (state)
	{
		case KeyState::Pressed: return "Pressed";
		case KeyState::Held: return "Held";
		case KeyState::Released: return "Released";
		default: return "None";
	}
}

// Clears the acquired back buffer through the renderer's own command buffer and reports what the
// window does.
class HarnessLayer : public Layer
{
public:
	explicit HarnessLayer(uint64_t frameLimit) : Layer("WindowHarness"), m_FrameLimit(frameLimit) {}

	void OnAttach() override
	{
		if (Application::GetGraphicsDeviceManager() && Application::GetGraphicsDeviceManager()->GetDevice())
			m_CommandBuffer = Ref<RenderCommandBuffer>::Create(0, false, "WindowHarness clear");
	}

	void OnUpdate(Timestep) override
	{
		++m_Frame;
		Window& window = *Application::Get().GetWindow();
		if (m_Frame == 1)
			ReportSizes(window);
		if (!m_Visible && window.IsVisible())
		{
			m_Visible = true;
			Print("window visible");
		}
		ReportKey();
		if (m_CommandBuffer)
			Renderer::Submit([this] { RT_Clear(); });
		if (m_FrameLimit != 0 && m_Frame >= m_FrameLimit)
			Application::Get().Close();
	}

	void OnEvent(Event& event) override
	{
		if (event.GetEventType() == EventType::MouseMoved)
			return;
		Print(event.ToString());
		if (auto* key = dynamic_cast<KeyPressedEvent*>(&event); key && key->GetKeyCode() == KeyCode::Escape)
			Application::Get().Close();
	}

	uint64_t GetFrame() const { return m_Frame; }

private:
	// One line on stdout, flushed at once so a watching script sees it while the harness runs.
	void Print(const std::string& text) const
	{
		std::printf("frame %llu: %s\n", static_cast<unsigned long long>(m_Frame), text.c_str());
		std::fflush(stdout);
	}

	void ReportSizes(const Window& window) const
	{
		const glm::vec2 logical = window.GetLogicalSize();
		const glm::vec2 os = window.GetOsSize();
		const auto [width, height] = window.GetFramebufferPixelSize();
		char text[200];
		std::snprintf(text, sizeof(text), "window sizes: logical %gx%g, OS %gx%g, framebuffer %ux%u, pixel scale %g", logical.x, logical.y, os.x, os.y, width,
			height, window.GetPixelScale());
		Print(text);
	}

	void ReportKey()
	{
		const KeyState state = Input::GetKeyState(KeyCode::A);
		if (state != KeyState::None || m_LastKeyState != KeyState::None)
			Print(std::string("key 65 ") + KeyStateName(state) + " IsKeyPressed=" + (Input::IsKeyPressed(KeyCode::A) ? "1" : "0"));
		m_LastKeyState = state;
	}

	// Render thread: only a frame whose image was acquired has a current framebuffer.
	void RT_Clear()
	{
		VulkanSwapChain* swapChain = Application::Get().GetWindow()->GetSwapChain();
		RHI::IFramebuffer* framebuffer = swapChain ? swapChain->GetCurrentFramebuffer() : nullptr;
		if (!framebuffer)
			return;
		const RHI::FramebufferInfo& info = framebuffer->getFramebufferInfo();
		if (info.width != m_BackBufferWidth || info.height != m_BackBufferHeight)
		{
			m_BackBufferWidth = info.width;
			m_BackBufferHeight = info.height;
			Print("back buffer " + std::to_string(info.width) + "x" + std::to_string(info.height));
		}
		m_CommandBuffer->RT_Begin();
		RHI::utils::ClearColorAttachment(m_CommandBuffer->GetActiveCommandList(), framebuffer, 0, ClearColour);
		m_CommandBuffer->RT_End();
		m_CommandBuffer->RT_Wait(swapChain->GetCurrentAcquireSemaphore());
		m_CommandBuffer->RT_Submit();
	}

	uint64_t m_FrameLimit;
	uint64_t m_Frame = 0;
	bool m_Visible = false;
	KeyState m_LastKeyState = KeyState::None;
	uint32_t m_BackBufferWidth = 0;
	uint32_t m_BackBufferHeight = 0;
	Ref<RenderCommandBuffer> m_CommandBuffer;
};

class WindowHarnessApplication : public Application
{
public:
	WindowHarnessApplication(const ApplicationSpecification& specification, uint64_t frameLimit)
		: Application(specification), m_FrameLimit(frameLimit) {}

	void OnInit() override
	{
		m_Layer = new HarnessLayer(m_FrameLimit);
		PushLayer(m_Layer);
	}

	uint64_t GetFramesRun() const { return m_Layer ? m_Layer->GetFrame() : 0; }

private:
	uint64_t m_FrameLimit;
	HarnessLayer* m_Layer = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
	const CommandLineParser parser(argc, argv, { "headless" }, false);
	const bool headless = parser.HaveOpt("headless");
	if (!headless)
		RegisterGLFWWindowSystem();

	ApplicationSpecification specification;
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false;
	specification.StartHidden = headless;
	specification.StartMaximized = false;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.FrameRateLimit = parser.GetNumber<uint32_t>("fps", 60);

	InitializeCore();
	// The window's own messages (creation, pixel-scale changes) are what this harness is for.
	Log::SetTagDetails("GLFW", { true, Log::Level::Info });
	auto* application = new WindowHarnessApplication(specification, parser.GetNumber<uint64_t>("frames", 0));
	application->Run();
	const uint64_t frames = application->GetFramesRun();
	delete application;
	ShutdownCore();

	std::printf("ran %llu frames\n", static_cast<unsigned long long>(frames));
	if (VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return 0;
}
