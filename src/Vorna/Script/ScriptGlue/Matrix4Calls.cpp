#include "Vorna/Script/ScriptGlue/Matrix4Calls.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Vorna::InternalCalls {

void Matrix4_LookAt(const glm::vec3* eye, const glm::vec3* center, const glm::vec3* up, glm::mat4* outResult)
{
	if (eye && center && up && outResult)
		*outResult = glm::lookAtRH(*eye, *center, *up);
}

void Matrix4_Inverse(const glm::mat4* matrix, glm::mat4* outResult)
{
	if (matrix && outResult)
		*outResult = glm::inverse(*matrix);
}

void Matrix4_MultiplyPoint(const glm::mat4* matrix, const glm::vec3* point, glm::vec3* outResult)
{
	if (matrix && point && outResult)
		*outResult = glm::vec3(*matrix * glm::vec4(*point, 1.0f));
}

void Matrix4_MultiplyVector(const glm::mat4* matrix, const glm::vec3* vector, glm::vec3* outResult)
{
	if (matrix && vector && outResult)
		*outResult = glm::vec3(*matrix * glm::vec4(*vector, 0.0f));
}

} // namespace Vorna::InternalCalls
