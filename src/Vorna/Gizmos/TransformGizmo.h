#pragma once

#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <vector>

namespace Vorna::Gizmos {

// The translate, rotate and scale handles the editor draws over the selection. Each frame the
// owner writes the edited object's world matrix into World, runs the gizmo with ImGuiGizmo::Run
// (frame transform = World), then asks DesiredWorld for the transform to apply; on a cancelled drag
// it restores what it edited. Main thread, inside an ImGui frame.
class TransformGizmo : public Gizmo
{
public:
	// Stored as int; the editor binds Q, W, E, R and T to 0..4.
	enum class Op : int
	{
		None = 0,
		Translate = 1,
		Rotate = 2,
		Scale = 3,
		// Every rotate, translate and scale handle; the uniform ring without its disc.
		Universal = 4,
	};

	// Snapping increments; 0 or less means that kind never snaps.
	struct Config
	{
		// World units.
		float TranslateSnap = 0.0f;
		// Radians (the caller converts degrees with 0.017453292).
		float RotateSnap = 0.0f;
		// Steps of the scale factor.
		float ScaleSnap = 0.0f;
	};

	// Drops every handle, the hover and any drag, and builds the handles of `op`. Allocates: call it
	// only when the operation changes.
	void ComposeFor(Op op);
	// Gives every handle the increment of its kind; call it every frame after ComposeFor.
	void SetSnapIncrements(const Config& config);
	// The world transform the drag asks for in this frame: every drag frame and the release frame;
	// nothing when idle, on the frame after the release, on a cancel, or when World does not
	// decompose. Call once per frame after ImGuiGizmo::Run.
	std::optional<ResolvedTransform> DesiredWorld();

	Op CurrentOp = Op::None;
	// The handles of each kind in composition order; owned by Components.
	std::vector<Component*> TranslateComponents;
	std::vector<Component*> RotateComponents;
	std::vector<Component*> ScaleComponents;
	// The edited object's world matrix (it may carry scale), written by the owner every frame.
	glm::mat4 World { 1.0f };
	// World when the current drag began, and its rotation.
	glm::mat4 StartWorld { 1.0f };
	glm::quat StartRotation { 1.0f, 0.0f, 0.0f, 0.0f };
	// A drag is being followed by DesiredWorld.
	bool Tracking = false;
};

} // namespace Vorna::Gizmos
