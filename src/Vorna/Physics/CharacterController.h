#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Vorna {

// A character controller of a physics scene, made for one entity while the scene runs. Main thread.
class CharacterController : public RefCounted
{
public:
	~CharacterController() override = default;

	// Adds to the displacement (m, world space) applied at the next simulation; ignored while
	// airborne unless movement in the air is allowed.
	virtual void Move(const glm::vec3& displacement) = 0;
	// Composes into the rotation applied at the next simulation; ignored when the rotation's w is
	// within 1e-6 of 1, and while airborne unless rotation in the air is allowed.
	virtual void Rotate(const glm::quat& rotation) = 0;
};

} // namespace Vorna
