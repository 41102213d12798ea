#pragma once

// The handles the transform gizmo composes. Internal to TransformGizmo: only its source and this
// folder's sources include this header.

#include "Vorna/Gizmos/GizmoComponent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <initializer_list>
#include <memory>
#include <string>

namespace Vorna::Gizmos {

class AxisShape;
class DiscShape;
class DotShape;
class PlaneShape;
class RingShape;
class RotationRingShape;
class SphereShape;

namespace TransformHandles {

enum class Axis : int
{
	X = 0,
	Y = 1,
	Z = 2,
};

enum class HandleMode : int
{
	Translate = 0,
	Scale = 1,
};

// translate(point) × rotation × translate(-point): a rotation about `point`.
glm::mat4 MakeRotateAt(glm::vec3 point, const glm::quat& rotation);
// translate(point) × S × translate(-point), S scaling by `factor` along each of the (unit,
// mutually orthogonal) directions; the identity for none.
glm::mat4 MakeScaleAlong(glm::vec3 point, float factor, std::initializer_list<glm::vec3> directions);

// A ring around one local axis; dragging it around the gizmo centre rotates about that axis.
class RotateRing : public Component
{
public:
	explicit RotateRing(TransformHandles::Axis axis);

	void OnFrame(const Gizmo& gizmo) override;
	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;
	// The angle in degrees, one decimal.
	std::string PreviewText(const DragState& drag) const override;
	// The world rotation axis of the drag (unit).
	virtual glm::vec3 WorldAxis(const DragState& drag) const;

	std::shared_ptr<RotationRingShape> Ring;
	// Local rotation axis.
	glm::vec3 Axis { 0.0f, 0.0f, 1.0f };
	// Signed angle of the drag so far, radians; unwrapped, so several turns add up. Double, so a long
	// drag of small steps does not drift.
	double Accumulated = 0.0;
	// Screen angle of the mouse around the centre at the previous step, radians.
	double LastAngle = 0.0;

protected:
	RotateRing() = default;
	// The angle the drag asks for under the constraints, radians.
	float SnappedAngle(const Constraints& constraints) const;
};

// The outer ring facing the camera; rotates about the view direction at drag start.
class ScreenRotateRing : public RotateRing
{
public:
	ScreenRotateRing();
	glm::vec3 WorldAxis(const DragState& drag) const override;
};

// A sphere that turns the object freely with the mouse offset since the drag began.
class Trackball : public Component
{
public:
	Trackball();

	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;

	std::shared_ptr<SphereShape> Sphere;
	glm::quat Rotation { 1.0f, 0.0f, 0.0f, 0.0f };
	// Sphere radius at drag start, pixels; 0 until a drag starts.
	float Radius = 0.0f;
};

// An arrow (translate) or a stick with a box (scale) along one local axis.
class AxisHandle : public Component
{
public:
	AxisHandle(TransformHandles::Axis axis, HandleMode mode, bool universal);

	void OnFrame(const Gizmo& gizmo) override;
	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;
	// Scale: the factor ("0.500x"); translate: the signed distance along the axis.
	std::string PreviewText(const DragState& drag) const override;

	std::shared_ptr<AxisShape> Shape;
	glm::vec3 Axis { 1.0f, 0.0f, 0.0f };
	HandleMode Mode = HandleMode::Translate;

private:
	float Factor(const DragState& drag, const Constraints& constraints) const;
	glm::vec3 Translation(const DragState& drag, const Constraints& constraints) const;
};

// A square between two local axes; moves in, or scales along, that plane.
class PlaneHandle : public Component
{
public:
	PlaneHandle(TransformHandles::Axis normal, HandleMode mode);

	void OnFrame(const Gizmo& gizmo) override;
	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;
	// Scale: the factor; translate: the world offset "x, y, z".
	std::string PreviewText(const DragState& drag) const override;

	std::shared_ptr<PlaneShape> Shape;
	glm::vec3 AxisU { 0.0f, 1.0f, 0.0f };
	glm::vec3 AxisV { 0.0f, 0.0f, 1.0f };
	HandleMode Mode = HandleMode::Translate;
};

// The small centre ring that scales all three axes about the start origin.
class UniformScaleRing : public Component
{
public:
	// `withDisc`: the Scale operation's outer disc, drawn around the ring's wide pick band.
	explicit UniformScaleRing(bool withDisc);

	void OnFrame(const Gizmo& gizmo) override;
	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;
	std::string PreviewText(const DragState& drag) const override;

	std::shared_ptr<RingShape> Ring;
	// Empty unless composed with the disc.
	std::shared_ptr<DiscShape> Disc;

private:
	float Factor(const DragState& drag, const Constraints& constraints) const;
};

// The centre dot: moves in the plane facing the camera.
class TranslateDot : public Component
{
public:
	TranslateDot();

	void OnDragStep(DragState& drag, const InputFrame& in, const Camera& camera, bool first) override;
	glm::mat4 ComputeDelta(const DragState& drag, const Ray& ray, const Constraints& constraints) const override;
	std::string PreviewText(const DragState& drag) const override;

	std::shared_ptr<DotShape> Dot;
};

} // namespace TransformHandles
} // namespace Vorna::Gizmos
