#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"
#include "Vorna/RHI/Vulkan/VulkanPipelineStates.h"
#include "Vorna/RHI/Vulkan/VulkanUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna::RHI::vulkan {

#define VK VULKAN_HPP_DEFAULT_DISPATCHER

namespace {

// Anisotropy beyond 8 costs bandwidth for no visible gain in the editor's views.
constexpr float MaxAnisotropy = 8.0f;

} // namespace

Sampler::~Sampler()
{
	VK.vkDestroySampler(m_Device.Handle(), m_Sampler, nullptr);
}

SamplerHandle Device::createSampler(const SamplerDesc& desc)
{
	VkSamplerCreateInfo createInfo = convertSamplerDesc(desc);
	const float anisotropy = std::clamp(desc.maxAnisotropy, 1.0f, std::min(MaxAnisotropy, m_Limits.maxSamplerAnisotropy));
	// A comparison sampler cannot filter anisotropically in Vulkan.
	const bool anisotropic = anisotropy > 1.0f && m_SamplerAnisotropy && createInfo.compareEnable == VK_FALSE;
	createInfo.anisotropyEnable = anisotropic ? VK_TRUE : VK_FALSE;
	createInfo.maxAnisotropy = anisotropic ? anisotropy : 1.0f;
	createInfo.mipLodBias = std::clamp(desc.mipBias, -m_Limits.maxSamplerLodBias, m_Limits.maxSamplerLodBias);
	if (!m_SamplerMirrorClampToEdge)
	{
		// Mirroring once needs a device feature; mirroring repeatedly reads the same near the edges.
		for (VkSamplerAddressMode* mode : { &createInfo.addressModeU, &createInfo.addressModeV, &createInfo.addressModeW })
			if (*mode == VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE)
				*mode = VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
	}

	VkSamplerReductionModeCreateInfo reduction{ VK_STRUCTURE_TYPE_SAMPLER_REDUCTION_MODE_CREATE_INFO };
	if (desc.reductionType == SamplerReductionType::Minimum || desc.reductionType == SamplerReductionType::Maximum)
	{
		if (!m_SamplerMinMax)
		{
			Report(MessageSeverity::Error, "The device cannot make minimum or maximum samplers");
			return nullptr;
		}
		reduction.reductionMode = convertReductionType(desc.reductionType);
		createInfo.pNext = &reduction;
	}

	VkSampler sampler = VK_NULL_HANDLE;
	if (const VkResult result = VK.vkCreateSampler(m_Desc.device, &createInfo, nullptr, &sampler); result != VK_SUCCESS)
	{
		Report(MessageSeverity::Error, fmt::format("Creating a sampler failed: {}", resultToString(result)));
		return nullptr;
	}
	SamplerDesc kept = desc;
	kept.maxAnisotropy = createInfo.maxAnisotropy;
	return SamplerHandle(new Sampler(*this, kept, sampler));
}

#undef VK

} // namespace Vorna::RHI::vulkan
