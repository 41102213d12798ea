#pragma once

#include "Vorna/RHI/BindingLayout.h"
#include "Vorna/RHI/InputLayout.h"
#include "Vorna/RHI/PipelineStates.h"
#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/ShaderModule.h"

#include <vector>

namespace Vorna::RHI {

struct RenderState
{
	BlendState blendState;
	DepthStencilState depthStencilState;
	RasterState rasterState;
};

struct GraphicsPipelineDesc
{
	PrimitiveType primType = PrimitiveType::TriangleList;
	InputLayoutHandle inputLayout;
	ShaderHandle VS;
	ShaderHandle PS;
	RenderState renderState;
	// Entry i is descriptor set i; the layout holding a PushConstants item gives the push range.
	std::vector<BindingLayoutHandle> bindingLayouts;
};

// A compiled graphics pipeline for one framebuffer layout; keeps what it was built from alive.
class IGraphicsPipeline : public IResource
{
public:
	virtual const GraphicsPipelineDesc& getDesc() const = 0;
};
using GraphicsPipelineHandle = RefCountPtr<IGraphicsPipeline>;

} // namespace Vorna::RHI
