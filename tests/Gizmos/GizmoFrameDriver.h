#pragma once

#include "Gizmos/GizmoTestWorld.h"

#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/ImGuiGizmo.h"

#include <imgui.h>

#include <optional>
#include <vector>

namespace Vorna::Gizmos::Testing {

// Runs a gizmo through ImGui frames with synthetic mouse and keys, as the viewport does: an
// 800 x 600 window over the fixed camera's viewport. Needs a current ImGui context.
struct GizmoFrameDriver
{
	GizmoFrameDriver()
	{
		const Camera camera = FixedCamera();
		Frame.View = camera.View;
		Frame.Projection = camera.Projection;
		Frame.CameraPosition = camera.Position;
		Frame.Viewport = { 0, 0, 800, 600 };
	}

	// One frame with the mouse at `mouse`, the left button put down or up when `button` is given and
	// Escape tapped when `escape`; returns how many vertices the gizmo drew into the window.
	int Run(Gizmo& gizmo, glm::vec2 mouse, std::optional<bool> button = std::nullopt, bool escape = false)
	{
		ImGuiIO& io = ImGui::GetIO();
		io.AddMousePosEvent(mouse.x, mouse.y);
		if (button)
			io.AddMouseButtonEvent(ImGuiMouseButton_Left, *button);
		if (escape)
			io.AddKeyEvent(ImGuiKey_Escape, true);
		ImGui::NewFrame();
		ImGui::SetNextWindowPos(ImVec2(0, 0));
		ImGui::SetNextWindowSize(ImVec2(800, 600));
		ImGui::Begin("Viewport", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
		const ImVector<ImDrawVert>& window = ImGui::GetWindowDrawList()->VtxBuffer;
		const int before = window.Size;
		Driver.Run(gizmo, Frame);
		Drawn.assign(window.begin() + before, window.end());
		const ImVector<ImDrawVert>& foreground = ImGui::GetForegroundDrawList()->VtxBuffer;
		Foreground.assign(foreground.begin(), foreground.end());
		ImGui::End();
		ImGui::Render();
		if (escape)
			io.AddKeyEvent(ImGuiKey_Escape, false);
		return static_cast<int>(Drawn.size());
	}

	ImGuiGizmo Driver;
	ImGuiGizmo::Frame Frame;
	// The gizmo's vertices in the window's draw list, and the foreground list's (the drag label), of
	// the last frame.
	std::vector<ImDrawVert> Drawn;
	std::vector<ImDrawVert> Foreground;
};

} // namespace Vorna::Gizmos::Testing
