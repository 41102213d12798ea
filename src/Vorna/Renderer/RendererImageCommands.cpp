#include "Vorna/Core/Assert.h"
#include "Vorna/Renderer/ImageCommands.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/PipelineCompute.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/RenderPass.h"
#include "Vorna/Renderer/Renderer.h"

#include <algorithm>

namespace Vorna {

namespace {

// Width and height of ~0 are the whole extent of the mip.
RHI::TextureSlice WholeMip0(uint32_t layer)
{
	RHI::TextureSlice slice;
	slice.width = slice.height = 0xFFFFFFFFu;
	slice.mipLevel = 0;
	slice.arraySlice = layer;
	return slice;
}

void RT_CopyLayer(RenderCommandBuffer& commandBuffer, Image2D& source, uint32_t sourceLayer, Image2D& destination, uint32_t destinationLayer)
{
	RHI::ICommandList* list = commandBuffer.GetActiveCommandList();
	list->setTextureState(source.GetHandle(), RHI::AllSubresources, RHI::ResourceStates::CopySource);
	list->setTextureState(destination.GetHandle(), RHI::AllSubresources, RHI::ResourceStates::CopyDest);
	list->commitBarriers();
	list->copyTexture(destination.GetHandle(), WholeMip0(destinationLayer), source.GetHandle(), WholeMip0(sourceLayer));
	list->setTextureState(destination.GetHandle(), RHI::AllSubresources, RHI::ResourceStates::ShaderResource);
	list->commitBarriers();
}

} // namespace

namespace Utils {

BlitPlan PlanBlit(const ImageSpecification& source, const ImageSpecification& destination)
{
	BlitPlan plan;
	if (source.Format == destination.Format && source.Width == destination.Width && source.Height == destination.Height)
	{
		plan.Copy = true;
		return plan;
	}
	VN_CORE_VERIFY(destination.Usage == ImageUsage::Storage, "Renderer::BlitImage requires destination image Usage=Storage when scaling/copying via compute.");
	plan.Shader = LinearSampleShaderName(destination.Format);
	plan.WorkGroups = { std::max((destination.Width + 7) / 8, 1u), std::max((destination.Height + 7) / 8, 1u), 1u };
	plan.PushConstants.TexelSize = { 1.0f / float(destination.Width), 1.0f / float(destination.Height) };
	plan.PushConstants.SourceMip = 0;
	return plan;
}

} // namespace Utils

void Renderer::ClearImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> image, RHI::Color clearColor, RHI::TextureSubresourceSet subresources)
{
	Submit([commandBuffer, image, clearColor, subresources] { commandBuffer->GetActiveCommandList()->clearTextureFloat(image->GetHandle(), subresources, clearColor); });
}

void Renderer::CopyImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> source, uint32_t sourceLayer, Ref<Image2D> destination, uint32_t destinationLayer)
{
	VN_CORE_VERIFY(commandBuffer && source && destination);
	VN_CORE_VERIFY(source->GetHandle() && destination->GetHandle());
	const ImageSpecification& from = source->GetSpecification();
	const ImageSpecification& to = destination->GetSpecification();
	VN_CORE_VERIFY(from.Format == to.Format && from.Width == to.Width && from.Height == to.Height);
	// A layer past either image would copy from or into nothing the device knows.
	VN_CORE_VERIFY(sourceLayer < from.Layers && destinationLayer < to.Layers, "Renderer::CopyImage - layer {} of {} into layer {} of {}", sourceLayer, from.Layers,
		destinationLayer, to.Layers);
	Submit([commandBuffer, source, sourceLayer, destination, destinationLayer] { RT_CopyLayer(*commandBuffer, *source, sourceLayer, *destination, destinationLayer); });
}

void Renderer::BlitImage(Ref<RenderCommandBuffer> commandBuffer, Ref<Image2D> source, Ref<Image2D> destination)
{
	VN_CORE_VERIFY(commandBuffer && source && destination);
	VN_CORE_VERIFY(source->GetHandle() && destination->GetHandle());
	const BlitPlan plan = Utils::PlanBlit(source->GetSpecification(), destination->GetSpecification());
	if (plan.Copy)
	{
		Submit([commandBuffer, source, destination] { RT_CopyLayer(*commandBuffer, *source, 0, *destination, 0); });
		return;
	}

	const Ref<Shader> shader = Utils::FindRendererShader(plan.Shader, "Renderer::BlitImage");
	VN_CORE_VERIFY(shader, "Renderer::BlitImage requires LinearSample shaders to be loaded");

	const Ref<ComputePass> pass = Ref<ComputePass>::Create(ComputePassSpecification{ Ref<PipelineCompute>::Create(shader), "Renderer::BlitImage" });
	const Ref<Material> material = Ref<Material>::Create(shader, "");
	// Layer 0 of each, as the copy path takes it: the shader reads and writes 2D images, which an
	// array view of a layered image would not match.
	material->Set("u_InputTexture", Ref<ImageView>::Create(ImageViewSpecification{ source, 0, 1, 0, 1, RHI::TextureDimension::Texture2D, "" }));
	material->Set("o_OutputTexture", Ref<ImageView>::Create(ImageViewSpecification{ destination, 0, 1, 0, 1, RHI::TextureDimension::Texture2D, "" }));
	Utils::SetLinearSampleSampler(*material);

	Submit([commandBuffer, source, destination] {
		RHI::ICommandList* list = commandBuffer->GetActiveCommandList();
		list->setTextureState(source->GetHandle(), RHI::AllSubresources, RHI::ResourceStates::ShaderResource);
		list->setTextureState(destination->GetHandle(), RHI::AllSubresources, RHI::ResourceStates::UnorderedAccess);
		list->commitBarriers();
	});
	BeginComputePass(commandBuffer, pass);
	DispatchCompute(commandBuffer, pass, material, plan.WorkGroups, Buffer(const_cast<LinearSamplePushConstants*>(&plan.PushConstants), sizeof(plan.PushConstants)));
	EndComputePass(commandBuffer, pass);
	Submit([commandBuffer, destination] {
		RHI::ICommandList* list = commandBuffer->GetActiveCommandList();
		list->setTextureState(destination->GetHandle(), RHI::AllSubresources, RHI::ResourceStates::ShaderResource);
		list->commitBarriers();
	});
}

} // namespace Vorna
