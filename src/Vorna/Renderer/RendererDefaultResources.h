#pragma once

#include "Vorna/Core/Ref.h"

#include <array>
#include <cstdint>

namespace Vorna {

class Environment;
class IndexBuffer;
class ShaderLibrary;
class StorageBuffer;
class Texture2D;
class TextureCube;
class UniformBuffer;
class VertexBuffer;

// What every client of the renderer may take without making it again (Renderer's getters).
struct RendererDefaultResources
{
	Ref<Texture2D> WhiteTexture;
	Ref<Texture2D> BlackTexture;
	Ref<Texture2D> BRDFLutTexture;
	Ref<Texture2D> LTCMatTexture;
	Ref<Texture2D> LTCAmpTexture;
	Ref<TextureCube> BlackCubeTexture;
	Ref<Environment> EmptyEnvironment; // the black cube as both maps
	Ref<Texture2D> HilbertLut;
	Ref<VertexBuffer> QuadVertexBuffer;
	Ref<IndexBuffer> QuadIndexBuffer;
	// Zero-filled stand-ins for buffer inputs nobody set.
	Ref<UniformBuffer> ZeroUniformBuffer;
	Ref<StorageBuffer> ZeroStorageBuffer;
};

namespace Utils {

// The engine's shaders, in load order.
constexpr uint32_t RendererShaderCount = 47;
const std::array<const char*, RendererShaderCount>& RendererShaderPaths();

// The three initial global macros, then every engine shader the pack holds; a path the pack lacks
// logs one error line and the rest go on.
void LoadRendererShaders(ShaderLibrary& library);
// Everything the renderer starts with when the application starts its fonts (the full engine):
// white, black, the BRDF lookup table, the two LTC tables, the black cube, the empty environment,
// the Hilbert table, the full-screen quad and the zero buffers, in that order. Main thread, with a
// device.
RendererDefaultResources CreateRendererDefaultResources();
// What draws and shader inputs fall back on in every start with a device: the white texture, the
// black cube, the full-screen quad and the zero buffers.
RendererDefaultResources CreateDrawDefaultResources();

} // namespace Utils

} // namespace Vorna
