#include "Vorna/Renderer/Sampler.h"

#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/GraphicsDevice.h"

#include <bit>

namespace Vorna {

namespace {

uint64_t FloatBits(float value)
{
	return value == 0.0f ? 0 : std::bit_cast<uint32_t>(value);
}

void Fold(uint64_t& hash, uint64_t value)
{
	hash ^= value + 0x9E3779B9ull + (hash << 6) + (hash >> 2);
}

} // namespace

uint64_t SamplerSpecificationHash::operator()(const SamplerSpecification& specification) const
{
	uint64_t hash = 0;
	Fold(hash, FloatBits(specification.MipBias));
	Fold(hash, FloatBits(specification.MaxAnisotropy));
	Fold(hash, uint64_t(specification.AddressMode));
	Fold(hash, specification.MinFilter ? 1 : 0);
	Fold(hash, specification.MagFilter ? 1 : 0);
	Fold(hash, specification.MipFilter ? 1 : 0);
	Fold(hash, uint64_t(specification.ReductionType));
	return hash;
}

Sampler::Sampler(const SamplerSpecification& specification)
	: m_Specification(specification)
{
	Invalidate();
}

void Sampler::Invalidate()
{
	RHI::SamplerDesc desc;
	desc.borderColor = { 1.0f, 1.0f, 1.0f, 1.0f };
	desc.maxAnisotropy = m_Specification.ReductionType == RHI::SamplerReductionType::Comparison ? 1.0f : m_Specification.MaxAnisotropy;
	desc.mipBias = m_Specification.MipBias;
	desc.minFilter = m_Specification.MinFilter;
	desc.magFilter = m_Specification.MagFilter;
	desc.mipFilter = m_Specification.MipFilter;
	desc.addressU = desc.addressV = desc.addressW = m_Specification.AddressMode;
	desc.reductionType = m_Specification.ReductionType;
	RHI::IDevice* device = Utils::GetGraphicsDevice();
	m_Sampler = device ? device->createSampler(desc) : nullptr;
}

} // namespace Vorna
