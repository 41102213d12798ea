// Runs the engine's application with its ImGui layer (platform windows on) and shows two property
// grids holding one row of every kind, for a screen check on a virtual display. It runs in two
// phases, because an open modal box dims and blocks everything under it:
//
//  1. The harness holds the mouse button down on the "Mass" drag row, so that row is the active
//     item. Some frames after it became active it prints "outline at <x>,<y>": a point on the
//     middle of the top edge of the row's activity outline, in pixels of the main window.
//  2. After the standard-input line "next" it lets the mouse go and queues a message box through
//     ImGuiEx::ShowMessageBox. Once the box has been drawn for some frames it prints the box's
//     title, the viewport it lies in ("main" or "other") and the number of platform windows, then
//     the box's rectangle and a title-bar point and a body point with the colours the style gives
//     them (main-window pixels).
//
// The line "quit" or the end of standard input ends the run, as does --frames. Exits 77 without a
// display, 1 when the validation gate counted an error.
//
//   PropertyGridHarness [--frames=3600]

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/ImGui/ImGuiExMessageBox.h"
#include "Vorna/ImGui/ImGuiExPropertyChoices.h"
#include "Vorna/ImGui/ImGuiExPropertyGrid.h"
#include "Vorna/ImGui/ImGuiExPropertySliders.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Utilities/FileSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace Vorna;

constexpr const char* BoxTitle = "Harness message";
// Frames an item or a box is drawn before its points are printed: the screen then shows it.
constexpr int SettleFrames = 10;

std::atomic<bool> s_QuitRequested = false;
std::atomic<bool> s_NextRequested = false;

void ReadCommands()
{
	std::string line;
	while (std::getline(std::cin, line))
	{
		if (line == "next")
			s_NextRequested = true;
		if (line == "quit")
			break;
	}
	s_QuitRequested = true;
}

// A point in pixels of the main window.
ImVec2 InMainWindow(ImVec2 screen)
{
	const ImVec2 origin = ImGui::GetMainViewport()->Pos;
	return ImVec2(screen.x - origin.x, screen.y - origin.y);
}

std::string Rgb(ImGuiCol colour)
{
	const ImU32 packed = ImGui::GetColorU32(colour);
	return std::to_string((packed >> IM_COL32_R_SHIFT) & 0xff) + "," + std::to_string((packed >> IM_COL32_G_SHIFT) & 0xff) + ","
		+ std::to_string((packed >> IM_COL32_B_SHIFT) & 0xff);
}

// The values the rows edit.
struct RowValues
{
	std::string Name = "Rover";
	std::string Notes = "Two lines\nof notes";
	std::string ReadOnly = "read-only text";
	char Buffer[32] = "buffer text";
	bool Enabled = true;
	int Count = 4;
	float Mass = 12.5f;
	double Drag = 0.25;
	glm::vec2 Size { 1.0f, 2.0f };
	glm::vec3 Position { 1.0f, 2.0f, 3.0f };
	glm::vec4 Quaternion { 0.0f, 0.0f, 0.0f, 1.0f };
	glm::bvec3 LockAxes { true, false, true };
	glm::vec3 Tint { 0.2f, 0.6f, 0.9f };
	glm::vec4 Emission { 1.0f, 0.5f, 0.0f, 1.0f };
	PrefabFlags Flags = PrefabFlag_Root;
	TimeManager::RunnerConfig Runner;
	float Damping = 0.4f;
	int Quality = 3;
	glm::vec3 Gravity { 0.0f, -9.8f, 0.0f };
	int Seed = 7;
	int Shape = 1;
	int Mode = 2;
};

class GridLayer : public Layer
{
public:
	explicit GridLayer(uint64_t frameLimit) : Layer("PropertyGridHarness"), m_FrameLimit(frameLimit) {}

	void OnUpdate(Timestep) override
	{
		++m_Frame;
		if (s_QuitRequested || (m_FrameLimit > 0 && m_Frame >= m_FrameLimit))
			Application::Get().Close();
	}

	void OnImGuiRender() override
	{
		DrawFirstGrid();
		DrawSecondGrid();
		if (m_Phase == Phase::HoldRow)
			HoldMassRow();
		else
			ShowBox();
		ImGuiEx::RenderMessageBoxes();
	}

private:
	enum class Phase
	{
		HoldRow,
		ShowBox,
	};

	static void BeginGridWindow(const char* name, float x)
	{
		const ImVec2 origin = ImGui::GetMainViewport()->Pos;
		ImGui::SetNextWindowPos(ImVec2(origin.x + x, origin.y + 20.0f), ImGuiCond_Always);
		ImGui::SetNextWindowSize(ImVec2(600.0f, 780.0f), ImGuiCond_Always);
		ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
	}

	// Header, text, flag and scalar rows; the drag row held in the first phase comes first.
	void DrawFirstGrid()
	{
		BeginGridWindow("Properties", 20.0f);
		if (ImGuiEx::PropertyGridHeader("Rigid body"))
		{
			ImGuiEx::BeginPropertyGrid(2, "first", 0.35f);
			m_MassRowTop = ImGui::GetCursorScreenPos().y;
			m_MassColumnX = ImGui::GetWindowPos().x + ImGui::GetColumnOffset(1);
			m_MassID = ImGui::GetID("##Mass");
			ImGuiEx::Property("Mass", m_Values.Mass, 0.1f, 0.0f, 0.0f);
			ImGuiEx::Property("Drag", m_Values.Drag, 0.01f, 0.0, 1.0, "Linear drag");
			ImGuiEx::Property("Count", m_Values.Count, 0, 0);
			ImGuiEx::Property("Enabled", m_Values.Enabled);
			ImGuiEx::Property("Name", m_Values.Name);
			ImGuiEx::PropertyMultiline("Notes", m_Values.Notes);
			ImGuiEx::Property("Kind", static_cast<const std::string&>(m_Values.ReadOnly));
			ImGuiEx::Property("Source", "read-only characters");
			ImGuiEx::Property("Buffer", m_Values.Buffer, sizeof(m_Values.Buffer));
			ImGuiEx::Property("Prefab", m_Values.Flags, false);
			bool removeRunner = false;
			ImGuiEx::Property("Runner", m_Values.Runner, &removeRunner);
			ImGuiEx::EndPropertyGrid();
			ImGui::TreePop();
		}
		ImGui::End();
	}

	// Vector, colour, divider, button, slider, stepped-input and choice rows.
	void DrawSecondGrid()
	{
		BeginGridWindow("More properties", 640.0f);
		ImGuiEx::BeginPropertyGrid(2, "second", 0.35f);
		ImGuiEx::Property("Size", m_Values.Size);
		ImGuiEx::Property("Position", m_Values.Position);
		ImGuiEx::Property("Rotation", m_Values.Quaternion);
		ImGuiEx::Property("Lock axes", m_Values.LockAxes);
		ImGuiEx::PropertyColor("Tint", m_Values.Tint);
		ImGuiEx::PropertyColor("Emission", m_Values.Emission);
		ImGuiEx::PropertyDivider("Simulation");
		ImGuiEx::PropertyButton("Reset", "Reset values");
		ImGuiEx::PropertySlider("Damping", m_Values.Damping, 0.0f, 1.0f);
		ImGuiEx::PropertySlider("Quality", m_Values.Quality, 1, 5);
		ImGuiEx::PropertySlider("Gravity", m_Values.Gravity, -20.0f, 20.0f);
		ImGuiEx::PropertyInput("Seed", m_Values.Seed);
		static const char* shapes[] = { "Box", "Sphere", "Capsule" };
		ImGuiEx::PropertyDropdown("Shape", shapes, 3, &m_Values.Shape);
		static const std::map<int, const std::string_view> modes = { { 1, "Off" }, { 2, "Soft" }, { 3, "Hard" } };
		ImGuiEx::PropertyRadio("Mode", m_Values.Mode, modes);
		ImGuiEx::EndPropertyGrid();
		ImGui::End();
	}

	// Moves the mouse onto the Mass row's value, presses the button a frame later and keeps it
	// down; prints the outline point once the row has been the active item for a while.
	void HoldMassRow()
	{
		ImGuiIO& io = ImGui::GetIO();
		const ImVec2 press(m_MassColumnX + 60.0f, m_MassRowTop + 4.0f + ImGui::GetFrameHeight() * 0.5f);
		io.AddMousePosEvent(press.x, press.y);
		if (!m_ButtonDown && m_Frame > 2)
		{
			io.AddMouseButtonEvent(ImGuiMouseButton_Left, true);
			m_ButtonDown = true;
		}
		const ImGuiContext& g = *GImGui;
		m_ActiveFrames = ImGui::GetActiveID() == m_MassID && m_MassID != 0 ? m_ActiveFrames + 1 : 0;
		if (m_ActiveFrames == SettleFrames && !m_OutlinePrinted && g.ActiveIdWindow)
		{
			// The active item is also the navigation item, whose rectangle ImGui keeps each frame.
			const ImRect frame = ImGui::WindowRectRelToAbs(g.ActiveIdWindow, g.ActiveIdWindow->NavRectRel[ImGuiNavLayer_Main]);
			const ImVec2 point = InMainWindow(ImVec2(IM_TRUNC((frame.Min.x + frame.Max.x) * 0.5f), frame.Min.y - 1.0f));
			std::printf("outline at %d,%d\n", int(point.x), int(point.y));
			std::fflush(stdout);
			m_OutlinePrinted = true;
		}
		if (s_NextRequested)
		{
			io.AddMouseButtonEvent(ImGuiMouseButton_Left, false);
			m_Phase = Phase::ShowBox;
		}
	}

	// Queues the box once, and prints where it is once it has been drawn for a while.
	void ShowBox()
	{
		if (!m_BoxQueued)
		{
			ImGuiEx::ShowMessageBox(BoxTitle, [] {
				ImGui::TextWrapped("A message box queued while the property grids are open.");
				if (ImGui::Button("OK"))
					ImGui::CloseCurrentPopup();
			}, 420, 200, 0, 0, UINT32_MAX, UINT32_MAX, ImGuiEx::MessageBoxOptions_None);
			m_BoxQueued = true;
			return;
		}
		const ImGuiEx::MessageBoxData* box = ImGuiEx::FindMessageBox(BoxTitle);
		ImGuiWindow* window = box ? ImGui::FindWindowByName(box->Title.c_str()) : nullptr;
		m_BoxFrames = window && window->WasActive && box->IsOpen ? m_BoxFrames + 1 : 0;
		if (m_BoxFrames != SettleFrames || m_BoxPrinted)
			return;
		const ImGuiViewport* main = ImGui::GetMainViewport();
		std::printf("message box \"%s\" in viewport %s (id %u, main %u), platform windows %d\n", BoxTitle,
			window->Viewport == main ? "main" : "other", window->Viewport ? window->Viewport->ID : 0u, main->ID, ImGui::GetPlatformIO().Viewports.Size);
		const ImVec2 min = InMainWindow(window->Pos);
		std::printf("message box rect %d %d %d %d\n", int(min.x), int(min.y), int(window->Size.x), int(window->Size.y));
		// Right of a centred title and left of the close button; the body's bottom, under the content.
		const float titleHeight = window->TitleBarHeight;
		const ImVec2 title(min.x + window->Size.x - titleHeight - 30.0f, min.y + titleHeight * 0.5f);
		const ImVec2 body(min.x + window->Size.x * 0.5f, min.y + window->Size.y - 20.0f);
		std::printf("message box title bar at %d,%d colour %s\n", int(title.x), int(title.y), Rgb(ImGuiCol_TitleBgActive).c_str());
		std::printf("message box body at %d,%d colour %s\n", int(body.x), int(body.y), Rgb(ImGuiCol_PopupBg).c_str());
		std::fflush(stdout);
		m_BoxPrinted = true;
	}

	uint64_t m_FrameLimit;
	uint64_t m_Frame = 0;
	RowValues m_Values;
	Phase m_Phase = Phase::HoldRow;
	float m_MassRowTop = 0.0f;
	float m_MassColumnX = 0.0f;
	ImGuiID m_MassID = 0;
	bool m_ButtonDown = false;
	int m_ActiveFrames = 0;
	bool m_OutlinePrinted = false;
	bool m_BoxQueued = false;
	int m_BoxFrames = 0;
	bool m_BoxPrinted = false;
};

class HarnessApplication : public Application
{
public:
	HarnessApplication(const ApplicationSpecification& specification, uint64_t frameLimit) : Application(specification), m_FrameLimit(frameLimit) {}

	void OnInit() override { PushLayer(new GridLayer(m_FrameLimit)); }

private:
	uint64_t m_FrameLimit;
};

} // namespace

int main(int argc, char** argv)
{
	const CommandLineParser parser(argc, argv, {}, false);
	if (!std::getenv("DISPLAY"))
	{
		std::fprintf(stderr, "PropertyGridHarness needs a display\n");
		return 77;
	}
	RegisterGLFWWindowSystem();

	ApplicationSpecification specification;
	specification.Name = "PropertyGridHarness";
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded; // ImGui on the main thread: platform windows on
	specification.EnableImGui = true;
	specification.StartHidden = false;
	specification.StartMaximized = false;
	specification.WindowWidth = 1280.0f;
	specification.WindowHeight = 840.0f;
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
	auto* application = new HarnessApplication(specification, parser.GetNumber<uint64_t>("frames", 3600, 1));
	application->Run();
	delete application;
	ShutdownCore();

	if (VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return 0;
}
