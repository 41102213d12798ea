#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Texture2D internal calls of managed scripts: textures made at run time as memory-only
// assets and filled from colours. Main thread.
namespace Vorna::InternalCalls {

// Makes an empty RGBA8 texture with mips and registers it; false (nothing registered, handle left
// as it was) for a side outside 1 to 65535 or without an active project.
bool Texture2D_Create(uint32_t width, uint32_t height, int32_t wrap, int32_t filter, uint64_t* outHandle);
// Writes the texture's size; leaves both outputs as they were for a handle that is not a texture.
void Texture2D_GetSize(uint64_t textureHandle, uint32_t* outWidth, uint32_t* outHeight);
// Converts min(element count, width x height) colours into the pixels and uploads them; a texture
// that is not 4 bytes a pixel is refused with an error.
void Texture2D_SetData(uint64_t textureHandle, Tessel::Array<glm::vec4> data);

} // namespace Vorna::InternalCalls
