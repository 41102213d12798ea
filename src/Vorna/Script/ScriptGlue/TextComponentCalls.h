#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TextComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

uint64_t TextComponent_GetHash(uint64_t entityID);
Tessel::String TextComponent_GetText(uint64_t entityID);
void TextComponent_SetText(uint64_t entityID, Tessel::String text);
void TextComponent_GetColor(uint64_t entityID, glm::vec4* outResult);
void TextComponent_SetColor(uint64_t entityID, const glm::vec4* value);

} // namespace Vorna::InternalCalls
