#pragma once

#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/GizmoPrimitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include <string>
#include <vector>

namespace Vorna::Gizmos::Testing {

// A camera at (0, 0, 10) looking down -z at the origin, 60 degrees high, over an 800 x 600 viewport
// at the screen's top-left corner: the world origin projects to (400, 300).
inline Camera FixedCamera()
{
	Camera camera;
	camera.Position = { 0.0f, 0.0f, 10.0f };
	camera.View = glm::lookAt(camera.Position, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	camera.Projection = glm::perspective(glm::radians(60.0f), 800.0f / 600.0f, 0.1f, 100.0f);
	camera.ViewportPos = { 0.0f, 0.0f };
	camera.ViewportSize = { 800.0f, 600.0f };
	return camera;
}

// What a recording shape was asked to draw.
struct DrawCall
{
	std::string Name;
	glm::vec4 Color;
	glm::vec3 Origin;
	bool Active = false;
	bool Ghost = false;
};

// A shape whose pick answer is set by the test, recording its draws.
struct ScriptedShape : Shape
{
	std::string Name;
	std::optional<ShapeHit> Answer;
	glm::vec3 SortPoint { 0.0f };
	std::vector<DrawCall>* Draws = nullptr;

	std::optional<ShapeHit> Pick(const glm::mat4&, const PickContext&) const override { return Answer; }
	void Draw(const glm::mat4& world, const DrawContext& context) const override
	{
		if (Draws)
			Draws->push_back({ Name, context.Color, glm::vec3(world[3]), context.Active, context.Drag && context.Drag->Ghost });
	}
	glm::vec3 DepthSortPoint(const glm::mat4& world) const override { return glm::vec3(world[3]) + SortPoint; }
};

// A ball of world radius Radius around the gizmo origin, picked by its ray test; the mouse's screen
// distance is its distance from the projected centre.
struct BallShape : Shape
{
	float Radius = 1.0f;

	std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const override
	{
		const glm::vec3 center(world[3]);
		const std::optional<float> t = Sphere { center, Radius + context.PickRadius }.DistTo(context.Ray);
		if (!t)
			return std::nullopt;
		const std::optional<glm::vec2> screen = context.Camera->ProjectToScreen(center);
		return ShapeHit { *t, context.Ray.Origin + *t * context.Ray.Direction, screen ? glm::length(*screen - context.MousePos) : FLT_MAX };
	}
	void Draw(const glm::mat4& world, const DrawContext& context) const override
	{
		if (const std::optional<glm::vec2> at = context.Camera->ProjectToScreen(glm::vec3(world[3])))
			context.DrawList->AddCircleFilled(ImVec2(at->x, at->y), 10.0f, ImGui::ColorConvertFloat4ToU32(ImVec4(context.Color.r, context.Color.g, context.Color.b, context.Color.a)));
	}
};

// Drags in the plane facing the camera (normal +z) and answers the translation from the start hit,
// snapped per coordinate.
struct PlaneDragComponent : Component
{
	int FirstSteps = 0;
	int LaterSteps = 0;

	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override
	{
		++(first ? FirstSteps : LaterSteps);
		if (!first)
			drag.UpdateHitOnPlane(in, camera, { 0.0f, 0.0f, 1.0f });
	}
	glm::mat4 ComputeDelta(const DragState& drag, const Ray&, const Constraints& constraints) const override
	{
		return glm::translate(glm::mat4(1.0f), ApplySnap(drag.CurrentHit - drag.StartHit, glm::vec3(0.0f), constraints));
	}
	std::string PreviewText(const DragState& drag) const override
	{
		return "dx " + std::to_string(drag.CurrentHit.x - drag.StartHit.x);
	}
};

} // namespace Vorna::Gizmos::Testing
