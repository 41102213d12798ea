#include "Vorna/Gizmos/TransformGizmoHandles.h"

#include "Vorna/Gizmos/AxisShape.h"
#include "Vorna/Gizmos/DiscShape.h"
#include "Vorna/Gizmos/DotShape.h"
#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/GizmoLabels.h"
#include "Vorna/Gizmos/PlaneShape.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/RotationRingShape.h"
#include "Vorna/Gizmos/SphereShape.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Vorna::Gizmos::TransformHandles {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr double TwoPi = 2.0 * Pi;

struct Style
{
	glm::vec4 Color;
	float Width;

	void ApplyTo(Gizmos::Shape& shape) const
	{
		shape.Color = Color;
		shape.Width = Width;
	}
};

namespace Styles {
constexpr Style AxisX { { 0.9f, 0.2f, 0.2f, 0.65f }, 4.0f };
constexpr Style AxisY { { 0.2f, 0.8f, 0.2f, 0.65f }, 4.0f };
constexpr Style AxisZ { { 0.2f, 0.4f, 0.95f, 0.65f }, 4.0f };
constexpr Style Screen { { 0.85f, 0.85f, 0.85f, 0.65f }, 2.0f };
constexpr Style PlaneYZ { { 0.9f, 0.2f, 0.2f, 0.32f }, 1.0f };
constexpr Style PlaneXZ { { 0.2f, 0.8f, 0.2f, 0.32f }, 1.0f };
constexpr Style PlaneXY { { 0.2f, 0.4f, 0.95f, 0.32f }, 1.0f };
} // namespace Styles

glm::vec3 UnitVector(Axis axis)
{
	glm::vec3 v(0.0f);
	v[static_cast<int>(axis)] = 1.0f;
	return v;
}

const Style& AxisStyle(Axis axis)
{
	switch (axis)
	{
	case Axis::X: return Styles::AxisX;
	case Axis::Y: return Styles::AxisY;
	case Axis::Z: break;
	}
	return Styles::AxisZ;
}

glm::vec3 StartOrigin(const DragState& drag)
{
	return glm::vec3(drag.StartTransform[3]);
}

// A local direction carried into the world by the drag-start frame (unit).
glm::vec3 WorldDirection(const DragState& drag, glm::vec3 local)
{
	return glm::normalize(glm::vec3(drag.StartTransform * glm::vec4(local, 0.0f)));
}

// How far the hit moved along w relative to where it started, measured from the start origin.
float LineRatio(const DragState& drag, glm::vec3 w)
{
	const glm::vec3 origin = StartOrigin(drag);
	const float start = glm::dot(drag.StartHit - origin, w);
	if (std::abs(start) < 1e-5f)
		return 1.0f;
	return glm::dot(drag.CurrentHit - origin, w) / start;
}

// The hit's distance from the start origin relative to the start hit's, negative once it crossed
// to the other side.
float RadialRatio(const DragState& drag)
{
	const glm::vec3 origin = StartOrigin(drag);
	const glm::vec3 start = drag.StartHit - origin;
	const glm::vec3 current = drag.CurrentHit - origin;
	const float startLength = glm::length(start);
	if (startLength < 1e-5f)
		return 1.0f;
	const float ratio = glm::length(current) / startLength;
	return glm::dot(start, current) < 0.0f ? -ratio : ratio;
}

// Steps of the scale increment are counted from 1, and precision pulls towards 1.
float ScaleFactor(const Component& component, float ratio, const Constraints& constraints)
{
	return component.ApplySnap(ratio, 1.0f, constraints);
}

// The hit's movement (only its part along `axis` when given), snapped per world coordinate, then
// held to the constraints' axis or plane.
glm::vec3 TranslationDelta(const Component& component, const DragState& drag, const Constraints& constraints, const glm::vec3* axis)
{
	glm::vec3 d = drag.CurrentHit - drag.StartHit;
	if (axis)
		d = *axis * glm::dot(d, *axis);
	d = component.ApplySnap(d, glm::vec3(0.0f), constraints);
	if (constraints.Axis)
		d = *constraints.Axis * glm::dot(d, *constraints.Axis);
	else if (constraints.PlaneNormal)
		d -= *constraints.PlaneNormal * glm::dot(d, *constraints.PlaneNormal);
	return d;
}

glm::mat4 TranslationMatrix(glm::vec3 d)
{
	return glm::translate(glm::mat4(1.0f), d);
}

std::string OffsetText(glm::vec3 d)
{
	return Labels::Distance(d.x) + ", " + Labels::Distance(d.y) + ", " + Labels::Distance(d.z);
}

// The plane through the start origin facing the camera: its normal is the third row of the view.
glm::vec3 ViewPlaneNormal(const Camera& camera)
{
	return { camera.View[0][2], camera.View[1][2], camera.View[2][2] };
}

// The pivot dot a rotate or scale handle shows at the centre while it is dragged.
std::shared_ptr<DotShape> AddPivotDot(Component& owner, const Style& style)
{
	auto dot = std::make_shared<DotShape>();
	dot->Owner = &owner;
	dot->Radius = 7.5f;
	dot->PickRadius = -1.0f;
	dot->DragScale = 1.0f;
	style.ApplyTo(*dot);
	dot->Layer = 20;
	dot->Priority = 1;
	dot->Pickable = false;
	dot->GhostWhileDragging = true;
	dot->Visibility = ShapeVisibility::OwnDragOnly;
	dot->ExclusiveWhileActive = true;
	owner.Shapes.push_back(dot);
	return dot;
}

} // namespace

glm::mat4 MakeRotateAt(glm::vec3 point, const glm::quat& rotation)
{
	return glm::translate(glm::mat4(1.0f), point) * glm::mat4_cast(rotation) * glm::translate(glm::mat4(1.0f), -point);
}

glm::mat4 MakeScaleAlong(glm::vec3 point, float factor, std::initializer_list<glm::vec3> directions)
{
	glm::mat3 s(1.0f);
	for (const glm::vec3& d : directions)
		s += (factor - 1.0f) * glm::outerProduct(d, d);
	return glm::translate(glm::mat4(1.0f), point) * glm::mat4(s) * glm::translate(glm::mat4(1.0f), -point);
}

// --- Rotation rings ---

RotateRing::RotateRing(TransformHandles::Axis axis)
	: Axis(UnitVector(axis))
{
	Ring = AddShape<RotationRingShape>();
	Ring->Normal = Axis;
	Ring->InnerRadius = 84.6f;
	Ring->OuterRadius = 90.0f;
	Ring->PickInner = 82.0f;
	Ring->PickOuter = 98.0f;
	AxisStyle(axis).ApplyTo(*Ring);
	Ring->Width = 3.0f;
	Ring->Layer = 10;
	Ring->ExclusiveWhileActive = true;
}

ScreenRotateRing::ScreenRotateRing()
{
	Axis = { 0.0f, 0.0f, 1.0f };
	Ring = AddShape<RotationRingShape>();
	Ring->FaceCamera = true;
	Ring->InnerRadius = 97.0f;
	Ring->OuterRadius = 100.0f;
	Ring->PickInner = 94.0f;
	Ring->PickOuter = 110.0f;
	Ring->HideBackHalf = 0;
	Styles::Screen.ApplyTo(*Ring);
	Ring->Width = 3.0f;
	Ring->Layer = 10;
	Ring->ExclusiveWhileActive = true;
}

float RotateRing::SnappedAngle(const Constraints& constraints) const
{
	return ApplySnap(static_cast<float>(Accumulated), 0.0f, constraints);
}

void RotateRing::OnFrame(const Gizmo& gizmo)
{
	const DragState* drag = MyActiveDrag(gizmo);
	Ring->CurrentAngle = drag ? SnappedAngle(drag->Constraints) : 0.0f;
	const bool ticks = drag && drag->Constraints.Snap == 1 && SnapIncrement > 0.0f;
	Ring->TickStep = ticks ? drag->Constraints.SnapIncrementOr(SnapIncrement) : 0.0f;
}

void RotateRing::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first)
{
	const glm::vec3 origin = StartOrigin(drag);
	const std::optional<glm::vec2> centre = camera.ProjectToScreen(origin);
	if (!centre)
		return;
	const double dx = double(in.MousePos.x) - double(centre->x);
	const double dy = double(in.MousePos.y) - double(centre->y);
	const double r = std::sqrt(dx * dx + dy * dy);
	if (first)
	{
		Accumulated = 0.0;
		LastAngle = r > 1.0 ? std::atan2(-dy, dx) : 0.0;
		return;
	}
	// Within a pixel of the centre the mouse's angle means nothing.
	if (r <= 1.0)
		return;
	const double angle = std::atan2(-dy, dx);
	double step = angle - LastAngle;
	if (step > Pi)
		step -= TwoPi;
	else if (step < -Pi)
		step += TwoPi;
	// Counter-clockwise on screen is a positive turn about an axis pointing at the viewer.
	const double sign = glm::dot(WorldAxis(drag), glm::normalize(camera.Position - origin)) >= 0.0f ? 1.0 : -1.0;
	Accumulated += step * sign;
	LastAngle = angle;
}

glm::mat4 RotateRing::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	return MakeRotateAt(StartOrigin(drag), glm::angleAxis(SnappedAngle(constraints), WorldAxis(drag)));
}

std::string RotateRing::PreviewText(const DragState& drag) const
{
	return Labels::Degrees(SnappedAngle(drag.Constraints));
}

glm::vec3 RotateRing::WorldAxis(const DragState& drag) const
{
	return WorldDirection(drag, Axis);
}

glm::vec3 ScreenRotateRing::WorldAxis(const DragState& drag) const
{
	// The gizmo stops turning a dragged disc to the camera, so its normal is the view direction at
	// drag start.
	const auto* disc = dynamic_cast<const DiscShape*>(drag.Shape.get());
	return WorldDirection(drag, disc ? disc->Normal : Ring->Normal);
}

// --- Trackball ---

Trackball::Trackball()
{
	Sphere = AddShape<SphereShape>();
	Sphere->Radius = 90.0f;
	Sphere->Color = { 1.0f, 1.0f, 1.0f, 0.07f };
	Sphere->Width = 1.0f;
	Sphere->Layer = -10;
	Sphere->Priority = -1;
	Sphere->Visibility = ShapeVisibility::HoverOnly;
	Sphere->OpaqueWhenHighlighted = false;
	AddPivotDot(*this, Styles::Screen);
}

void Trackball::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first)
{
	if (first)
	{
		Rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
		Radius = Sphere->Radius;
		return;
	}
	if (Radius <= 1.0f)
		return;
	// The rotation follows the whole offset since the drag began, so returning to the start undoes it.
	const glm::vec2 offset = in.MousePos - drag.StartMouse;
	const float length = glm::length(offset);
	if (length <= 1e-4f)
	{
		Rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
		return;
	}
	const glm::mat4 cameraToWorld = glm::inverse(camera.View);
	const glm::vec3 right(cameraToWorld[0]);
	const glm::vec3 up(cameraToWorld[1]);
	const glm::vec3 axis = glm::normalize(right * (offset.y / length) + up * (offset.x / length));
	Rotation = glm::angleAxis(length / (2.0f * Radius), axis);
}

glm::mat4 Trackball::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	const glm::vec3 euler = ApplySnap(glm::eulerAngles(Rotation), glm::vec3(0.0f), constraints);
	return MakeRotateAt(StartOrigin(drag), glm::quat(euler));
}

// --- Axis arrows and boxes ---

AxisHandle::AxisHandle(TransformHandles::Axis axis, HandleMode mode, bool universal)
	: Axis(UnitVector(axis))
	, Mode(mode)
{
	const bool translate = mode == HandleMode::Translate;
	Shape = AddShape<AxisShape>();
	Shape->Direction = Axis;
	Shape->Length = translate ? (universal ? 136.1f : 100.0f) : (universal ? 67.5f : 77.9f);
	Shape->HeadSize = 17.0f;
	Shape->HeadKind = translate ? AxisHeadKind::Cone : AxisHeadKind::Cube;
	// In the universal set the translate arrows reach past the rings; only their heads are handles.
	Shape->Shaft = !(translate && universal);
	Shape->StartOffset = translate && !universal ? 5.5f : 16.0f;
	Shape->ActiveStartOffset = 5.5f;
	AxisStyle(axis).ApplyTo(*Shape);
	Shape->Width = 2.0f;
	Shape->Layer = 10;
	Shape->GhostWhileDragging = true;
	AddPivotDot(*this, AxisStyle(axis));
}

float AxisHandle::Factor(const DragState& drag, const Constraints& constraints) const
{
	return ScaleFactor(*this, LineRatio(drag, WorldDirection(drag, Axis)), constraints);
}

glm::vec3 AxisHandle::Translation(const DragState& drag, const Constraints& constraints) const
{
	const glm::vec3 w = WorldDirection(drag, Axis);
	return TranslationDelta(*this, drag, constraints, &w);
}

void AxisHandle::OnFrame(const Gizmo& gizmo)
{
	if (Mode != HandleMode::Scale)
		return;
	const DragState* drag = MyActiveDrag(gizmo);
	Shape->DragScale = drag ? Factor(*drag, drag->Constraints) : 1.0f;
}

void AxisHandle::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first)
{
	drag.UpdateHitOnPerpPlane(in, camera, WorldDirection(drag, Axis));
	// The pick hit lies on the arrow, not on the drag plane; the later hits are measured on the plane.
	if (first)
		drag.StartHit = drag.CurrentHit;
}

glm::mat4 AxisHandle::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	if (Mode == HandleMode::Scale)
		return MakeScaleAlong(StartOrigin(drag), Factor(drag, constraints), { WorldDirection(drag, Axis) });
	return TranslationMatrix(Translation(drag, constraints));
}

std::string AxisHandle::PreviewText(const DragState& drag) const
{
	if (Mode == HandleMode::Scale)
		return Labels::ScaleFactor(Factor(drag, drag.Constraints));
	return Labels::Distance(glm::dot(Translation(drag, drag.Constraints), WorldDirection(drag, Axis)));
}

// --- Plane squares ---

PlaneHandle::PlaneHandle(TransformHandles::Axis normal, HandleMode mode)
	: Mode(mode)
{
	const Style* style = &Styles::PlaneYZ;
	switch (normal)
	{
	case TransformHandles::Axis::X: AxisU = { 0, 1, 0 }; AxisV = { 0, 0, 1 }; style = &Styles::PlaneYZ; break;
	case TransformHandles::Axis::Y: AxisU = { 1, 0, 0 }; AxisV = { 0, 0, 1 }; style = &Styles::PlaneXZ; break;
	case TransformHandles::Axis::Z: AxisU = { 1, 0, 0 }; AxisV = { 0, 1, 0 }; style = &Styles::PlaneXY; break;
	}
	Shape = AddShape<PlaneShape>();
	Shape->AxisU = AxisU;
	Shape->AxisV = AxisV;
	Shape->Size = 20.0f;
	Shape->Offset = 50.0f;
	style->ApplyTo(*Shape);
	Shape->Layer = 5;
	Shape->GhostWhileDragging = true;
	Shape->ExclusiveWhileActive = mode == HandleMode::Translate;
}

void PlaneHandle::OnFrame(const Gizmo& gizmo)
{
	if (Mode != HandleMode::Scale)
		return;
	const DragState* drag = MyActiveDrag(gizmo);
	const float factor = drag ? ScaleFactor(*this, RadialRatio(*drag), drag->Constraints) : 1.0f;
	Shape->DragScaleU = factor;
	Shape->DragScaleV = factor;
}

void PlaneHandle::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool /*first*/)
{
	// The start hit, picked on the square, already lies in the plane.
	drag.UpdateHitOnPlane(in, camera, glm::normalize(glm::cross(WorldDirection(drag, AxisU), WorldDirection(drag, AxisV))));
}

glm::mat4 PlaneHandle::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	if (Mode == HandleMode::Scale)
	{
		const float factor = ScaleFactor(*this, RadialRatio(drag), constraints);
		return MakeScaleAlong(StartOrigin(drag), factor, { WorldDirection(drag, AxisU), WorldDirection(drag, AxisV) });
	}
	return TranslationMatrix(TranslationDelta(*this, drag, constraints, nullptr));
}

std::string PlaneHandle::PreviewText(const DragState& drag) const
{
	if (Mode == HandleMode::Scale)
		return Labels::ScaleFactor(ScaleFactor(*this, RadialRatio(drag), drag.Constraints));
	return OffsetText(TranslationDelta(*this, drag, drag.Constraints, nullptr));
}

// --- Uniform scale ---

UniformScaleRing::UniformScaleRing(bool withDisc)
{
	Ring = AddShape<RingShape>();
	Ring->Radius = 18.0f;
	Ring->Thickness = 3.0f;
	// With the disc (the Scale set) the whole inside of the gizmo scales uniformly; the universal
	// set keeps the band close to the ring, inside the other handles.
	Ring->PickInner = withDisc ? 10.0f : 11.5f;
	Ring->PickOuter = withDisc ? 108.0f : 24.0f;
	Styles::Screen.ApplyTo(*Ring);
	Ring->Width = 2.0f;
	Ring->Layer = 20;
	Ring->Priority = withDisc ? -1 : 1;
	Ring->GhostWhileDragging = true;
	Ring->ExclusiveWhileActive = true;
	if (!withDisc)
		return;
	Disc = AddShape<DiscShape>();
	Disc->FaceCamera = true;
	Disc->InnerRadius = 97.0f;
	Disc->OuterRadius = 100.0f;
	Disc->HideBackHalf = 0;
	Styles::Screen.ApplyTo(*Disc);
	Disc->Width = 3.0f;
	Disc->Layer = 25;
	// Drawn only: the ring's pick band covers it.
	Disc->Pickable = false;
	Ring->Linked.push_back(Disc);
}

float UniformScaleRing::Factor(const DragState& drag, const Constraints& constraints) const
{
	return ScaleFactor(*this, RadialRatio(drag), constraints);
}

void UniformScaleRing::OnFrame(const Gizmo& gizmo)
{
	const DragState* drag = MyActiveDrag(gizmo);
	Ring->DragScale = drag ? Factor(*drag, drag->Constraints) : 1.0f;
	if (Disc)
		Disc->Visible = !gizmo.ActiveDrag.has_value();
}

void UniformScaleRing::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first)
{
	drag.UpdateHitOnPlane(in, camera, ViewPlaneNormal(camera));
	// The ring is picked on the plane facing the camera position, not quite the view plane away from
	// the screen centre; the ratio is measured from a start on the drag plane.
	if (first)
		drag.StartHit = drag.CurrentHit;
}

glm::mat4 UniformScaleRing::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	return MakeScaleAlong(StartOrigin(drag), Factor(drag, constraints), { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } });
}

std::string UniformScaleRing::PreviewText(const DragState& drag) const
{
	return Labels::ScaleFactor(Factor(drag, drag.Constraints));
}

// --- Centre dot ---

TranslateDot::TranslateDot()
{
	Dot = std::make_shared<DotShape>();
	Dot->Owner = this;
	Dot->Radius = 7.5f;
	Dot->PickRadius = -1.0f;
	Dot->DragScale = 1.0f;
	Styles::Screen.ApplyTo(*Dot);
	Dot->Layer = 20;
	Dot->Priority = 1;
	Dot->GhostWhileDragging = true;
	Dot->ExclusiveWhileActive = true;
	Shapes.push_back(Dot);
}

void TranslateDot::OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first)
{
	drag.UpdateHitOnPlane(in, camera, ViewPlaneNormal(camera));
	// The dot is picked on the front of its pick sphere, in front of the drag plane; measured from
	// there, the first move would also push the object away from the camera by the pick radius.
	if (first)
		drag.StartHit = drag.CurrentHit;
}

glm::mat4 TranslateDot::ComputeDelta(const DragState& drag, const Ray& /*ray*/, const Constraints& constraints) const
{
	return TranslationMatrix(TranslationDelta(*this, drag, constraints, nullptr));
}

std::string TranslateDot::PreviewText(const DragState& drag) const
{
	return OffsetText(TranslationDelta(*this, drag, drag.Constraints, nullptr));
}

} // namespace Vorna::Gizmos::TransformHandles
