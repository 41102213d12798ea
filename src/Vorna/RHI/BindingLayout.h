#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/ShaderTypes.h"

namespace Vorna::RHI {

// What one descriptor set of a pipeline holds, slot by slot; a PushConstants item is the
// pipeline's push-constant range rather than a descriptor.
class IBindingLayout : public IResource
{
public:
	virtual const BindingLayoutDesc& getDesc() const = 0;
};
using BindingLayoutHandle = RefCountPtr<IBindingLayout>;

} // namespace Vorna::RHI
