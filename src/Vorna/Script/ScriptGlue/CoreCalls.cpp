#include "Vorna/Script/ScriptGlue/CoreCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint32_t Identifier_Get(Tessel::String)
{
	ReportStandIn("Identifier_Get");
	return {};
}

bool AssetHandle_IsValid(uint64_t)
{
	ReportStandIn("AssetHandle_IsValid");
	return {};
}

uint64_t UUID_Generate()
{
	ReportStandIn("UUID_Generate");
	return {};
}

} // namespace Vorna::InternalCalls
