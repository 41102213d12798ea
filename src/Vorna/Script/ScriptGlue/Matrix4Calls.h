#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Matrix4 internal calls of managed scripts: column-major 4x4 helpers. An input and the output
// may be the same matrix. Any thread.
namespace Vorna::InternalCalls {

// The right-handed view matrix of an eye looking at `center`; not finite when the eye is on the
// target or `up` is parallel to the view direction.
void Matrix4_LookAt(const glm::vec3* eye, const glm::vec3* center, const glm::vec3* up, glm::mat4* outResult);
// The general inverse; a singular matrix gives a non-finite result, which callers may test for.
void Matrix4_Inverse(const glm::mat4* matrix, glm::mat4* outResult);
// x, y, z of matrix × (point, 1), not divided by w.
void Matrix4_MultiplyPoint(const glm::mat4* matrix, const glm::vec3* point, glm::vec3* outResult);
// x, y, z of matrix × (vector, 0): the translation does not apply.
void Matrix4_MultiplyVector(const glm::mat4* matrix, const glm::vec3* vector, glm::vec3* outResult);

} // namespace Vorna::InternalCalls
