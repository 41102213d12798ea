#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Vorna {

// A pose in the engine's frame (Y up): what a MuJoCo position and orientation become.
struct EnginePose
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f };       // metres, world frame
	glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f }; // world frame
};

namespace Utils {

// The engine pose of a MuJoCo position `pos` (3 values) and row-major rotation matrix `mat` (9
// values, as MuJoCo stores xmat): position = offset + frameRotation × pos, rotation =
// frameRotation × the matrix's rotation, further times conjugate(extra) on the right when
// `applyExtra` and not `skipExtra`. A degenerate matrix counts as no rotation. Any thread.
EnginePose PosRotFromMujoco(const double* pos, const double* mat, const glm::quat& frameRotation, const glm::vec3& offset, bool applyExtra = false,
                            bool skipExtra = false, const glm::quat& extra = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// The unit quaternion of a row-major 3x3 rotation matrix by the trace method; the identity for a
// zero result. Any thread.
glm::quat QuatFromMujocoMatrix(const double* mat);

} // namespace Utils

} // namespace Vorna
