#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Texture2D internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

bool Texture2D_Create(uint32_t width, uint32_t height, int32_t wrap, int32_t filter, uint64_t* outHandle);
void Texture2D_GetSize(uint64_t textureHandle, uint32_t* outWidth, uint32_t* outHeight);
void Texture2D_SetData(uint64_t textureHandle, Tessel::Array<glm::vec4> data);

} // namespace Vorna::InternalCalls
