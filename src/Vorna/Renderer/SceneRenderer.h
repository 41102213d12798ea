#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialAsset.h"

namespace Vorna {

// What the renderer's draw commands need of the scene renderer: the material drawn in place of one
// that cannot be found. May be null; Renderer::Shutdown clears it.
class SceneRenderer
{
public:
	static inline Ref<MaterialAsset> s_ErrorMaterial;
};

} // namespace Vorna
