#pragma once

#include "Vorna/Asset/Asset.h"

namespace Vorna {

// Base of the GPU objects a shader binds (images, image views, samplers, textures). Handle and
// flags stay 0: renderer resources are not registered assets unless a texture asset wraps one.
class RendererResource : public Asset
{
public:
	// What the descriptor set manager binds: an ImageInfo for images, views and textures, the
	// Sampler itself for samplers.
	virtual const void* GetDescriptorInfo() const = 0;
};

} // namespace Vorna
