#include "Vorna/Renderer/Material.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/ImageView.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Vorna {

const ShaderBuffer* Material::FindPushConstantBlock(const Shader& shader)
{
	// The push block is kept under its instance name with "instance.member" members; uniform
	// blocks list their members by their own names.
	for (const auto& [blockName, block] : shader.GetShaderBuffers())
	{
		const std::string prefix = block.Name + ".";
		const bool prefixed = !block.Uniforms.empty()
			&& std::all_of(block.Uniforms.begin(), block.Uniforms.end(), [&](const auto& member) { return member.first.starts_with(prefix); });
		if (prefixed)
			return &block;
	}
	return nullptr;
}

Material::Material(const Ref<Shader>& shader, const std::string& name)
	: m_Shader(shader), m_Name(name)
{
	Init();
	RegisterWithShader();
}

Material::Material(const Ref<Material>& other, const std::string& name)
	: m_Shader(other->m_Shader), m_Name(name.empty() ? other->m_Name : name)
{
	Init();
	RegisterWithShader();
	m_UniformStorage = other->m_UniformStorage;
	m_PushBlockName = other->m_PushBlockName;
	// A copy keeps the source's flags too: a copied material that casts no shadow still casts none.
	m_MaterialFlags = other->m_MaterialFlags;
	// The manager's copy takes over the bound inputs and bakes its own binding sets.
	m_DescriptorSetManager = DescriptorSetManager(other->m_DescriptorSetManager);
}

void Material::RegisterWithShader()
{
	// A material without a shader (no renderer to supply one) has nothing to rebuild on a reload.
	// A reference to this object during construction would delete it when dropped; the registry
	// holds a weak one.
	if (m_Shader)
		Renderer::RegisterShaderDependency(m_Shader, WeakRef<Material>(this));
}

void Material::Init()
{
	AllocateStorage();
	m_MaterialFlags |= InitialFlags;

	DescriptorSetManagerSpecification specification;
	specification.Shader = Ref<VulkanShader>(dynamic_cast<VulkanShader*>(m_Shader.Raw()));
	specification.DebugName = !m_Name.empty() || !m_Shader ? m_Name : fmt::format("{} (Material)", m_Shader->GetName());
	specification.StartSet = 0;
	specification.EndSet = 0;
	// A material's inputs change only through its setters: no review of unchanged inputs.
	specification.TrackResourceChanges = false;
	m_DescriptorSetManager = DescriptorSetManager(specification);
}

void Material::AllocateStorage()
{
	// Draws push the storage whole, so it is exactly the push block; the shader's uniform-buffer
	// blocks (listed beside it) are bound through passes, never stored here.
	const ShaderBuffer* block = m_Shader ? FindPushConstantBlock(*m_Shader) : nullptr;
	m_PushBlockName = block ? block->Name : std::string();
	m_UniformStorage.assign(block ? block->Size : 0, byte(0));
}

const ShaderBuffer* Material::PushBlock() const
{
	if (!m_Shader || m_PushBlockName.empty())
		return nullptr;
	const auto& buffers = m_Shader->GetShaderBuffers();
	const auto found = buffers.find(m_PushBlockName);
	return found == buffers.end() ? nullptr : &found->second;
}

const ShaderUniform* Material::FindUniformDeclaration(const std::string& name) const
{
	const ShaderBuffer* block = PushBlock();
	if (!block)
		return nullptr;
	const auto found = block->Uniforms.find(name);
	return found == block->Uniforms.end() ? nullptr : &found->second;
}

const ShaderResourceDeclaration* Material::FindResourceDeclaration(const std::string& name) const
{
	if (!m_Shader)
		return nullptr;
	const auto& resources = m_Shader->GetResources();
	const auto found = resources.find(name);
	return found == resources.end() ? nullptr : &found->second;
}

void Material::SetUniform(const std::string& name, const void* data, uint32_t size)
{
	const ShaderUniform* uniform = FindUniformDeclaration(name);
	if (!uniform)
		return;
	Buffer storage = GetUniformStorageBuffer();
	VN_CORE_VERIFY(uniform->GetOffset() <= storage.Size && uniform->GetSize() <= storage.Size - uniform->GetOffset(), "Buffer overflow!");
	// Never more than the value holds, never more than the member takes.
	if (size != uniform->GetSize())
		VN_CORE_WARN_TAG("Renderer", "[Material ({})] {} takes {} bytes; a value of {} bytes was given", m_Name, name, uniform->GetSize(), size);
	storage.Write(data, std::min(size, uniform->GetSize()), uniform->GetOffset());
}

void Material::Set(const std::string& name, float value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, int value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, uint32_t value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, bool value) { Set(name, int(value ? 1 : 0)); }
void Material::Set(const std::string& name, const glm::ivec2& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::ivec3& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::ivec4& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::vec2& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::vec3& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::vec4& value) { SetUniform(name, &value, sizeof(value)); }
void Material::Set(const std::string& name, const glm::mat4& value) { SetUniform(name, &value, sizeof(value)); }

void Material::Set(const std::string& name, const glm::mat3& value)
{
	constexpr uint32_t ColumnStride = 16;
	const ShaderUniform* uniform = FindUniformDeclaration(name);
	if (!uniform || uniform->GetSize() != 3 * ColumnStride)
	{
		SetUniform(name, &value, sizeof(value));
		return;
	}
	glm::vec4 columns[3] = { glm::vec4(value[0], 0.0f), glm::vec4(value[1], 0.0f), glm::vec4(value[2], 0.0f) };
	SetUniform(name, columns, sizeof(columns));
}

template<typename T>
T& Material::Get(const std::string& name)
{
	const ShaderBuffer* block = PushBlock();
	if (!block)
		throw std::out_of_range(fmt::format("material '{}' has no uniform '{}'", m_Name, name));
	const ShaderUniform& uniform = block->Uniforms.at(name);
	const Buffer storage = GetUniformStorageBuffer();
	VN_CORE_VERIFY(storage.Data, "Buffer::Read on null Data");
	VN_CORE_VERIFY(uniform.GetOffset() <= storage.Size && sizeof(T) <= storage.Size - uniform.GetOffset(), "Buffer::Read out of bounds");
	return *reinterpret_cast<T*>(storage.Data + uniform.GetOffset());
}

template float& Material::Get<float>(const std::string&);
template int32_t& Material::Get<int32_t>(const std::string&);
template uint32_t& Material::Get<uint32_t>(const std::string&);
template bool& Material::Get<bool>(const std::string&);
template glm::vec2& Material::Get<glm::vec2>(const std::string&);
template glm::vec3& Material::Get<glm::vec3>(const std::string&);
template glm::vec4& Material::Get<glm::vec4>(const std::string&);
template glm::mat3& Material::Get<glm::mat3>(const std::string&);
template glm::mat4& Material::Get<glm::mat4>(const std::string&);

void Material::Set(const std::string& name, const Ref<Texture2D>& texture) { m_DescriptorSetManager.SetInput(name, texture, 0); }
void Material::Set(const std::string& name, const Ref<Texture2D>& texture, uint32_t arrayIndex) { m_DescriptorSetManager.SetInput(name, texture, arrayIndex); }
void Material::Set(const std::string& name, const Ref<TextureCube>& texture) { m_DescriptorSetManager.SetInput(name, texture); }
void Material::Set(const std::string& name, const Ref<Image2D>& image) { m_DescriptorSetManager.SetInput(name, image, 0); }
void Material::Set(const std::string& name, const Ref<Image2D>& image, uint32_t arrayIndex) { m_DescriptorSetManager.SetInput(name, image, arrayIndex); }
void Material::Set(const std::string& name, const Ref<ImageView>& view) { m_DescriptorSetManager.SetInput(name, view, 0); }
void Material::Set(const std::string& name, const Ref<ImageView>& view, uint32_t arrayIndex) { m_DescriptorSetManager.SetInput(name, view, arrayIndex); }
void Material::SetInputFormat(const std::string& name, RHI::Format format) { m_DescriptorSetManager.SetInputFormat(name, format); }

RefCounted* Material::BoundResource(const std::string& name) const
{
	const RenderInputDeclaration* declaration = m_DescriptorSetManager.GetInputDeclaration(name);
	if (!declaration)
		return nullptr;
	const auto& inputs = m_DescriptorSetManager.GetInputs();
	const auto set = inputs.find(declaration->Set);
	if (set == inputs.end())
		return nullptr;
	const auto input = set->second.find(declaration->Binding);
	if (input == set->second.end() || input->second.Resources.empty())
		return nullptr;
	return input->second.Resources[0].Raw();
}

// A resource of another kind than asked for reads as null rather than as a wrong object.
Ref<Texture2D> Material::GetTexture2D(const std::string& name) const { return Ref<Texture2D>(dynamic_cast<Texture2D*>(BoundResource(name))); }
Ref<Texture2D> Material::TryGetTexture2D(const std::string& name) const { return GetTexture2D(name); }
Ref<TextureCube> Material::GetTextureCube(const std::string& name) const { return Ref<TextureCube>(dynamic_cast<TextureCube*>(BoundResource(name))); }
Ref<TextureCube> Material::TryGetTextureCube(const std::string& name) const { return GetTextureCube(name); }

void Material::SetFlag(MaterialFlag flag, bool value)
{
	if (value)
		m_MaterialFlags |= uint32_t(flag);
	else
		m_MaterialFlags &= ~uint32_t(flag);
}

} // namespace Vorna
