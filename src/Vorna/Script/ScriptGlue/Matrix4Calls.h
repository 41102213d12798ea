#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Matrix4 internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Matrix4_LookAt(const glm::vec3* eye, const glm::vec3* center, const glm::vec3* up, glm::mat4* outResult);
void Matrix4_Inverse(const glm::mat4* matrix, glm::mat4* outResult);
void Matrix4_MultiplyPoint(const glm::mat4* matrix, const glm::vec3* point, glm::vec3* outResult);
void Matrix4_MultiplyVector(const glm::mat4* matrix, const glm::vec3* vector, glm::vec3* outResult);

} // namespace Vorna::InternalCalls
