#include "Vorna/Script/ScriptGlue/TransformCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void Transform_Multiply(const Transform*, const Transform*, Transform*)
{
	ReportStandIn("Transform_Multiply");
}

void Transform_Inverse(const Transform*, Transform*)
{
	ReportStandIn("Transform_Inverse");
}

} // namespace Vorna::InternalCalls
