#include "Vorna/Gizmos/TransformGizmo.h"

#include "Vorna/Gizmos/AxisShape.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/TransformGizmoHandles.h"
#include "Vorna/Math/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Vorna::Gizmos {

using namespace TransformHandles;

namespace {

constexpr Axis AllAxes[] = { Axis::X, Axis::Y, Axis::Z };

// The world transform that `delta` makes of `startWorld`, decomposed with the rotation taken from
// the delta's rotation factor. A mirrored axis shows as a negative scale.
ResolvedTransform Apply(const glm::mat4& delta, const glm::mat4& startWorld, const glm::quat& startRotation)
{
	const glm::mat4 m = delta * startWorld;
	ResolvedTransform result;
	result.Translation = glm::vec3(m[3]);
	glm::quat q = Math::PolarRotation(glm::mat3(delta)) * startRotation;
	const float length = glm::length(q);
	q = length > 0.0f && std::isfinite(length) ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	result.Rotation = q;
	const glm::mat3 rotation = glm::mat3_cast(q);
	for (int i = 0; i < 3; ++i)
	{
		const glm::vec3 column(m[i]);
		const float scale = glm::length(column);
		result.Scale[i] = glm::dot(column, rotation[i]) < 0.0f ? -scale : scale;
	}
	return result;
}

} // namespace

void TransformGizmo::ComposeFor(Op op)
{
	Clear();
	TranslateComponents.clear();
	RotateComponents.clear();
	ScaleComponents.clear();
	CurrentOp = op;
	const bool universal = op == Op::Universal;
	const bool rotate = op == Op::Rotate || universal;
	const bool translate = op == Op::Translate || universal;
	const bool scale = op == Op::Scale || universal;

	if (rotate)
	{
		for (Axis axis : AllAxes)
			RotateComponents.push_back(&Add<RotateRing>(axis));
		RotateComponents.push_back(&Add<ScreenRotateRing>());
		RotateComponents.push_back(&Add<Trackball>());
	}
	if (translate)
	{
		for (Axis axis : AllAxes)
		{
			TranslateComponents.push_back(&Add<AxisHandle>(axis, HandleMode::Translate, universal));
			TranslateComponents.push_back(&Add<PlaneHandle>(axis, HandleMode::Translate));
		}
	}
	if (scale)
	{
		std::shared_ptr<AxisShape> scaleAxes[3];
		for (Axis axis : AllAxes)
		{
			AxisHandle& handle = Add<AxisHandle>(axis, HandleMode::Scale, universal);
			scaleAxes[static_cast<int>(axis)] = handle.Shape;
			ScaleComponents.push_back(&handle);
			ScaleComponents.push_back(&Add<PlaneHandle>(axis, HandleMode::Scale));
		}
		// Hovering the uniform ring highlights every scale axis with it.
		UniformScaleRing& uniform = Add<UniformScaleRing>(!universal);
		for (const std::shared_ptr<AxisShape>& axisShape : scaleAxes)
			uniform.Ring->Linked.push_back(axisShape);
		ScaleComponents.push_back(&uniform);
	}
	if (translate)
		TranslateComponents.push_back(&Add<TranslateDot>());
}

void TransformGizmo::SetSnapIncrements(const Config& config)
{
	for (Component* component : TranslateComponents)
		component->SnapIncrement = config.TranslateSnap;
	for (Component* component : RotateComponents)
		component->SnapIncrement = config.RotateSnap;
	for (Component* component : ScaleComponents)
		component->SnapIncrement = config.ScaleSnap;
}

std::optional<ResolvedTransform> TransformGizmo::DesiredWorld()
{
	if (DragBegan)
	{
		StartWorld = World;
		glm::vec3 translation, scale;
		glm::quat rotation;
		// A World that does not decompose has no rotation to start from; keeping the last object's
		// would turn every delta of this drag relative to the wrong frame.
		if (!Math::DecomposeTransform(StartWorld, translation, rotation, scale))
		{
			Tracking = false;
			return std::nullopt;
		}
		StartRotation = rotation;
		Tracking = true;
	}
	else if (!Tracking)
		return std::nullopt;

	const std::optional<glm::mat4>& delta = LastResult.Delta ? LastResult.Delta : LastResult.Committed;
	std::optional<ResolvedTransform> result;
	if (delta)
		result = Apply(*delta, StartWorld, StartRotation);
	// Tracking lasts through the release and cancel frames and ends on the first quiet frame after.
	if (State != InteractionState::Drag && !LastResult.Committed && !LastResult.Cancelled)
		Tracking = false;
	return result;
}

} // namespace Vorna::Gizmos
