#pragma once

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/ImGuiGizmo.h"
#include "Vorna/Gizmos/TransformGizmo.h"

#include <glm/glm.hpp>

#include <optional>
#include <string_view>
#include <vector>

// The harness's --gizmo picture: a grey viewport filling the display with the transform gizmo over
// it, composed for one operation and seen by a fixed oblique camera, and the screen points where its
// X, Y and Z handles are drawn (for pixel checks of the window). Main thread, in an ImGui frame.
class GizmoScene
{
public:
	// A point inside one handle and the colour channel that must dominate there (0 red, 1 green, 2 blue).
	struct CheckPoint
	{
		const char* Name;
		glm::vec2 Screen;
		int Channel;
	};

	// "translate", "rotate", "scale" or "universal"; nothing for any other text.
	static std::optional<Vorna::Gizmos::TransformGizmo::Op> ParseOperation(std::string_view text);

	GizmoScene(Vorna::Gizmos::TransformGizmo::Op operation, glm::vec2 displaySize);

	// One frame of the picture in a borderless window over the whole display.
	void Draw();
	// Where the three axis handles of the operation are drawn, in display pixels.
	std::vector<CheckPoint> CheckPoints() const;

private:
	Vorna::Gizmos::TransformGizmo m_Gizmo;
	Vorna::Gizmos::ImGuiGizmo m_Driver;
	Vorna::Gizmos::ImGuiGizmo::Frame m_Frame;
	Vorna::Gizmos::Camera m_Camera;
	glm::vec2 m_DisplaySize;
};
