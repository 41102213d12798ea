#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Vorna {

// The MuJoCo frame of one scene instance, as seen from the engine: MuJoCo's origin sits at the
// instance's root entity (only its translation counts) and its axes are the engine's turned by the
// engine-to-MuJoCo rotation (Z up instead of Y up while the asset converts). Plain value; any
// thread.
struct MujocoFrame
{
	glm::vec3 Offset = { 0.0f, 0.0f, 0.0f };                // root translation, engine frame, metres
	glm::quat EngineToMujoco = { 1.0f, 0.0f, 0.0f, 0.0f }; // turns engine-frame vectors into MuJoCo-frame ones

	// An engine world position in the MuJoCo frame.
	glm::vec3 ToMujocoPosition(const glm::vec3& enginePosition) const { return EngineToMujoco * (enginePosition - Offset); }
	// An engine world orientation in the MuJoCo frame.
	glm::quat ToMujocoRotation(const glm::quat& engineRotation) const { return EngineToMujoco * engineRotation; }
};

// A pose in the MuJoCo frame: a body's world position and orientation.
struct MujocoPose
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f };          // metres
	glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f };
};

} // namespace Vorna
