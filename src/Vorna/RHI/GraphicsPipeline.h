#pragma once

#include "Vorna/RHI/RefCountPtr.h"

namespace Vorna::RHI {

// A compiled graphics pipeline for one framebuffer layout; keeps what it was built from alive.
class IGraphicsPipeline : public IResource
{
};
using GraphicsPipelineHandle = RefCountPtr<IGraphicsPipeline>;

} // namespace Vorna::RHI
