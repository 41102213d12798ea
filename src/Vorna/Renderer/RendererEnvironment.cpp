#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/EnvironmentPlan.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MipGeneration.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Sampler.h"
#include "Vorna/Renderer/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace Utils {

std::vector<EnvironmentMipStep> CalculateEnvironmentMipSteps(uint32_t resolution, uint32_t mipCount)
{
	std::vector<EnvironmentMipStep> steps;
	const float delta = 1.0f / std::max(float(mipCount) - 1.0f, 1.0f);
	for (uint32_t mip = 1; mip < mipCount; ++mip)
	{
		const uint32_t side = mip < 32 ? resolution >> mip : 0;
		const uint32_t groups = std::max(1u, uint32_t(std::ceil(float(side) / 32.0f)));
		steps.push_back({ mip, delta * float(mip), { groups, groups, 6u } });
	}
	return steps;
}

glm::uvec3 EnvironmentFaceGroups(uint32_t resolution)
{
	return { resolution / 32, resolution / 32, 6u };
}

} // namespace Utils

namespace {

TextureSpecification CubeSpecification(uint32_t side, const char* name)
{
	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA16F;
	specification.Width = side;
	specification.Height = side;
	specification.SamplerWrap = TextureWrap::Repeat;
	specification.SamplerFilter = TextureFilter::Linear;
	specification.GenerateMips = true;
	specification.Storage = true;
	specification.DebugName = name;
	return specification;
}

// The three sampler inputs every environment pass has. The linear ones filter without anisotropy:
// the shaders read explicit levels in compute, where anisotropic filtering has no footprint to
// follow and smears the read (see Utils::SetLinearSampleSampler).
void SetEnvironmentSamplers(ComputePass& pass)
{
	const Ref<Sampler> linear = Renderer::GetOrCreateSampler(SamplerSpecification{});
	SamplerSpecification point;
	point.MinFilter = point.MagFilter = point.MipFilter = false;
	pass.SetInput("r_DefaultSampler", linear);
	pass.SetInput("r_PointSampler", Renderer::GetOrCreateSampler(point));
	pass.SetInput("r_LinearSampler", linear);
}

// One compute pass of one dispatch on its own command buffer.
void RunSingleDispatch(const Ref<Shader>& shader, const Ref<Material>& material, const std::string& passName, bool samplers, const glm::uvec3& groups, Buffer constants)
{
	const Ref<ComputePass> pass = Ref<ComputePass>::Create(ComputePassSpecification{ Ref<PipelineCompute>::Create(shader), passName });
	if (samplers)
		SetEnvironmentSamplers(*pass);
	const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1, false, passName + "-Compute");
	commandBuffer->Begin();
	Renderer::BeginComputePass(commandBuffer, pass);
	Renderer::DispatchCompute(commandBuffer, pass, material, groups, constants);
	Renderer::EndComputePass(commandBuffer, pass);
	commandBuffer->End();
	commandBuffer->Submit();
}

void ConvertEquirectangular(const Ref<Shader>& shader, const Ref<Texture2D>& equirect, const Ref<TextureCube>& cube, const std::string& passName, uint32_t resolution)
{
	const Ref<Material> material = Ref<Material>::Create(shader, "");
	material->Set("o_CubeMap", cube);
	material->Set("u_EquirectangularTex", equirect);
	RunSingleDispatch(shader, material, passName, true, Utils::EnvironmentFaceGroups(resolution), {});
}

void FilterRadianceMips(const Ref<Shader>& shader, const Ref<TextureCube>& unfiltered, const Ref<TextureCube>& filtered, uint32_t resolution)
{
	const Ref<ComputePass> pass = Ref<ComputePass>::Create(ComputePassSpecification{ Ref<PipelineCompute>::Create(shader), "EnvironmentMipFilter" });
	SetEnvironmentSamplers(*pass);
	const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1, false, "EnvironmentMipFilter-Compute");
	commandBuffer->Begin();
	Renderer::BeginComputePass(commandBuffer, pass);
	for (const EnvironmentMipStep& step : Utils::CalculateEnvironmentMipSteps(resolution, filtered->GetMipLevelCount()))
	{
		const Ref<ImageView> output = Ref<ImageView>::Create(
			ImageViewSpecification{ filtered->GetImage(), step.Mip, 1, 0, 6, RHI::TextureDimension::TextureCube, fmt::format("EnvMipFilter-Output-Mip{}", step.Mip) });
		const Ref<Material> material = Ref<Material>::Create(shader, "");
		material->Set("outputTexture", output);
		material->Set("inputTexture", unfiltered);
		float roughness = step.Roughness;
		Renderer::DispatchCompute(commandBuffer, pass, material, step.WorkGroups, Buffer(&roughness, sizeof(roughness)));
		Renderer::Submit([commandBuffer] { commandBuffer->GetActiveCommandList()->commitBarriers(); });
	}
	Renderer::EndComputePass(commandBuffer, pass);
	commandBuffer->End();
	commandBuffer->Submit();
}

} // namespace

std::pair<Ref<TextureCube>, Ref<TextureCube>> Renderer::CreateEnvironmentMap(const std::string& filepath)
{
	const RendererConfig& config = GetConfig();
	if (!config.ComputeEnvironmentMaps)
		return { GetBlackCubeTexture(), GetBlackCubeTexture() };
	const uint32_t resolution = config.EnvironmentMapResolution;

	TextureSpecification equirectSpecification;
	equirectSpecification.Format = ImageFormat::RGBA;
	equirectSpecification.SamplerWrap = TextureWrap::Repeat;
	equirectSpecification.SamplerFilter = TextureFilter::Linear;
	equirectSpecification.GenerateMips = false;
	equirectSpecification.Storage = false;
	equirectSpecification.DebugName = "EnvEquirect";
	const Ref<Texture2D> equirect = Texture2D::Create(equirectSpecification, std::filesystem::path(filepath));
	// A file that cannot be decoded fails too: an environment built from the error texture would
	// light the scene with its checkerboard and report nothing.
	if (!equirect || equirect->UsesErrorTexture() || !equirect->GetImage() || !equirect->GetImage()->GetHandle())
	{
		VN_CORE_ERROR("Failed to load environment map: {}", filepath);
		return { GetBlackCubeTexture(), GetBlackCubeTexture() };
	}

	const Ref<TextureCube> unfiltered = Ref<TextureCube>::Create(CubeSpecification(resolution, "EnvUnfiltered"));
	const Ref<TextureCube> filtered = Ref<TextureCube>::Create(CubeSpecification(resolution, "EnvFiltered"));

	const Ref<Shader> toCube = Utils::FindRendererShader("EquirectangularToCubeMap", "Renderer::CreateEnvironmentMap");
	if (toCube)
	{
		ConvertEquirectangular(toCube, equirect, unfiltered, "EquirectToCubeMap", resolution);
		unfiltered->GenerateMips();
		ConvertEquirectangular(toCube, equirect, filtered, "EquirectToCubeMapFiltered", resolution);
	}
	if (const Ref<Shader> mipFilter = Utils::FindRendererShader("EnvironmentMipFilter", "Renderer::CreateEnvironmentMap"))
		FilterRadianceMips(mipFilter, unfiltered, filtered, resolution);

	const Ref<TextureCube> irradiance = Ref<TextureCube>::Create(CubeSpecification(EnvironmentIrradianceSide, "IrradianceMap"));
	if (const Ref<Shader> shader = Utils::FindRendererShader("EnvironmentIrradiance", "Renderer::CreateEnvironmentMap"))
	{
		const Ref<Material> material = Ref<Material>::Create(shader, "");
		material->Set("o_IrradianceMap", irradiance);
		material->Set("u_RadianceMap", filtered);
		uint32_t samples = config.IrradianceMapComputeSamples;
		RunSingleDispatch(shader, material, "EnvironmentIrradiance", true, { 1, 1, 6 }, Buffer(&samples, sizeof(samples)));
		irradiance->GenerateMips();
	}
	return { filtered, irradiance };
}

Ref<TextureCube> Renderer::CreatePreethamSky(float turbidity, float azimuth, float inclination)
{
	const uint32_t resolution = GetConfig().EnvironmentMapResolution;
	const Ref<TextureCube> sky = Ref<TextureCube>::Create(CubeSpecification(resolution, "PreethamSky"));
	const Ref<Shader> shader = Utils::FindRendererShader("PreethamSky", "Renderer::CreatePreethamSky");
	if (!shader)
		return sky;
	const Ref<Material> material = Ref<Material>::Create(shader, "");
	material->Set("o_CubeMap", sky);
	float constants[3] = { turbidity, azimuth, inclination };
	RunSingleDispatch(shader, material, "PreethamSky", false, Utils::EnvironmentFaceGroups(resolution), Buffer(constants, sizeof(constants)));
	sky->GenerateMips();
	return sky;
}

} // namespace Vorna
