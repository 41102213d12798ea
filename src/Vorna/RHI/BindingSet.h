#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/RHI/ShaderTypes.h"

#include <vector>

namespace Vorna::RHI {

// One resource of a binding set, bound at the layout item of the same slot and type.
struct BindingSetItem
{
	uint32_t slot = 0;
	ResourceType type = ResourceType::None;
	IResource* resource = nullptr; // the texture or sampler; none for push constants
	Format format = Format::UNKNOWN; // of a texture view; UNKNOWN: the texture's format
	TextureDimension dimension = TextureDimension::Unknown; // of a texture view; Unknown: the texture's
	TextureSubresourceSet subresources = AllSubresources;
	uint32_t size = 0; // bytes of push constants

	static BindingSetItem PushConstants(uint32_t slot, uint32_t byteSize) { return { slot, ResourceType::PushConstants, nullptr, Format::UNKNOWN, TextureDimension::Unknown, AllSubresources, byteSize }; }
	static BindingSetItem Texture_SRV(uint32_t slot, ITexture* texture, Format format = Format::UNKNOWN, TextureSubresourceSet subresources = AllSubresources, TextureDimension dimension = TextureDimension::Unknown)
	{
		return { slot, ResourceType::Texture_SRV, texture, format, dimension, subresources, 0 };
	}
	static BindingSetItem Sampler(uint32_t slot, IResource* sampler) { return { slot, ResourceType::Sampler, sampler, Format::UNKNOWN, TextureDimension::Unknown, AllSubresources, 0 }; }
};

struct BindingSetDesc
{
	std::vector<BindingSetItem> bindings;
};

// The resources one draw binds (push constants, texture views, samplers) against a binding layout.
// A set keeps every resource it names alive for as long as it lives.
class IBindingSet : public IResource
{
public:
	virtual const BindingSetDesc& getDesc() const = 0;
};
using BindingSetHandle = RefCountPtr<IBindingSet>;

} // namespace Vorna::RHI
