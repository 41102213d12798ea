#include "Vorna/Script/ScriptGlue/TileRendererComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t TileRendererComponent_GetWidth(uint64_t)
{
	ReportStandIn("TileRendererComponent_GetWidth");
	return {};
}

void TileRendererComponent_SetWidth(uint64_t, uint32_t)
{
	ReportStandIn("TileRendererComponent_SetWidth");
}

uint32_t TileRendererComponent_GetHeight(uint64_t)
{
	ReportStandIn("TileRendererComponent_GetHeight");
	return {};
}

void TileRendererComponent_SetHeight(uint64_t, uint32_t)
{
	ReportStandIn("TileRendererComponent_SetHeight");
}

Tessel::Array<uint8_t> TileRendererComponent_GetMaterialIDs(uint64_t)
{
	ReportStandIn("TileRendererComponent_GetMaterialIDs");
	return {};
}

void TileRendererComponent_SetMaterialIDs(uint64_t, Tessel::Array<uint8_t>)
{
	ReportStandIn("TileRendererComponent_SetMaterialIDs");
}

} // namespace Vorna::InternalCalls
