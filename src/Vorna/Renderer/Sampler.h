#pragma once

#include "Vorna/RHI/Sampler.h"
#include "Vorna/Renderer/RendererResource.h"

#include <cstdint>
#include <functional>

namespace Vorna {

// What a sampler does; equal specifications share one sampler through Renderer::GetOrCreateSampler.
struct SamplerSpecification
{
	float MipBias = 0.0f;       // mip levels
	float MaxAnisotropy = 1.0f; // 1: none
	RHI::SamplerAddressMode AddressMode = RHI::SamplerAddressMode::Clamp; // U, V and W alike
	bool MinFilter = true; // linear when set, else point
	bool MagFilter = true;
	bool MipFilter = true;
	RHI::SamplerReductionType ReductionType = RHI::SamplerReductionType::Standard;

	// Field by field, floats as numbers (so -0 equals +0).
	bool operator==(const SamplerSpecification& other) const = default;
};

// Folds the fields in declaration order with h ^= v + 0x9E3779B9 + (h << 6) + (h >> 2); a zero
// float of either sign folds as 0, so equal specifications hash alike.
struct SamplerSpecificationHash
{
	uint64_t operator()(const SamplerSpecification& specification) const;
};

// One GPU sampler made from a specification. Created on any thread that may use the device.
class Sampler : public RendererResource
{
public:
	// Creates the GPU sampler at once.
	explicit Sampler(const SamplerSpecification& specification);

	// Re-creates the GPU sampler from the specification. A comparison sampler filters without
	// anisotropy.
	void Invalidate();

	const SamplerSpecification& GetSpecification() const { return m_Specification; }
	// Null when the device refused the sampler (reported) or there is no device.
	RHI::ISampler* GetSampler() const { return m_Sampler.Get(); }
	const void* GetDescriptorInfo() const override { return this; }

private:
	SamplerSpecification m_Specification;
	RHI::SamplerHandle m_Sampler;
};

} // namespace Vorna
