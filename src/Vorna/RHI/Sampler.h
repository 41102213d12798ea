#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/Resources.h"

#include <cstdint>

namespace Vorna::RHI {

enum class SamplerAddressMode : uint8_t
{
	Clamp,
	Wrap,
	Border,
	Mirror,
	MirrorOnce
};

// How the filtered texels are combined: the standard weighted average, a depth comparison, or
// their minimum or maximum.
enum class SamplerReductionType : uint8_t
{
	Standard,
	Comparison,
	Minimum,
	Maximum
};

struct SamplerDesc
{
	Color borderColor{ 1.0f, 1.0f, 1.0f, 1.0f }; // read outside the texture in Border mode
	float maxAnisotropy = 1.0f;                 // 1: no anisotropic filtering
	float mipBias = 0.0f;                       // mip levels
	bool minFilter = true;                      // linear when set, else point
	bool magFilter = true;
	bool mipFilter = true;
	SamplerAddressMode addressU = SamplerAddressMode::Clamp;
	SamplerAddressMode addressV = SamplerAddressMode::Clamp;
	SamplerAddressMode addressW = SamplerAddressMode::Clamp;
	SamplerReductionType reductionType = SamplerReductionType::Standard;
};

class ISampler : public IResource
{
public:
	virtual const SamplerDesc& getDesc() const = 0;
};
using SamplerHandle = RefCountPtr<ISampler>;

} // namespace Vorna::RHI
