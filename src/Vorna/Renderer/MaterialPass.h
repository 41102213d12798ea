#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Platform/Vulkan/DescriptorSetManager/DescriptorSetManager.h"
#include "Vorna/Renderer/Pipeline.h"

#include <string>
#include <string_view>

namespace Vorna {

class Image2D;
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

	void SetInput(std::string_view name, const Ref<UniformBufferSet>& buffers) { m_DescriptorSetManager.SetInput(name, buffers); }
	void SetInput(std::string_view name, const Ref<Image2D>& image) { m_DescriptorSetManager.SetInput(name, image, 0); }
	bool Validate() const { return m_DescriptorSetManager.Validate(); }
	void Bake() { m_DescriptorSetManager.Bake(); }
	void Prepare() { m_DescriptorSetManager.InvalidateAndUpdate(); }

	const Ref<Pipeline>& GetPipeline() const { return m_Specification.Pipeline; }
	const MaterialPassSpecification& GetSpecification() const { return m_Specification; }
	DescriptorSetManager& GetDescriptorSetManager() { return m_DescriptorSetManager; }
	const DescriptorSetManager& GetDescriptorSetManager() const { return m_DescriptorSetManager; }

private:
	MaterialPassSpecification m_Specification;
	DescriptorSetManager m_DescriptorSetManager;
};

} // namespace Vorna
