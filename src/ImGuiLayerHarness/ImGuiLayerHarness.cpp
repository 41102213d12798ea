// Runs the engine's application with its ImGui layer: one ImGui window "Hello" with a line of text,
// a text field and a combo whose list reaches past the right edge of the main window (so, in a GLFW
// window, the open list becomes a platform window of its own). It prints, one line each and flushed:
// "geometry <name> x y w h" for the Hello window's body, its text row, the text field and the combo
// (logical units, relative to the main window) once they are laid out, "text: <field>" whenever the
// field changes, "combo open"/"combo closed", and "settings <path>" with the ImGui settings file.
// Standard-input lines steer it: with --hold it waits for one before its first frame (the files
// start-up wrote can be inspected), and "quit" ends it. --frames ends it after that many frames;
// with --headless it runs on the offscreen target and --png=<file> writes the last frame drawn.
// Exits 1 when the validation gate counted an error or the PNG could not be written.
//
//   ImGuiLayerHarness [--headless] [--frames=<count>] [--png=<file>] [--hold]

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Utilities/FileSystem.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace Vorna;

constexpr int ComboChoices = 8;

std::atomic<bool> s_QuitRequested = false;
std::atomic<bool> s_Released = false;

uint64_t ReadNumber(const CommandLineParser& parser, const char* name, uint64_t fallback)
{
	if (!parser.HaveOpt(name))
		return fallback;
	const std::string_view text = parser.GetOpt(name);
	uint64_t value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Standard input: the first line (or its end) releases a held start, "quit" ends the run.
void ReadCommands()
{
	std::string line;
	while (std::getline(std::cin, line))
	{
		s_Released = true;
		if (line == "quit")
		{
			s_QuitRequested = true;
			break;
		}
	}
	s_Released = true;
}

void PrintRect(const char* name, ImVec2 min, ImVec2 max)
{
	const ImVec2 origin = ImGui::GetMainViewport()->Pos;
	std::printf("geometry %s %d %d %d %d\n", name, int(min.x - origin.x), int(min.y - origin.y), int(max.x - min.x), int(max.y - min.y));
}

class HarnessLayer : public Layer
{
public:
	HarnessLayer(uint64_t frameLimit, std::string pngPath) : Layer("ImGuiLayerHarness"), m_FrameLimit(frameLimit), m_PngPath(std::move(pngPath)) {}

	void OnUpdate(Timestep) override
	{
		++m_Frame;
		if (m_Frame == 1)
		{
			const char* settings = ImGui::GetIO().IniFilename;
			std::printf("settings %s\n", settings ? settings : "(none)");
			std::fflush(stdout);
		}
		const bool last = s_QuitRequested || (m_FrameLimit > 0 && m_Frame >= m_FrameLimit);
		if (!last)
			return;
		if (!m_PngPath.empty())
			WritePng();
		Application::Get().Close();
	}

	void OnImGuiRender() override
	{
		DrawHello();
		DrawChoices();
		if (m_Frame == 3)
		{
			// The body below the widgets, clear of them.
			PrintRect("body", ImVec2(m_HelloMin.x, m_HelloMax.y - 30.0f), m_HelloMax);
			PrintRect("text", m_TextMin, m_TextMax);
			PrintRect("field", m_FieldMin, m_FieldMax);
			PrintRect("combo", m_ComboMin, m_ComboMax);
			PrintRect("window", m_HelloMin, m_HelloMax);
			std::fflush(stdout);
		}
	}

private:
	void DrawHello()
	{
		ImGui::SetNextWindowPos(ImGui::GetMainViewport()->Pos + ImVec2(40.0f, 40.0f), ImGuiCond_Always);
		ImGui::SetNextWindowSize(ImVec2(360.0f, 220.0f), ImGuiCond_Always);
		ImGui::Begin("Hello", nullptr, ImGuiWindowFlags_NoSavedSettings);
		ImGui::TextUnformatted("Hello from the ImGui layer");
		m_TextMin = ImGui::GetItemRectMin();
		m_TextMax = ImGui::GetItemRectMax();
		if (ImGui::InputText("Field", m_Field, sizeof(m_Field)))
		{
			std::printf("text: %s\n", m_Field);
			std::fflush(stdout);
		}
		m_FieldMin = ImGui::GetItemRectMin();
		m_FieldMax = ImGui::GetItemRectMax();
		m_HelloMin = ImGui::GetWindowPos();
		m_HelloMax = m_HelloMin + ImGui::GetWindowSize();
		ImGui::End();
	}

	// The combo sits near the main window's right edge and its choices are wider than what is left.
	void DrawChoices()
	{
		const ImGuiViewport* main = ImGui::GetMainViewport();
		ImGui::SetNextWindowPos(ImVec2(main->Pos.x + main->Size.x - 200.0f, main->Pos.y + 40.0f), ImGuiCond_Always);
		ImGui::SetNextWindowSize(ImVec2(180.0f, 80.0f), ImGuiCond_Always);
		ImGui::Begin("Choices", nullptr, ImGuiWindowFlags_NoSavedSettings);
		ImGui::SetNextItemWidth(120.0f);
		const bool open = ImGui::BeginCombo("##choice", ChoiceName(m_Choice).c_str());
		m_ComboMin = ImGui::GetItemRectMin();
		m_ComboMax = ImGui::GetItemRectMax();
		if (open)
		{
			for (int i = 0; i < ComboChoices; ++i)
			{
				if (ImGui::Selectable(ChoiceName(i).c_str(), i == m_Choice))
					m_Choice = i;
			}
			ImGui::EndCombo();
		}
		if (open != m_ComboOpen)
		{
			m_ComboOpen = open;
			std::printf("combo %s\n", open ? "open" : "closed");
			std::fflush(stdout);
		}
		ImGui::End();
	}

	static std::string ChoiceName(int index) { return "A choice far wider than the space beside it, number " + std::to_string(index + 1); }

	void WritePng()
	{
		// Frames execute one frame late: the image acquired last holds the last frame drawn.
		auto* target = dynamic_cast<OffscreenSwapChain*>(Application::Get().GetWindow()->GetSwapChain());
		if (!target || !target->WritePNG(target->GetCurrentBackBufferIndex(), m_PngPath))
		{
			std::fprintf(stderr, "The last frame could not be written to %s\n", m_PngPath.c_str());
			m_PngFailed = true;
			return;
		}
		std::printf("wrote %s\n", m_PngPath.c_str());
	}

public:
	bool m_PngFailed = false;

private:
	uint64_t m_FrameLimit;
	std::string m_PngPath;
	uint64_t m_Frame = 0;
	char m_Field[64] = {};
	int m_Choice = 0;
	bool m_ComboOpen = false;
	ImVec2 m_HelloMin, m_HelloMax, m_TextMin, m_TextMax, m_FieldMin, m_FieldMax, m_ComboMin, m_ComboMax;
};

class HarnessApplication : public Application
{
public:
	HarnessApplication(const ApplicationSpecification& specification, uint64_t frameLimit, std::string pngPath)
		: Application(specification), m_FrameLimit(frameLimit), m_PngPath(std::move(pngPath)) {}

	void OnInit() override
	{
		m_Layer = new HarnessLayer(m_FrameLimit, m_PngPath);
		PushLayer(m_Layer);
	}

	// The null window never counts as visible, and the application draws nothing into a window that
	// is not: headless, the harness drives the frames itself, each presented to the offscreen target.
	void RunHeadless()
	{
		OnInit();
		while (IsRunning())
		{
			ProcessEvents();
			SubmitFrame(false);
		}
	}

	bool PngFailed() const { return m_Layer && m_Layer->m_PngFailed; }

private:
	uint64_t m_FrameLimit;
	std::string m_PngPath;
	HarnessLayer* m_Layer = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
	const CommandLineParser parser(argc, argv, { "headless", "hold" }, false);
	const bool headless = parser.HaveOpt("headless");
	if (!headless)
		RegisterGLFWWindowSystem();

	ApplicationSpecification specification;
	specification.Name = "ImGuiLayerHarness";
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = true;
	specification.StartHidden = headless;
	specification.StartMaximized = false;
	specification.WindowWidth = 800.0f;
	specification.WindowHeight = 600.0f;
	specification.VSync = false;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	specification.FrameRateLimit = 60;
	if (const std::filesystem::path engineRoot = FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();

	std::thread(ReadCommands).detach();
	InitializeCore();
	auto* application = new HarnessApplication(specification, ReadNumber(parser, "frames", 0), parser.HaveOpt("png") ? std::string(parser.GetOpt("png")) : std::string());
	std::printf("attached\n");
	std::fflush(stdout);
	if (parser.HaveOpt("hold"))
	{
		while (!s_Released)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	if (headless)
		application->RunHeadless();
	else
		application->Run();
	const bool pngFailed = application->PngFailed();
	delete application;
	ShutdownCore();

	if (VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return pngFailed ? 1 : 0;
}
