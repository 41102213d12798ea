#pragma once

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/SilhouetteDrawer.h"

#include <glm/glm.hpp>

#include <cfloat>
#include <memory>
#include <optional>
#include <vector>

struct ImDrawList;

namespace Vorna::Gizmos {

class Component;
class Shape;

// How mouse motion is limited and snapped during a drag; the default has everything off.
struct Constraints
{
	// When set, a component projects its translation delta onto this world direction.
	std::optional<glm::vec3> Axis;
	// When set (and Axis is not), the translation delta is projected into the plane with this normal.
	std::optional<glm::vec3> PlaneNormal;
	// 1: snap to the component's increment; any other value: no snapping.
	int Snap = 0;
	// Snapping uses a tenth of the increment.
	bool FineSnap = false;
	// The value moves at a tenth of the mouse's rate.
	bool Precision = false;

	// The increment to snap to: a tenth of it with FineSnap, else the increment itself.
	float SnapIncrementOr(float increment) const { return FineSnap ? increment * 0.1f : increment; }
};

// One frame of input, built by the driver.
struct InputFrame
{
	// Mouse position, screen pixels.
	glm::vec2 MousePos { 0.0f };
	// Left button held.
	bool MouseDown = false;
	// Left button went down this frame.
	bool MouseClicked = false;
	// Left button went up this frame.
	bool MouseReleased = false;
	// Escape was pressed this frame.
	bool Cancel = false;
	Gizmos::Constraints Constraints;
};

// One shape's pick test result.
struct ShapeHit
{
	// Distance from the ray origin along the ray, world units.
	float Distance = 0.0f;
	// World-space hit point.
	glm::vec3 Point { 0.0f };
	// How far the mouse is from the shape, pixels; the largest float when it cannot be measured.
	float ScreenDistance = FLT_MAX;
};

// The winner of a gizmo pick.
struct PickResult
{
	std::shared_ptr<Gizmos::Shape> Shape;
	// Distance along the pick ray, world units.
	float Distance = 0.0f;
	// World-space hit point.
	glm::vec3 Point { 0.0f };
};

// What every shape's pick test is given.
struct PickContext
{
	const Gizmos::Camera* Camera = nullptr;
	Gizmos::Ray Ray;
	// Mouse position, screen pixels.
	glm::vec2 MousePos { 0.0f };
	// Pick tolerance in world units at the gizmo origin.
	float PickRadius = 0.0f;
	// The gizmo's size multiplier.
	float Scale = 1.0f;
};

// The state of one drag, held by the gizmo while the drag lasts.
struct DragState
{
	// The component being dragged (not owned).
	Gizmos::Component* Component = nullptr;
	// The shape that was clicked.
	std::shared_ptr<Gizmos::Shape> Shape;
	// That shape's Color and Width at drag start.
	glm::vec4 ShapeColor { 1.0f };
	float ShapeWidth = 3.0f;
	// The gizmo's Transform at drag start; column 3 is the start origin (world).
	glm::mat4 StartTransform { 1.0f };
	// World point where the clicked shape was hit.
	glm::vec3 StartHit { 0.0f };
	// Latest hit point of the drag (world), kept by the component.
	glm::vec3 CurrentHit { 0.0f };
	// Mouse position at drag start, screen pixels.
	glm::vec2 StartMouse { 0.0f };
	// Off at drag start; the input's constraints before every later step.
	Gizmos::Constraints Constraints;
	// World units per pixel at the gizmo origin at drag start.
	float StartWorldPerPixel = 1.0f;

	// Moves CurrentHit to where the mouse ray meets the plane through the start origin with this
	// normal; keeps it when the ray misses.
	void UpdateHitOnPlane(const InputFrame& in, const Camera& camera, glm::vec3 normal);
	// The same with the plane through the start origin that contains the axis line and faces the ray.
	void UpdateHitOnPerpPlane(const InputFrame& in, const Camera& camera, glm::vec3 axis);
};

// What one Gizmo::Update produced; all empty by default.
struct UpdateResult
{
	std::shared_ptr<Shape> Hovered;
	std::shared_ptr<Shape> Active;
	// The delta of a drag step; set on every drag frame except the release.
	std::optional<glm::mat4> Delta;
	// The delta computed on the frame the button was released.
	std::optional<glm::mat4> Committed;
	// A drag was cancelled with Escape this frame.
	bool Cancelled = false;
};

// What a shape sees of the drag while drawing.
struct LiveDragInfo
{
	const DragState* Drag = nullptr;
	std::shared_ptr<Shape> ActiveShape;
	// This draw is the grey copy at the drag-start transform.
	bool Ghost = false;
	float Scale = 1.0f;
};

// Buffers lent to shapes while they draw; they keep their capacity across frames.
struct DrawScratch
{
	// Screen pixels.
	std::vector<glm::vec2> Points;
	// World units.
	std::vector<glm::vec3> WorldPoints;
	SilhouetteDrawer Silhouette;
};

// What every shape's draw is given.
struct DrawContext
{
	ImDrawList* DrawList = nullptr;
	const Gizmos::Camera* Camera = nullptr;
	const LiveDragInfo* Drag = nullptr;
	// RGBA to draw with.
	glm::vec4 Color { 1.0f };
	// This shape is the one being dragged, or this is a ghost draw.
	bool Active = false;
	DrawScratch* Scratch = nullptr;
};

enum class InteractionState : int
{
	Idle = 0,
	Hover = 1,
	Drag = 2,
};

enum class ShapeVisibility : int
{
	// Hidden while another component is dragged.
	Normal = 0,
	Always = 1,
	// Drawn only while the shape or its hover group is hovered.
	HoverOnly = 2,
	// Drawn only while its own component is dragged.
	OwnDragOnly = 3,
};

} // namespace Vorna::Gizmos
