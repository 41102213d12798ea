#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"
#include "Vorna/Renderer/ShaderUniform.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

class Image2D;
class ImageView;
class Texture2D;
class TextureCube;

// Bits of a material's flags word. Only DisableShadowCasting means anything to the renderer; the
// word is kept and saved whole.
enum class MaterialFlag : uint32_t
{
	None = 0,
	DisableShadowCasting = 16 // geometry drawn with the material casts no shadow
};

// One instance of a shader: the bytes of its push-constant block (the uniform storage, addressed by
// the reflected "instance.member" names and sent whole as the draw's push constants), a flags word,
// and the resources of descriptor set 0 bound by name. Setters and getters on the main thread;
// Prepare and GetBindingSet on the render thread.
class Material : public RefCounted
{
public:
	// Flag bits every new material starts with.
	static constexpr uint32_t InitialFlags = 2 | 4;

	Material(const Ref<Shader>& shader, const std::string& name);
	// A copy of `other` (storage, flags and bound resources); an empty name keeps other's name.
	Material(const Ref<Material>& other, const std::string& name);

	// The member of the push block of that name; null when the shader has no push block or no such
	// member.
	const ShaderUniform* FindUniformDeclaration(const std::string& name) const;
	// The shader's resource of that name; null when it has none.
	const ShaderResourceDeclaration* FindResourceDeclaration(const std::string& name) const;

	// Uniform values. An undeclared name is ignored without a word. min(sizeof(value), reflected
	// size) bytes are copied, with a warning when the two differ; a member past the storage's end is
	// fatal ("Buffer overflow!"). A bool is stored as a 32-bit 0 or 1.
	void Set(const std::string& name, float value);
	void Set(const std::string& name, int value);
	void Set(const std::string& name, uint32_t value);
	void Set(const std::string& name, bool value);
	void Set(const std::string& name, const glm::ivec2& value);
	void Set(const std::string& name, const glm::ivec3& value);
	void Set(const std::string& name, const glm::ivec4& value);
	void Set(const std::string& name, const glm::vec2& value);
	void Set(const std::string& name, const glm::vec3& value);
	void Set(const std::string& name, const glm::vec4& value);
	// A std430 mat3 member (three columns at a 16-byte stride) receives each column in its place.
	void Set(const std::string& name, const glm::mat3& value);
	void Set(const std::string& name, const glm::mat4& value);

	// A reference into the storage. An undeclared name throws std::out_of_range (callers that cannot
	// know the shader catch it); empty storage or a member past its end is fatal.
	float& GetFloat(const std::string& name) { return Get<float>(name); }
	int32_t& GetInt(const std::string& name) { return Get<int32_t>(name); }
	uint32_t& GetUInt(const std::string& name) { return Get<uint32_t>(name); }
	// The first byte of the 32-bit value Set(name, bool) wrote.
	bool& GetBool(const std::string& name) { return Get<bool>(name); }
	glm::vec2& GetVector2(const std::string& name) { return Get<glm::vec2>(name); }
	glm::vec3& GetVector3(const std::string& name) { return Get<glm::vec3>(name); }
	glm::vec4& GetVector4(const std::string& name) { return Get<glm::vec4>(name); }
	// The raw bytes at the member as a packed mat3 (not the std430 column layout).
	glm::mat3& GetMatrix3(const std::string& name) { return Get<glm::mat3>(name); }
	glm::mat4& GetMatrix4(const std::string& name) { return Get<glm::mat4>(name); }

	template<typename T>
	void Set(const std::string& name, const T& value) = delete;

	// Set-0 resources by name, at an array element where the input is an array. An undeclared name
	// is logged by the descriptor set manager and ignored.
	void Set(const std::string& name, const Ref<Texture2D>& texture);
	void Set(const std::string& name, const Ref<Texture2D>& texture, uint32_t arrayIndex);
	void Set(const std::string& name, const Ref<TextureCube>& texture);
	void Set(const std::string& name, const Ref<Image2D>& image);
	void Set(const std::string& name, const Ref<Image2D>& image, uint32_t arrayIndex);
	void Set(const std::string& name, const Ref<ImageView>& view);
	void Set(const std::string& name, const Ref<ImageView>& view, uint32_t arrayIndex);
	// The format the input's resource is viewed in from the next bake; UNKNOWN: its own.
	void SetInputFormat(const std::string& name, RHI::Format format);

	// What the input binds now (element 0); null for an undeclared name. The kind is not checked:
	// ask with the getter that fits the shader's declaration.
	Ref<Texture2D> GetTexture2D(const std::string& name) const;
	Ref<Texture2D> TryGetTexture2D(const std::string& name) const;
	Ref<TextureCube> GetTextureCube(const std::string& name) const;
	Ref<TextureCube> TryGetTextureCube(const std::string& name) const;

	uint32_t GetFlags() const { return m_MaterialFlags; }
	void SetFlags(uint32_t flags) { m_MaterialFlags = flags; }
	bool GetFlag(MaterialFlag flag) const { return (m_MaterialFlags & uint32_t(flag)) != 0; }
	void SetFlag(MaterialFlag flag, bool value = true);

	// The inputs as they stand, for a command recorded now: later setters do not change it. Main
	// thread.
	DescriptorSetManager::InputSnapshot CaptureInputs() const { return m_DescriptorSetManager.CaptureInputs(); }
	// Brings the set-0 binding sets up to date with the current inputs, or with those a command
	// captured when it was recorded. Render thread.
	void Prepare() { m_DescriptorSetManager.InvalidateAndUpdate(); }
	void Prepare(const DescriptorSetManager::InputSnapshot& inputs) { m_DescriptorSetManager.InvalidateAndUpdate(inputs); }
	// The binding set of set 0 for a frame; null without one.
	RHI::BindingSetHandle GetBindingSet(uint32_t frameIndex) const { return m_DescriptorSetManager.GetBindingSet(frameIndex); }
	// The push-constant bytes (null data when the shader has none). The material keeps them.
	Buffer GetUniformStorageBuffer() const { return Buffer(const_cast<byte*>(m_UniformStorage.data()), m_UniformStorage.size()); }

	// Called by Renderer::OnShaderReloaded: the storage layout and the inputs stay. Main thread.
	void OnShaderReloaded() {}
	void Invalidate() {}

	const Ref<Shader>& GetShader() const { return m_Shader; }
	const std::string& GetName() const { return m_Name; }
	DescriptorSetManager& GetDescriptorSetManager() { return m_DescriptorSetManager; }
	const DescriptorSetManager& GetDescriptorSetManager() const { return m_DescriptorSetManager; }

	// The shader's push-constant block: the buffer of its reflection that no descriptor set binds as
	// a uniform buffer. Null without one.
	static const ShaderBuffer* FindPushConstantBlock(const Shader& shader);

private:
	void Init();
	void RegisterWithShader();
	void AllocateStorage();
	void SetUniform(const std::string& name, const void* data, uint32_t size);
	// The push block by its name, looked up once at construction: writes and reads are then two
	// hash lookups and a copy.
	const ShaderBuffer* PushBlock() const;

	template<typename T>
	T& Get(const std::string& name);

	// Element 0 of the named input; null for an undeclared name.
	RefCounted* BoundResource(const std::string& name) const;

	Ref<Shader> m_Shader;
	std::string m_Name;
	uint32_t m_MaterialFlags = 0;
	std::vector<byte> m_UniformStorage;
	DescriptorSetManager m_DescriptorSetManager;
	std::string m_PushBlockName;
};

} // namespace Vorna
