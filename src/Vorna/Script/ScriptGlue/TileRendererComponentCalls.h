#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The TileRendererComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

uint32_t TileRendererComponent_GetWidth(uint64_t entityID);
void TileRendererComponent_SetWidth(uint64_t entityID, uint32_t value);
uint32_t TileRendererComponent_GetHeight(uint64_t entityID);
void TileRendererComponent_SetHeight(uint64_t entityID, uint32_t value);
Tessel::Array<uint8_t> TileRendererComponent_GetMaterialIDs(uint64_t entityID);
void TileRendererComponent_SetMaterialIDs(uint64_t entityID, Tessel::Array<uint8_t> materialIDs);

} // namespace Vorna::InternalCalls
