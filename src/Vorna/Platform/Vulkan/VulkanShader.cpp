#include "Vorna/Platform/Vulkan/VulkanShader.h"

#include "Vorna/Core/Identifier.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderReflectionRecord.h"

#include <filesystem>

namespace Vorna {

VulkanShader::VulkanShader(const std::string& path, bool forceCompile, bool disableOptimization)
	: m_AssetPath(path), m_Name(std::filesystem::path(path).filename().string()), m_DisableOptimization(disableOptimization)
{
	Reload(forceCompile);
}

void VulkanShader::Reload(bool forceCompile)
{
	// Called from the constructor too: a reference taken here must never be the last one while
	// the object is still being built, so immediate mode runs the work without taking one.
	if (Renderer::s_ImmediateSubmissionMode)
	{
		RT_Reload(forceCompile);
		return;
	}
	Ref<VulkanShader> instance = this;
	Renderer::Submit([instance, forceCompile]() { instance->RT_Reload(forceCompile); });
}

uint64_t VulkanShader::GetHash() const
{
	// The shader pack's key: the same FNV-1a variant as identifiers.
	return Identifier::Hash(m_AssetPath);
}

void VulkanShader::LoadAndCreateShaders(const StageCode& code)
{
	if (&code != &m_ShaderData)
		m_ShaderData = code;
}

bool VulkanShader::TryReadReflectionData(StreamReader* reader)
{
	return ReadShaderReflectionRecord(*reader, m_ReflectionData);
}

bool VulkanShader::SerializeReflectionData(StreamWriter* writer) const
{
	return WriteShaderReflectionRecord(*writer, m_ReflectionData);
}

void VulkanShader::SetReflectionData(const ReflectionData& data)
{
	if (&data != &m_ReflectionData)
		m_ReflectionData = data;
}

} // namespace Vorna
