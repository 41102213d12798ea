#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/ShaderTypes.h"

namespace Vorna::RHI {

// One compiled stage of a shader program (SPIR-V) on the device.
class IShader : public IResource
{
public:
	virtual const ShaderDesc& getDesc() const = 0;
};
using ShaderHandle = RefCountPtr<IShader>;

} // namespace Vorna::RHI
