#pragma once

namespace Vorna {

// The renderer's shader registries (the users of each shader; global macros and dirty shaders).
// Their operations are Renderer's; these reset them when the renderer shuts down.
namespace ShaderRegistry {

void ClearDependencies();
void ClearGlobalMacros();

} // namespace ShaderRegistry

} // namespace Vorna
