#include "Vorna/Script/ScriptGlue/TextComponentCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

uint64_t TextComponent_GetHash(uint64_t)
{
	ReportStandIn("TextComponent_GetHash");
	return {};
}

Tessel::String TextComponent_GetText(uint64_t)
{
	ReportStandIn("TextComponent_GetText");
	return {};
}

void TextComponent_SetText(uint64_t, Tessel::String)
{
	ReportStandIn("TextComponent_SetText");
}

void TextComponent_GetColor(uint64_t, glm::vec4*)
{
	ReportStandIn("TextComponent_GetColor");
}

void TextComponent_SetColor(uint64_t, const glm::vec4*)
{
	ReportStandIn("TextComponent_SetColor");
}

} // namespace Vorna::InternalCalls
