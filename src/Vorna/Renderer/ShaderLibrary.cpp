#include "Vorna/Renderer/ShaderLibrary.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Renderer/ShaderPack.h"

namespace Vorna {

ShaderLibrary::ShaderLibrary() = default;
ShaderLibrary::~ShaderLibrary() = default;

void ShaderLibrary::Add(const Ref<Shader>& shader)
{
	m_Shaders[shader->GetName()] = shader;
}

void ShaderLibrary::Load(std::string_view path, bool forceCompile, bool disableOptimization)
{
	Ref<Shader> shader;
	if (!forceCompile && m_ShaderPack && m_ShaderPack->Contains(path))
	{
		shader = m_ShaderPack->LoadShader(path);
		if (shader)
			VN_CORE_INFO("Loaded shader '{}' from shader pack", path);
	}
	else
	{
		shader = Shader::Create(std::string(path), forceCompile, disableOptimization);
	}
	if (shader)
		Add(shader);
}

void ShaderLibrary::Load(std::string_view name, const std::string& path)
{
	Ref<Shader> shader;
	if (RendererAPI::Current() == RendererAPIType::Vulkan)
		shader = Ref<VulkanShader>::Create(path, false, false);
	m_Shaders[std::string(name)] = shader;
}

bool ShaderLibrary::LoadShaderPack(const std::filesystem::path& path)
{
	m_ShaderPack = Ref<ShaderPack>::Create(path);
	if (m_ShaderPack->IsLoaded())
	{
		VN_CORE_INFO("Loaded shader pack: {}", path.string());
		return true;
	}
	m_ShaderPack = nullptr;
	VN_CORE_ERROR("Could not load shader pack: {}", path.string());
	return false;
}

const Ref<Shader>& ShaderLibrary::Get(const std::string& name) const
{
	return m_Shaders.at(name);
}

} // namespace Vorna
