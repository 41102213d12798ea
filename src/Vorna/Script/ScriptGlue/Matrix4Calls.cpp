#include "Vorna/Script/ScriptGlue/Matrix4Calls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Matrix4_LookAt(const glm::vec3*, const glm::vec3*, const glm::vec3*, glm::mat4*)
{
	ReportStandIn("Matrix4_LookAt");
}

void Matrix4_Inverse(const glm::mat4*, glm::mat4*)
{
	ReportStandIn("Matrix4_Inverse");
}

void Matrix4_MultiplyPoint(const glm::mat4*, const glm::vec3*, glm::vec3*)
{
	ReportStandIn("Matrix4_MultiplyPoint");
}

void Matrix4_MultiplyVector(const glm::mat4*, const glm::vec3*, glm::vec3*)
{
	ReportStandIn("Matrix4_MultiplyVector");
}

} // namespace Vorna::InternalCalls
