#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Vorna {

class ImageView;
class Texture2D;
class TextureCube;

// A shader's inputs of descriptor set 0 with their resources, and the bytes of its push-constant
// blocks (the uniform storage) that draws push. Setters on the main thread; Prepare on the render
// thread.
class Material : public RefCounted
{
public:
	Material(const Ref<Shader>& shader, const std::string& name);

	void Set(const std::string& name, const Ref<Texture2D>& texture);
	void Set(const std::string& name, const Ref<TextureCube>& texture);
	void Set(const std::string& name, const Ref<ImageView>& view);
	// Copy the value to the uniform's offset in the uniform storage; an undeclared name is ignored
	// and a value past the storage's end is fatal ("Buffer overflow!").
	void Set(const std::string& name, float value);
	void Set(const std::string& name, const glm::vec4& value);

	// Brings the set-0 binding sets up to date. Render thread.
	void Prepare() { m_DescriptorSetManager.InvalidateAndUpdate(); }
	// The binding set of set 0 for a frame; null without one.
	RHI::BindingSetHandle GetBindingSet(uint32_t frameIndex) const { return m_DescriptorSetManager.GetBindingSet(frameIndex); }
	// The push-constant bytes (null data when the shader has none). The material keeps them.
	Buffer GetUniformStorageBuffer() const { return Buffer(const_cast<byte*>(m_UniformStorage.data()), m_UniformStorage.size()); }

	// Called by Renderer::OnShaderReloaded. Main thread.
	void OnShaderReloaded() {}

	const Ref<Shader>& GetShader() const { return m_Shader; }
	const std::string& GetName() const { return m_Name; }
	DescriptorSetManager& GetDescriptorSetManager() { return m_DescriptorSetManager; }

private:
	void SetUniform(const std::string& name, const void* data, uint32_t size);

	Ref<Shader> m_Shader;
	std::string m_Name;
	DescriptorSetManager m_DescriptorSetManager;
	std::vector<byte> m_UniformStorage;
};

} // namespace Vorna
