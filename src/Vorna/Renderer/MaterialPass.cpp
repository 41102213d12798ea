#include "Vorna/Renderer/MaterialPass.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"

namespace Vorna {

MaterialPass::MaterialPass(const MaterialPassSpecification& specification)
	: m_Specification(specification)
{
	VN_CORE_VERIFY(m_Specification.Pipeline);
	DescriptorSetManagerSpecification managerSpecification;
	managerSpecification.Shader = Ref<VulkanShader>(dynamic_cast<VulkanShader*>(m_Specification.Pipeline->GetSpecification().Shader.Raw()));
	managerSpecification.DebugName = m_Specification.DebugName;
	managerSpecification.StartSet = 1;
	managerSpecification.EndSet = 3;
	managerSpecification.TrackResourceChanges = true;
	m_DescriptorSetManager = DescriptorSetManager(managerSpecification);
}

} // namespace Vorna
