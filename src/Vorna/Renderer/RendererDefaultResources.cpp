#include "Vorna/Renderer/RendererDefaultResources.h"

#include "Vorna/Core/Log.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/HilbertTable.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererLTC.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/VertexBuffer.h"
#include "Vorna/Utilities/FileSystem.h"

#include <cstring>

namespace Vorna::Utils {

namespace {

TextureSpecification Specification(ImageFormat format, uint32_t side, TextureWrap wrap, TextureFilter filter, bool mips, const char* name)
{
	TextureSpecification specification;
	specification.Format = format;
	specification.Width = side;
	specification.Height = side;
	specification.SamplerWrap = wrap;
	specification.SamplerFilter = filter;
	specification.GenerateMips = mips;
	specification.Storage = false;
	specification.DebugName = name;
	return specification;
}

Ref<Texture2D> SolidTexture(uint32_t pixel, const char* name, bool mips)
{
	return Texture2D::Create(Specification(ImageFormat::RGBA, 1, TextureWrap::Repeat, TextureFilter::Linear, mips, name), Buffer(&pixel, sizeof(pixel)));
}

Ref<TextureCube> BlackCube(const char* name, bool mips)
{
	std::array<uint32_t, 6> faces;
	faces.fill(0xFF000000u); // bytes 00 00 00 FF
	return Ref<TextureCube>::Create(Specification(ImageFormat::RGBA, 1, TextureWrap::Repeat, TextureFilter::Linear, mips, name), Buffer(faces.data(), sizeof(faces)));
}

Ref<Texture2D> LTCTable(const std::array<uint16_t, RendererLTC::TableSide * RendererLTC::TableSide * 4>& table, const char* name)
{
	return Texture2D::Create(Specification(ImageFormat::RGBA16F, RendererLTC::TableSide, TextureWrap::Clamp, TextureFilter::Linear, false, name),
		Buffer(const_cast<uint16_t*>(table.data()), sizeof(table)));
}

// Positions -1..1 with texture coordinates 0..1 (v grows with y, as the engine's targets are
// addressed), two triangles.
void CreateQuad(RendererDefaultResources& resources)
{
	struct QuadVertex
	{
		float Position[3];
		float TexCoord[2];
	};
	QuadVertex quad[4] = {
		{ { -1.0f, -1.0f, 0.0f }, { 0.0f, 0.0f } },
		{ { 1.0f, -1.0f, 0.0f }, { 1.0f, 0.0f } },
		{ { 1.0f, 1.0f, 0.0f }, { 1.0f, 1.0f } },
		{ { -1.0f, 1.0f, 0.0f }, { 0.0f, 1.0f } },
	};
	uint32_t indices[6] = { 0, 1, 2, 2, 3, 0 };
	resources.QuadVertexBuffer = Ref<VertexBuffer>::Create(Buffer(quad, sizeof(quad)));
	resources.QuadIndexBuffer = Ref<IndexBuffer>::Create(Buffer(indices, sizeof(indices)));
}

// 16 KiB: the uniform range every Vulkan device supports, so any portable uniform block reads
// zeros from end to end.
constexpr uint64_t ZeroBufferSize = 16 * 1024;

void ZeroFill(RHI::IBuffer* buffer)
{
	RHI::IDevice* device = GetGraphicsDevice();
	if (!device || !buffer)
		return;
	if (void* mapped = device->mapBuffer(buffer, RHI::CpuAccessMode::Write))
	{
		std::memset(mapped, 0, buffer->getDesc().byteSize);
		device->unmapBuffer(buffer);
	}
}

void CreateZeroBuffers(RendererDefaultResources& resources)
{
	resources.ZeroUniformBuffer = Ref<UniformBuffer>::Create(ZeroBufferSize, "ZeroUniformBuffer");
	ZeroFill(resources.ZeroUniformBuffer->GetHandle());
	StorageBufferSpecification storage;
	storage.GPUOnly = false; // host-visible, so the zeros are written through a mapping
	storage.DebugName = "ZeroStorageBuffer";
	resources.ZeroStorageBuffer = Ref<StorageBuffer>::Create(ZeroBufferSize, storage);
	ZeroFill(resources.ZeroStorageBuffer->GetHandle());
}

} // namespace

const std::array<const char*, RendererShaderCount>& RendererShaderPaths()
{
	static const std::array<const char*, RendererShaderCount> paths = {
		"Resources/Shaders/LinearSample.glsl",
		"Resources/Shaders/LinearSampleUInt.glsl",
		"Resources/Shaders/HZB.glsl",
		"Resources/Shaders/VornaPBR_Static.glsl",
		"Resources/Shaders/VornaPBR_Transparent.glsl",
		"Resources/Shaders/VornaPBR_Anim.glsl",
		"Resources/Shaders/DeferredLighting.glsl",
		"Resources/Shaders/FloorGrid.glsl",
		"Resources/Shaders/Wireframe.glsl",
		"Resources/Shaders/Wireframe_Anim.glsl",
		"Resources/Shaders/Skybox.glsl",
		"Resources/Shaders/DirShadowMap.glsl",
		"Resources/Shaders/DirShadowMap_Anim.glsl",
		"Resources/Shaders/SpotShadowMap.glsl",
		"Resources/Shaders/SpotShadowMap_Anim.glsl",
		"Resources/Shaders/CubeToOctahedralAtlas.glsl",
		"Resources/Shaders/Pre-Integration.glsl",
		"Resources/Shaders/PostProcessing/Pre-Convolution.glsl",
		"Resources/Shaders/PostProcessing/SSR.glsl",
		"Resources/Shaders/PostProcessing/SSR-Composite.glsl",
		"Resources/Shaders/EnvironmentMipFilter.glsl",
		"Resources/Shaders/EquirectangularToCubeMap.glsl",
		"Resources/Shaders/EnvironmentIrradiance.glsl",
		"Resources/Shaders/PreethamSky.glsl",
		"Resources/Shaders/PostProcessing/Bloom.glsl",
		"Resources/Shaders/PostProcessing/DOF.glsl",
		"Resources/Shaders/PostProcessing/EdgeDetection.glsl",
		"Resources/Shaders/PostProcessing/SceneComposite.glsl",
		"Resources/Shaders/PreDepth.glsl",
		"Resources/Shaders/PreDepth_Anim.glsl",
		"Resources/Shaders/LightCulling.glsl",
		"Resources/Shaders/Renderer2D.glsl",
		"Resources/Shaders/Renderer2D_Line.glsl",
		"Resources/Shaders/Renderer2D_Circle.glsl",
		"Resources/Shaders/Renderer2D_Text.glsl",
		"Resources/Shaders/JumpFlood_Init.glsl",
		"Resources/Shaders/JumpFlood_Pass.glsl",
		"Resources/Shaders/JumpFlood_Composite.glsl",
		"Resources/Shaders/PostProcessing/GTAO-PrefilterDepths.glsl",
		"Resources/Shaders/PostProcessing/GTAO.hlsl",
		"Resources/Shaders/PostProcessing/GTAO-Denoise.glsl",
		"Resources/Shaders/PostProcessing/AO-Composite.glsl",
		"Resources/Shaders/PostProcessing/SMAA-EdgeDetection.glsl",
		"Resources/Shaders/PostProcessing/SMAA-BlendAndResolve.glsl",
		"Resources/Shaders/SelectedGeometry.glsl",
		"Resources/Shaders/SelectedGeometry_Anim.glsl",
		"Resources/Shaders/TexturePass.glsl",
	};
	return paths;
}

void LoadRendererShaders(ShaderLibrary& library)
{
	Renderer::SetGlobalMacroInShaders("__VN_REFLECTION_OCCLUSION_METHOD", "0");
	Renderer::SetGlobalMacroInShaders("__VN_AO_METHOD", "2");
	Renderer::SetGlobalMacroInShaders("__VN_GTAO_COMPUTE_BENT_NORMALS", "0");
	const Ref<ShaderPack>& pack = library.GetShaderPack();
	for (const char* path : RendererShaderPaths())
	{
		// Sources are never compiled here: a program the pack lacks would be a shader without stages.
		if (!pack || !pack->Contains(path))
		{
			VN_CORE_ERROR_TAG("Renderer", "Shader '{}' is not in the shader pack", path);
			continue;
		}
		library.Load(path, false, false);
	}
}

RendererDefaultResources CreateRendererDefaultResources()
{
	RendererDefaultResources resources;
	resources.WhiteTexture = SolidTexture(0xFFFFFFFFu, "Renderer-WhiteTexture", true);
	resources.BlackTexture = SolidTexture(0xFF000000u, "Renderer-BlackTexture", true);

	TextureSpecification brdf = Specification(ImageFormat::RGBA, 1, TextureWrap::Clamp, TextureFilter::Linear, true, "");
	const std::filesystem::path root = FileSystem::TryGetEngineRoot();
	resources.BRDFLutTexture = Texture2D::Create(brdf, root / "Resources" / "Renderer" / "BRDF_LUT.png");

	resources.LTCMatTexture = LTCTable(RendererLTC::kMatF16, "Renderer-LTCMat");
	resources.LTCAmpTexture = LTCTable(RendererLTC::kAmpF16, "Renderer-LTCAmp");
	resources.BlackCubeTexture = BlackCube("Renderer-BlackCubeTexture", true);
	resources.EmptyEnvironment = Ref<Environment>::Create(resources.BlackCubeTexture, resources.BlackCubeTexture);
	resources.EmptyEnvironment->Handle = 0;

	std::array<uint16_t, HilbertTableSide * HilbertTableSide> hilbert = MakeHilbertTable();
	resources.HilbertLut = Texture2D::Create(Specification(ImageFormat::RED16UI, HilbertTableSide, TextureWrap::Clamp, TextureFilter::Nearest, true, ""),
		Buffer(hilbert.data(), sizeof(hilbert)));

	CreateQuad(resources);
	CreateZeroBuffers(resources);
	return resources;
}

RendererDefaultResources CreateDrawDefaultResources()
{
	RendererDefaultResources resources;
	resources.WhiteTexture = SolidTexture(0xFFFFFFFFu, "WhiteTexture", false);
	resources.BlackCubeTexture = BlackCube("BlackCube", false);
	CreateQuad(resources);
	CreateZeroBuffers(resources);
	return resources;
}

} // namespace Vorna::Utils
