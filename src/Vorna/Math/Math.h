#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>

// Transform helpers shared by the gizmo, physics shapes and the MuJoCo bridge. Single precision,
// GLM conventions (column-major, m[c] is column c). Pure functions: any thread.
namespace Vorna::Math {

// `v` resized to `length`; the zero vector when v is shorter than float epsilon.
glm::vec3 Scale(const glm::vec3& v, float length);

// Splits a T·R·S transform into translation, rotation and per-axis scale (shear dropped: the
// rotation keeps the first axis and the plane of the first two; no perspective, reflections not
// detected). False, with the outputs untouched, when |m[3][3]| is below float epsilon.
bool DecomposeTransform(const glm::mat4& m, glm::vec3& translation, glm::quat& rotation, glm::vec3& scale);

// Whether DecomposeTransform gives `m` a meaningful translation, rotation and scale: every entry
// finite, m[3][3] not near zero and no axis scaled to nothing.
bool HasTransformForm(const glm::mat4& m);

// T · R · S.
glm::mat4 ComposeTransform(const glm::vec3& translation, const glm::quat& rotation, const glm::vec3& scale);

// The rotation of the nearest orthogonal matrix, as a unit quaternion; identity when `m` is
// singular or its nearest orthogonal matrix is a reflection.
glm::quat PolarRotation(const glm::mat3& m);

// The average of the transforms (translations and scales averaged, rotations averaged in the
// first rotation's hemisphere); identity for none.
glm::mat4 MedianTransform(std::span<const glm::mat4> transforms);

// The standard Euler angles (pitch about X, yaw about Y, roll about Z; radians) of the unit
// quaternion `rotation`: pitch and roll in [−π, π], yaw in [−π/2, π/2].
glm::vec3 CanonicalEuler(const glm::quat& rotation);

// Euler angles (pitch, yaw, roll; radians) of `rotation`, picked among its equivalent triples to
// continue `previousEuler` (which may have run past ±π). Components whose change is below
// `threshold` keep their previous value.
glm::vec3 ContinuousEuler(const glm::quat& rotation, const glm::vec3& previousEuler, float threshold);

} // namespace Vorna::Math
