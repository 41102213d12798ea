#include "Vorna/Renderer/RenderPass.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"

namespace Vorna {

RenderPass::RenderPass(const RenderPassSpecification& specification)
	: m_Specification(specification)
{
	VN_CORE_VERIFY(m_Specification.TargetFramebuffer);
}

Ref<Image2D> RenderPass::GetOutput(uint32_t index) const
{
	const Ref<Framebuffer>& framebuffer = m_Specification.TargetFramebuffer;
	if (!framebuffer)
	{
		VN_ERROR("{}: TargetFramebuffer is null", m_Specification.DebugName);
		return nullptr;
	}
	const uint32_t colors = framebuffer->GetColorAttachmentCount();
	if (index > colors + 1)
		return nullptr;
	if (index < colors)
		return framebuffer->GetImage(index);
	return framebuffer->GetDepthImage();
}

Ref<Image2D> RenderPass::GetDepthOutput() const
{
	return m_Specification.TargetFramebuffer ? m_Specification.TargetFramebuffer->GetDepthImage() : nullptr;
}

ComputePass::ComputePass(const ComputePassSpecification& specification)
	: m_Specification(specification)
{
	VN_CORE_VERIFY(m_Specification.Pipeline);
	DescriptorSetManagerSpecification managerSpecification;
	managerSpecification.Shader = Ref<VulkanShader>(dynamic_cast<VulkanShader*>(m_Specification.Pipeline->GetShader().Raw()));
	managerSpecification.DebugName = m_Specification.DebugName;
	managerSpecification.StartSet = 1;
	managerSpecification.EndSet = 3;
	m_DescriptorSetManager = DescriptorSetManager(managerSpecification);
}

Ref<Image2D> ComputePass::GetOutput(uint32_t)
{
	VN_CORE_VERIFY(false, "Not implemented");
	return nullptr;
}

Ref<Image2D> ComputePass::GetDepthOutput()
{
	VN_CORE_VERIFY(false, "Not implemented");
	return nullptr;
}

} // namespace Vorna
