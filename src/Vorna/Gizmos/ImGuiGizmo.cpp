#include "Vorna/Gizmos/ImGuiGizmo.h"

#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Math/Math.h"

#include <imgui.h>

#include <cmath>
#include <string>

namespace Vorna::Gizmos {

namespace {

// The drag label sits this far below the drag's start origin, pixels.
constexpr float LabelDrop = 110.0f;

void DrawDragLabel(const Gizmo& gizmo)
{
	if (!gizmo.ActiveDrag || !gizmo.ActiveDrag->Component)
		return;
	const std::string text = gizmo.ActiveDrag->Component->PreviewText(*gizmo.ActiveDrag);
	if (text.empty())
		return;
	const std::optional<glm::vec2> anchor = gizmo.Camera.ProjectToScreen(glm::vec3(gizmo.ActiveDrag->StartTransform[3]));
	if (!anchor)
		return;
	ImFont* font = ImGui::GetFont();
	const float fontSize = ImGui::GetFontSize();
	const ImVec2 textSize = font->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
	const ImVec2 boxSize(textSize.x + 16.0f, textSize.y + 8.0f);
	const ImVec2 min(anchor->x - boxSize.x * 0.5f, anchor->y + LabelDrop - boxSize.y * 0.5f);
	const ImVec2 max(min.x + boxSize.x, min.y + boxSize.y);
	ImDrawList* drawList = ImGui::GetForegroundDrawList();
	drawList->AddRectFilled(min, max, IM_COL32(28, 28, 30, 220), 4.0f);
	drawList->AddRect(min, max, IM_COL32(255, 255, 255, 32), 4.0f, 0, 1.0f);
	drawList->AddText(font, fontSize, ImVec2(min.x + 8.0f, min.y + 4.0f), IM_COL32_WHITE, text.data(), text.data() + text.size());
}

} // namespace

glm::mat4 ImGuiGizmo::GizmoTransform(const glm::mat4& transform)
{
	glm::mat4 result(1.0f);
	for (int column = 0; column < 3; ++column)
	{
		const glm::vec3 axis(transform[column]);
		const float length = glm::length(axis);
		// A zero or broken axis (a scale of 0, NaN) would spread NaN into every shape.
		result[column] = length > 1e-6f && std::isfinite(length) ? glm::vec4(axis / length, 0.0f) : glm::mat4(1.0f)[column];
	}
	result[3] = transform[3];
	return result;
}

void ImGuiGizmo::Run(Gizmo& gizmo, const Frame& frame) const
{
	// A matrix that decomposes into no transform (m[3][3] near zero) has no origin or rotation to
	// edit: nothing is drawn or started, and a drag on it ends as cancelled.
	glm::vec3 translation, scale;
	glm::quat rotation;
	if (!Math::DecomposeTransform(frame.Transform, translation, rotation, scale))
	{
		gizmo.Suspend();
		return;
	}

	Camera camera;
	camera.View = frame.View;
	camera.Projection = frame.Projection;
	camera.Position = frame.CameraPosition;
	camera.ViewportPos = { frame.Viewport.x, frame.Viewport.y };
	camera.ViewportSize = { frame.Viewport.z, frame.Viewport.w };
	camera.Orthographic = false;

	gizmo.Scale = Scale;
	gizmo.UpdateFrame(camera, GizmoTransform(frame.Transform));

	const ImGuiIO& io = ImGui::GetIO();
	InputFrame in;
	in.MousePos = { io.MousePos.x, io.MousePos.y };
	in.MouseDown = ImGui::IsMouseDown(ImGuiMouseButton_Left);
	in.MouseClicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left, false);
	in.MouseReleased = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
	in.Cancel = ImGui::IsKeyPressed(ImGuiKey_Escape, false);
	if (frame.Snap)
	{
		in.Constraints.Snap = 1;
		in.Constraints.FineSnap = io.KeyShift;
	}
	gizmo.Update(in, PickRadiusPixels);
	gizmo.Draw(ImGui::GetWindowDrawList());
	DrawDragLabel(gizmo);
}

} // namespace Vorna::Gizmos
