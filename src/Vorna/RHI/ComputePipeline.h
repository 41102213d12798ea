#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/BindingSet.h"
#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/ShaderModule.h"

#include <vector>

namespace Vorna::RHI {

struct ComputePipelineDesc
{
	ShaderHandle CS;
	// Entry i is descriptor set i; the layout holding a PushConstants item gives the push range.
	std::vector<BindingLayoutHandle> bindingLayouts;
};

// A compiled compute pipeline; keeps what it was built from alive.
class IComputePipeline : public IResource
{
public:
	virtual const ComputePipelineDesc& getDesc() const = 0;
};
using ComputePipelineHandle = RefCountPtr<IComputePipeline>;

// Everything a dispatch runs with.
struct ComputeState
{
	IComputePipeline* pipeline = nullptr;
	std::vector<IBindingSet*> bindings; // entry i: descriptor set i; null entries are skipped
};

} // namespace Vorna::RHI
