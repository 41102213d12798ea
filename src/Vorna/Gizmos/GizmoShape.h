#pragma once

#include "Vorna/Gizmos/GizmoTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Vorna::Gizmos {

// Something a component draws and picks (an arrow, a ring, a dot...). Held by shared pointer: the
// drag and the results keep extra references, so a shape outlives a Clear made while it is used.
class Shape
{
public:
	virtual ~Shape() = default;

	// The hit of the mouse ray on this shape drawn with `world`, or nothing.
	virtual std::optional<ShapeHit> Pick(const glm::mat4& world, const PickContext& context) const = 0;
	// Draws the shape with `world` into the context's draw list.
	virtual void Draw(const glm::mat4& world, const DrawContext& context) const = 0;
	// The point used to order shapes by depth; the origin of `world` by default.
	virtual glm::vec3 DepthSortPoint(const glm::mat4& world) const { return glm::vec3(world[3]); }
	// Called by Gizmo::UpdateFrame after World was set, with the unit direction to the camera in the
	// gizmo's local frame and whether this shape is the one being dragged. Nothing by default; discs
	// that face the camera turn to it here.
	virtual void OnGizmoFrame(glm::vec3 /*localViewDirection*/, bool /*dragged*/) {}

	// True when `hovered` is this shape or lists this shape in its hover group.
	bool IsHovered(const Shape* hovered) const;
	// Color, made opaque while hovered or active when OpaqueWhenHighlighted.
	glm::vec4 ColorFor(bool hovered, bool active) const;

	// Owning component (not owned).
	Component* Owner = nullptr;
	// The transform the shape is drawn and picked with; the gizmo writes its Transform here every frame.
	glm::mat4 World { 1.0f };
	glm::vec4 Color { 1.0f };
	// Line width, pixels.
	float Width = 3.0f;
	// Draw-order key; lower layers are drawn first.
	int Layer = 0;
	// Pick priority; the higher wins.
	int Priority = 0;
	bool Visible = true;
	bool Pickable = true;
	bool OpaqueWhenHighlighted = true;
	// While its component is dragged, also drawn in grey at the drag-start transform.
	bool GhostWhileDragging = false;
	ShapeVisibility Visibility = ShapeVisibility::Normal;
	// While a shape with this flag is dragged, the other shapes with it are hidden.
	bool ExclusiveWhileActive = false;
	// Hover group: hovering this shape also highlights these.
	std::vector<std::shared_ptr<Shape>> Linked;
};

} // namespace Vorna::Gizmos
