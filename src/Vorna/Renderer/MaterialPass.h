#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"
#include "Vorna/Renderer/Pipeline.h"

#include <string>
#include <string_view>

namespace Vorna {

class Image2D;
class Sampler;
class StorageBuffer;
class StorageBufferSet;
class Texture2D;
class TextureCube;
class UniformBuffer;
class UniformBufferSet;

struct MaterialPassSpecification
{
	Ref<Vorna::Pipeline> Pipeline; // required
	std::string DebugName;
};

// A graphics pipeline with the pass-level inputs (sets 1 to 3) of its shader. Set up on the main
// thread; Prepare on the render thread.
class MaterialPass : public RefCounted
{
public:
	explicit MaterialPass(const MaterialPassSpecification& specification);

	// Pass-level inputs by reflected name. An undeclared name is logged at warning level ("[MaterialPass
	// (<pass>)] Input <name> not found") and ignored. Main thread, outside render commands.
	void SetInput(std::string_view name, const Ref<UniformBufferSet>& buffers) { m_DescriptorSetManager.SetInput(name, buffers); }
	void SetInput(std::string_view name, const Ref<UniformBuffer>& buffer) { m_DescriptorSetManager.SetInput(name, buffer); }
	void SetInput(std::string_view name, const Ref<StorageBufferSet>& buffers) { m_DescriptorSetManager.SetInput(name, buffers); }
	void SetInput(std::string_view name, const Ref<StorageBuffer>& buffer) { m_DescriptorSetManager.SetInput(name, buffer); }
	void SetInput(std::string_view name, const Ref<Texture2D>& texture) { m_DescriptorSetManager.SetInput(name, texture, 0); }
	void SetInput(std::string_view name, const Ref<TextureCube>& texture) { m_DescriptorSetManager.SetInput(name, texture); }
	void SetInput(std::string_view name, const Ref<Image2D>& image) { m_DescriptorSetManager.SetInput(name, image, 0); }
	void SetInput(std::string_view name, const Ref<Sampler>& sampler) { m_DescriptorSetManager.SetInput(name, sampler); }

	// Whether the input at (set, binding) waits to be bound again.
	bool IsInvalidated(uint32_t set, uint32_t binding) const { return m_DescriptorSetManager.IsInvalidated(set, binding); }
	// The lowest set index with inputs; 0xFFFFFFFF when the shader declares nothing in sets 1 to 3.
	uint32_t GetFirstSetIndex() const { return m_DescriptorSetManager.GetFirstSetIndex(); }
	// Whether every declared input holds a resource of a fitting kind; logs the first problem.
	bool Validate() const { return m_DescriptorSetManager.Validate(); }
	// Validates, then builds the binding sets of every frame in flight; a failed validation logs
	// "[MaterialPass] Bake - Validate failed! <pass>" and builds nothing.
	void Bake() { m_DescriptorSetManager.Bake(); }
	// Rebuilds the binding sets when any input differs from what the current frame's sets hold
	// (every frame: a re-created image reaches the next frame). Render thread.
	void Prepare() { m_DescriptorSetManager.InvalidateAndUpdate(); }
	bool HasDescriptorSets() const { return m_DescriptorSetManager.HasDescriptorSets(); }
	// Whether the shader declares an input of that name in sets 1 to 3.
	bool IsInputValid(std::string_view name) const { return m_DescriptorSetManager.GetInputDeclaration(name) != nullptr; }
	const RenderInputDeclaration* GetInputDeclaration(std::string_view name) const { return m_DescriptorSetManager.GetInputDeclaration(name); }

	const Ref<Pipeline>& GetPipeline() const { return m_Specification.Pipeline; }
	const MaterialPassSpecification& GetSpecification() const { return m_Specification; }
	DescriptorSetManager& GetDescriptorSetManager() { return m_DescriptorSetManager; }
	const DescriptorSetManager& GetDescriptorSetManager() const { return m_DescriptorSetManager; }

private:
	MaterialPassSpecification m_Specification;
	DescriptorSetManager m_DescriptorSetManager;
};

} // namespace Vorna
