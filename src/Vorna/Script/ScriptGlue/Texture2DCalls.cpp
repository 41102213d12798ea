#include "Vorna/Script/ScriptGlue/Texture2DCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool Texture2D_Create(uint32_t, uint32_t, int32_t, int32_t, uint64_t*)
{
	ReportStandIn("Texture2D_Create");
	return {};
}

void Texture2D_GetSize(uint64_t, uint32_t*, uint32_t*)
{
	ReportStandIn("Texture2D_GetSize");
}

void Texture2D_SetData(uint64_t, Tessel::Array<glm::vec4>)
{
	ReportStandIn("Texture2D_SetData");
}

} // namespace Vorna::InternalCalls
