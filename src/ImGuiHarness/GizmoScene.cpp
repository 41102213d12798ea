#include "GizmoScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

namespace {

using Vorna::Gizmos::TransformGizmo;

const glm::vec3 CameraPosition { 5.0f, 4.0f, 7.0f };
const glm::vec3 Axes[3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
const char* const AxisNames[3] = { "X", "Y", "Z" };

} // namespace

std::optional<TransformGizmo::Op> GizmoScene::ParseOperation(std::string_view text)
{
	if (text == "translate")
		return TransformGizmo::Op::Translate;
	if (text == "rotate")
		return TransformGizmo::Op::Rotate;
	if (text == "scale")
		return TransformGizmo::Op::Scale;
	if (text == "universal")
		return TransformGizmo::Op::Universal;
	return std::nullopt;
}

GizmoScene::GizmoScene(TransformGizmo::Op operation, glm::vec2 displaySize)
	: m_DisplaySize(displaySize)
{
	m_Gizmo.ComposeFor(operation);
	m_Camera.Position = CameraPosition;
	m_Camera.View = glm::lookAt(CameraPosition, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	m_Camera.Projection = glm::perspective(glm::radians(45.0f), displaySize.x / displaySize.y, 0.1f, 100.0f);
	m_Camera.ViewportSize = displaySize;
	m_Frame.View = m_Camera.View;
	m_Frame.Projection = m_Camera.Projection;
	m_Frame.CameraPosition = m_Camera.Position;
	m_Frame.Viewport = { 0.0f, 0.0f, displaySize.x, displaySize.y };
}

void GizmoScene::Draw()
{
	ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
	ImGui::SetNextWindowSize(ImVec2(m_DisplaySize.x, m_DisplaySize.y));
	ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
	ImGui::Begin("Viewport", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs);
	ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(m_DisplaySize.x, m_DisplaySize.y), IM_COL32(128, 128, 128, 255));
	m_Gizmo.World = glm::mat4(1.0f);
	m_Frame.Transform = m_Gizmo.World;
	m_Driver.Run(m_Gizmo, m_Frame);
	ImGui::End();
	ImGui::PopStyleVar();
}

std::vector<GizmoScene::CheckPoint> GizmoScene::CheckPoints() const
{
	// Handle sizes are pixels at the gizmo origin; along an axis they are drawn at that many world
	// units per pixel, foreshortened by the view.
	const float k = m_Camera.WorldPerPixel(glm::vec3(0.0f));
	const glm::vec3 toCamera = glm::normalize(CameraPosition);
	std::vector<CheckPoint> points;
	for (int axis = 0; axis < 3; ++axis)
	{
		glm::vec3 world(0.0f);
		switch (m_Gizmo.CurrentOp)
		{
		case TransformGizmo::Op::Translate: world = Axes[axis] * 60.0f * k; break; // on the arrow's shaft
		case TransformGizmo::Op::Scale: world = Axes[axis] * 77.9f * k; break;     // the box at the tip
		case TransformGizmo::Op::Universal: world = Axes[axis] * (136.1f - 0.4f * 17.0f) * k; break; // the cone
		case TransformGizmo::Op::Rotate:
		{
			// The ring's point nearest the camera, always on its shown half.
			const glm::vec3 inPlane = toCamera - glm::dot(toCamera, Axes[axis]) * Axes[axis];
			world = glm::normalize(inPlane) * 90.0f * k;
			break;
		}
		case TransformGizmo::Op::None: continue;
		}
		if (const std::optional<glm::vec2> screen = m_Camera.ProjectToScreen(world))
			points.push_back({ AxisNames[axis], glm::round(*screen), axis });
	}
	return points;
}
