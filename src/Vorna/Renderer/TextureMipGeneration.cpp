#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MipGeneration.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Sampler.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vorna {

namespace Utils {

std::vector<MipDispatch> CalculateMipDispatches(uint32_t width, uint32_t height, uint32_t mipCount)
{
	std::vector<MipDispatch> dispatches;
	glm::vec2 size{ float(width), float(height) };
	for (uint32_t level = 1; level < mipCount; ++level)
	{
		size *= 0.5f;
		MipDispatch& dispatch = dispatches.emplace_back();
		dispatch.Level = level;
		dispatch.PushConstants.TexelSize = 1.0f / size;
		dispatch.PushConstants.SourceMip = level - 1;
		dispatch.WorkGroups = { std::max(uint32_t(std::ceil(size.x * 0.125f)), 1u), std::max(uint32_t(std::ceil(size.y * 0.125f)), 1u), 1u };
	}
	return dispatches;
}

const char* LinearSampleShaderName(ImageFormat format)
{
	return IsIntegerFormat(format) ? "LinearSampleUInt" : "LinearSample";
}

Ref<Shader> FindRendererShader(const std::string& name, const std::string& user)
{
	if (const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary())
	{
		const auto& shaders = library->GetShaders();
		if (const auto found = shaders.find(name); found != shaders.end() && found->second)
			return found->second;
	}
	VN_CORE_ERROR_TAG("Renderer", "{}: shader '{}' is not loaded", user, name);
	return nullptr;
}

void SetLinearSampleSampler(Material& material)
{
	DescriptorSetManager& inputs = material.GetDescriptorSetManager();
	if (inputs.GetInputDeclaration("u_Sampler"))
		inputs.SetInput("u_Sampler", Renderer::GetOrCreateSampler(SamplerSpecification{}));
}

} // namespace Utils

namespace {

// One dispatch writing `level` of the layer range from the level above it.
void DispatchLevel(const Ref<RenderCommandBuffer>& commandBuffer, const Ref<ComputePass>& pass, const Ref<Shader>& shader, const Ref<Image2D>& image,
	const MipDispatch& dispatch, uint32_t baseLayer, uint32_t layers, RHI::TextureDimension dimension)
{
	const Ref<ImageView> source = Ref<ImageView>::Create(ImageViewSpecification{ image, dispatch.Level - 1, 1, baseLayer, layers, dimension, "" });
	const Ref<ImageView> destination = Ref<ImageView>::Create(ImageViewSpecification{ image, dispatch.Level, 1, baseLayer, layers, dimension, "" });
	const Ref<Material> material = Ref<Material>::Create(shader, "");
	material->Set("u_InputTexture", source);
	material->Set("o_OutputTexture", destination);
	Utils::SetLinearSampleSampler(*material);
	Renderer::DispatchCompute(commandBuffer, pass, material, dispatch.WorkGroups, Buffer(const_cast<LinearSamplePushConstants*>(&dispatch.PushConstants), sizeof(dispatch.PushConstants)));
	// Level i must be complete before level i + 1 reads it.
	Renderer::Submit([commandBuffer, image] { commandBuffer->GetActiveCommandList()->commitBarriers(); });
}

void SetTextureState(const Ref<RenderCommandBuffer>& commandBuffer, const Ref<Image2D>& image, RHI::ResourceStates state)
{
	Renderer::Submit([commandBuffer, image, state] {
		RHI::ICommandList* list = commandBuffer->GetActiveCommandList();
		list->setTextureState(image->GetHandle(), RHI::AllSubresources, state);
		list->commitBarriers();
	});
}

Ref<ComputePass> MakeLinearSamplePass(const Ref<Shader>& shader)
{
	return Ref<ComputePass>::Create(ComputePassSpecification{ Ref<PipelineCompute>::Create(shader), "LinearSample" });
}

} // namespace

void Texture2D::GenerateMips()
{
	if (Utils::IsSRGBFormat(m_Specification.Format))
	{
		VN_CORE_WARN_TAG("Renderer",
			"Texture2D::GenerateMips - Skipping compute-based mip generation for SRGB/SRGBA format texture '{}'. SRGB formats do not support storage image operations required for compute shaders.",
			m_Specification.DebugName);
		return;
	}
	const Ref<Shader> shader = Utils::FindRendererShader(Utils::LinearSampleShaderName(m_Specification.Format), "Texture2D::GenerateMips");
	if (!shader)
		return;
	const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1, false, fmt::format("Texture2D::GenerateMips - {}", m_Specification.DebugName));
	const Ref<ComputePass> pass = MakeLinearSamplePass(shader);
	const Ref<Image2D> image = m_Image;
	commandBuffer->Begin();
	SetTextureState(commandBuffer, image, RHI::ResourceStates::UnorderedAccess);
	Renderer::BeginComputePass(commandBuffer, pass);
	for (const MipDispatch& dispatch : Utils::CalculateMipDispatches(m_Specification.Width, m_Specification.Height, GetMipLevelCount()))
		DispatchLevel(commandBuffer, pass, shader, image, dispatch, 0, 0, RHI::TextureDimension::Unknown);
	Renderer::EndComputePass(commandBuffer, pass);
	SetTextureState(commandBuffer, image, RHI::ResourceStates::ShaderResource);
	commandBuffer->End();
	commandBuffer->Submit();
}

void TextureCube::GenerateMips()
{
	// sRGB cubes are no storage images: binding their levels for writing would fail on the device.
	if (Utils::IsSRGBFormat(m_Specification.Format))
	{
		VN_CORE_WARN_TAG("Renderer", "TextureCube::GenerateMips - Skipping compute-based mip generation for SRGB/SRGBA format cube '{}'", m_Specification.DebugName);
		return;
	}
	const Ref<Shader> shader = Utils::FindRendererShader("LinearSample", "TextureCube::GenerateMips");
	if (!shader || !m_Image)
		return;
	const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1, false, fmt::format("TextureCube::GenerateMips - {}", m_Specification.DebugName));
	const Ref<ComputePass> pass = MakeLinearSamplePass(shader);
	const Ref<Image2D> image = m_Image;
	commandBuffer->Begin();
	Renderer::BeginComputePass(commandBuffer, pass);
	const std::vector<MipDispatch> levels = Utils::CalculateMipDispatches(m_Specification.Width, m_Specification.Height, GetMipLevelCount());
	for (uint32_t face = 0; face < 6; ++face)
	{
		for (const MipDispatch& dispatch : levels)
			DispatchLevel(commandBuffer, pass, shader, image, dispatch, face, 1, RHI::TextureDimension::Texture2D);
	}
	Renderer::EndComputePass(commandBuffer, pass);
	commandBuffer->End();
	commandBuffer->Submit();
}

} // namespace Vorna
