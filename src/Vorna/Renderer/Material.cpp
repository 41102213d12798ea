#include "Vorna/Renderer/Material.h"

#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/Texture.h"

#include <fmt/format.h>

#include <cstring>

namespace Vorna {

Material::Material(const Ref<Shader>& shader, const std::string& name)
	: m_Shader(shader), m_Name(name)
{
	DescriptorSetManagerSpecification specification;
	specification.Shader = Ref<VulkanShader>(dynamic_cast<VulkanShader*>(shader.Raw()));
	specification.DebugName = !name.empty() || !shader ? name : fmt::format("{} (Material)", shader->GetName());
	specification.StartSet = 0;
	specification.EndSet = 0;
	specification.TrackResourceChanges = false;
	m_DescriptorSetManager = DescriptorSetManager(specification);

	// The uniform storage covers every push-constant range, and no more: draws push all of it, and
	// the shader's uniform-buffer blocks (listed beside the push blocks) may be larger.
	uint32_t bytes = 0;
	if (specification.Shader)
	{
		for (const ShaderResource::PushConstantRange& range : specification.Shader->GetReflectionData().PushConstantRanges)
			bytes = std::max(bytes, range.Offset + range.Size);
	}
	m_UniformStorage.assign(bytes, byte(0));

	// A reference to this object during construction would delete it when dropped; the registry
	// holds a weak one.
	Renderer::RegisterShaderDependency(shader, WeakRef<Material>(this));
}

void Material::Set(const std::string& name, const Ref<Texture2D>& texture) { m_DescriptorSetManager.SetInput(name, texture); }
void Material::Set(const std::string& name, const Ref<TextureCube>& texture) { m_DescriptorSetManager.SetInput(name, texture); }
void Material::Set(const std::string& name, const Ref<ImageView>& view) { m_DescriptorSetManager.SetInput(name, view); }
void Material::Set(const std::string& name, float value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::vec4& value) { SetUniform(name, &value, sizeof(value)); }

void Material::SetUniform(const std::string& name, const void* data, uint32_t size)
{
	if (!m_Shader)
		return;
	for (const auto& [blockName, block] : m_Shader->GetShaderBuffers())
	{
		const auto uniform = block.Uniforms.find(name);
		if (uniform == block.Uniforms.end())
			continue;
		Buffer storage = GetUniformStorageBuffer();
		storage.Write(data, size, uniform->second.GetOffset());
		return;
	}
}

} // namespace Vorna
