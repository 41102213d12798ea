#include "Vorna/Platform/Vulkan/VulkanShader.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/ShaderBindingLayouts.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderReflectionRecord.h"

#include <filesystem>

namespace Vorna {

namespace {

RHI::DeviceHandle GraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? RHI::DeviceHandle(manager->GetDevice()) : RHI::DeviceHandle();
}

} // namespace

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

RHI::ShaderHandle VulkanShader::GetHandle() const
{
	return m_ShaderHandles.empty() ? RHI::ShaderHandle() : m_ShaderHandles.begin()->second;
}

RHI::ShaderHandle VulkanShader::GetHandle(RHI::ShaderType stage) const
{
	const auto found = m_ShaderHandles.find(stage);
	VN_CORE_VERIFY(found != m_ShaderHandles.end());
	return found->second;
}

void VulkanShader::LoadAndCreateShaders(const StageCode& code)
{
	if (&code != &m_ShaderData)
		m_ShaderData = code;
	const RHI::DeviceHandle device = GraphicsDevice();
	m_ShaderHandles.clear();
	for (const auto& [stage, words] : m_ShaderData)
	{
		RHI::ShaderDesc desc;
		desc.shaderType = stage;
		desc.debugName = m_Name;
		desc.entryName = "main";
		m_ShaderHandles[stage] = device ? device->createShader(desc, words.data(), words.size() * sizeof(uint32_t)) : nullptr;
	}
}

void VulkanShader::CreateDescriptors()
{
	std::vector<RHI::BindingLayoutDesc> descs = MakeShaderBindingLayouts(m_ReflectionData);
	if (descs.size() > MaxDescriptorSets)
	{
		VN_CORE_ERROR("Shader '{}' uses {} descriptor sets; at most {} are supported", m_Name, descs.size(), MaxDescriptorSets);
		m_BindingLayouts.clear();
		return;
	}
	const RHI::DeviceHandle device = GraphicsDevice();
	m_BindingLayouts.resize(descs.size());
	for (size_t set = 0; set < descs.size(); ++set)
		m_BindingLayouts[set] = device ? device->createBindingLayout(descs[set]) : nullptr;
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
