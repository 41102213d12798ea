#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/PipelineCompute.h"

#include <string>
#include <string_view>

namespace Vorna {

class Sampler;
class StorageBuffer;
class StorageBufferSet;
class Texture2D;
class TextureCube;
class UniformBuffer;
class UniformBufferSet;

struct RenderPassSpecification
{
	Ref<Framebuffer> TargetFramebuffer; // required
	std::string DebugName;
};

// Where a graphics pass draws: a target framebuffer and a name for markers and messages.
class RenderPass : public RefCounted
{
public:
	explicit RenderPass(const RenderPassSpecification& specification);

	const RenderPassSpecification& GetSpecification() const { return m_Specification; }
	Ref<Framebuffer> GetTargetFramebuffer() const { return m_Specification.TargetFramebuffer; }
	// Colour image `index`; the colour count itself and one past it give the depth image; beyond,
	// null.
	Ref<Image2D> GetOutput(uint32_t index) const;
	Ref<Image2D> GetDepthOutput() const;

private:
	RenderPassSpecification m_Specification;
};

struct ComputePassSpecification
{
	Ref<PipelineCompute> Pipeline; // required
	std::string DebugName;
};

// A compute dispatch: its pipeline and the pass-level inputs (sets 1 to 3) of the shader.
class ComputePass : public RefCounted
{
public:
	explicit ComputePass(const ComputePassSpecification& specification);

	const ComputePassSpecification& GetSpecification() const { return m_Specification; }
	virtual Ref<PipelineCompute> GetPipeline() const { return m_Specification.Pipeline; }

	void SetInput(std::string_view name, const Ref<UniformBufferSet>& resource) { m_DescriptorSetManager.SetInput(name, resource); }
	void SetInput(std::string_view name, const Ref<UniformBuffer>& resource) { m_DescriptorSetManager.SetInput(name, resource); }
	void SetInput(std::string_view name, const Ref<StorageBufferSet>& resource) { m_DescriptorSetManager.SetInput(name, resource); }
	void SetInput(std::string_view name, const Ref<StorageBuffer>& resource) { m_DescriptorSetManager.SetInput(name, resource); }
	void SetInput(std::string_view name, const Ref<Texture2D>& resource) { m_DescriptorSetManager.SetInput(name, resource, 0); }
	void SetInput(std::string_view name, const Ref<TextureCube>& resource) { m_DescriptorSetManager.SetInput(name, resource); }
	void SetInput(std::string_view name, const Ref<Image2D>& resource) { m_DescriptorSetManager.SetInput(name, resource, 0); }
	void SetInput(std::string_view name, const Ref<Sampler>& resource) { m_DescriptorSetManager.SetInput(name, resource); }

	bool Validate() const { return m_DescriptorSetManager.Validate(); }
	void Bake() { m_DescriptorSetManager.Bake(); }
	// Brings the binding sets up to date. Render thread.
	void Prepare() { m_DescriptorSetManager.InvalidateAndUpdate(); }
	bool IsInvalidated(uint32_t set, uint32_t binding) const { return m_DescriptorSetManager.IsInvalidated(set, binding); }
	bool HasDescriptorSets() const { return m_DescriptorSetManager.HasDescriptorSets(); }
	uint32_t GetFirstSetIndex() const { return m_DescriptorSetManager.GetFirstSetIndex(); }
	bool IsInputValid(std::string_view name) const { return m_DescriptorSetManager.IsInputValid(name); }
	const RenderInputDeclaration* GetInputDeclaration(std::string_view name) const { return m_DescriptorSetManager.GetInputDeclaration(name); }
	const DescriptorSetManager& GetDescriptorSetManager() const { return m_DescriptorSetManager; }

	// A compute pass has no outputs of its own: both end the program.
	Ref<Image2D> GetOutput(uint32_t index);
	Ref<Image2D> GetDepthOutput();

private:
	ComputePassSpecification m_Specification;
	DescriptorSetManager m_DescriptorSetManager;
};

} // namespace Vorna
