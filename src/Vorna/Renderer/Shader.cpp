#include "Vorna/Renderer/Shader.h"

#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/RendererAPI.h"

namespace Vorna {

Ref<Shader> Shader::Create(const std::string& path, bool forceCompile, bool disableOptimization)
{
	if (RendererAPI::Current() != RendererAPIType::Vulkan)
		return nullptr;
	return Ref<VulkanShader>::Create(path, forceCompile, disableOptimization);
}

Ref<Shader> Shader::CreateFromString(const std::string&)
{
	return nullptr;
}

} // namespace Vorna
