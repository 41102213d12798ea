#pragma once

#include "Vorna/RHI/ShaderTypes.h"
#include "Vorna/Renderer/ShaderResource.h"

#include <vector>

namespace Vorna {

// One binding-layout description per descriptor set of the reflection data (entry j: set j), and
// the input declarations of each set refreshed by name. Set 0 carries the push-constant ranges as
// PushConstants items at slots 0, 1, ... Each layout is visible to the stages of its bindings.
std::vector<RHI::BindingLayoutDesc> MakeShaderBindingLayouts(ShaderReflectionData& data);

} // namespace Vorna
