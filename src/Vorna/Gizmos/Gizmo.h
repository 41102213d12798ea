#pragma once

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/GizmoComponent.h"
#include "Vorna/Gizmos/GizmoShape.h"
#include "Vorna/Gizmos/GizmoTypes.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct ImDrawList;

namespace Vorna::Gizmos {

// A set of 3D handles picked and dragged with the mouse and drawn over a viewport image. Main
// thread only, inside an ImGui frame. Each frame: UpdateFrame, then Update, then Draw.
class Gizmo
{
public:
	Gizmo() = default;
	Gizmo(const Gizmo&) = delete;
	Gizmo& operator=(const Gizmo&) = delete;

	// Constructs a T (a Component type) from the arguments, appends it and returns it.
	template<typename T, typename... Args>
	T& Add(Args&&... args)
	{
		auto component = std::make_unique<T>(std::forward<Args>(args)...);
		T& added = *component;
		AddComponent(std::move(component));
		return added;
	}
	void AddComponent(std::unique_ptr<Component> component);
	// Destroys every component (last first) and ends hover and any drag without a result.
	void Clear();
	// Idles the gizmo for this frame: hover ends, and a drag in progress ends as cancelled (so its
	// owner restores what it edited). For frames whose object cannot be edited.
	void Suspend();

	// Takes the frame's camera and transform and lets every component update its shapes.
	void UpdateFrame(const Gizmos::Camera& camera, const glm::mat4& transform);
	// The best hit of the ray among the visible, pickable shapes; `radius` is in world units.
	std::optional<PickResult> Pick(const Ray& ray, glm::vec2 mousePos, float radius) const;
	// Runs the interaction for one frame; the outcome is left in State, Hovered, ActiveDrag,
	// LastResult, IsDragging and DragBegan.
	void Update(const InputFrame& in, float pickRadiusPixels);
	// Draws the gizmo; nothing when its origin is not in front of the camera.
	void Draw(ImDrawList* drawList) const;

	Gizmos::Camera Camera;
	// The gizmo's frame in world space (origin and unit axes).
	glm::mat4 Transform { 1.0f };
	// The handles, in pick order.
	std::vector<std::unique_ptr<Component>> Components;
	InteractionState State = InteractionState::Idle;
	// The shape under the mouse, when not dragging.
	std::shared_ptr<Shape> Hovered;
	std::optional<DragState> ActiveDrag;
	// World units per pixel at the gizmo origin, refreshed by UpdateFrame.
	float WorldPerPixel = 1.0f;
	// Size multiplier for every pixel size of the shapes.
	float Scale = 1.0f;
	UpdateResult LastResult;
	bool IsDragging = false;
	// A drag began in the last Update.
	bool DragBegan = false;
	mutable DrawScratch Scratch;
	// The last Draw's shapes in drawing order.
	mutable std::vector<Shape*> DrawOrder;
	// The direction to the camera in the gizmo's local frame (unit), refreshed by UpdateFrame.
	glm::vec3 LocalViewDirection { 0.0f, 0.0f, 1.0f };

private:
	void StartDrag(const PickResult& pick, const InputFrame& in, UpdateResult& result);
	bool IsOwnedByDragged(const Shape& shape) const;
};

} // namespace Vorna::Gizmos
