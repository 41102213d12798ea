#pragma once

#include "Vorna/RHI/Buffer.h"
#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/Resources.h"
#include "Vorna/RHI/ShaderTypes.h"

#include <vector>

namespace Vorna::RHI {

// A byte range of a buffer; a byteSize of 0 (or past the end) reaches to the buffer's end.
struct BufferRange
{
	uint64_t byteOffset = 0;
	uint64_t byteSize = 0;
};
inline constexpr BufferRange EntireBuffer{};

// One resource of a binding set, bound at the layout item of the same slot and type, at one
// element of that item's array.
struct BindingSetItem
{
	uint32_t slot = 0;
	ResourceType type = ResourceType::None;
	IResource* resource = nullptr; // the texture, buffer or sampler; none for push constants
	Format format = Format::UNKNOWN; // of a texture view; UNKNOWN: the texture's format
	TextureDimension dimension = TextureDimension::Unknown; // of a texture view; Unknown: the texture's
	TextureSubresourceSet subresources = AllSubresources;
	uint32_t size = 0; // bytes of push constants
	uint32_t arrayElement = 0;
	BufferRange range; // of a buffer

	static BindingSetItem PushConstants(uint32_t slot, uint32_t byteSize) { return { slot, ResourceType::PushConstants, nullptr, Format::UNKNOWN, TextureDimension::Unknown, AllSubresources, byteSize }; }
	static BindingSetItem Texture_SRV(uint32_t slot, ITexture* texture, Format format = Format::UNKNOWN, TextureSubresourceSet subresources = AllSubresources, TextureDimension dimension = TextureDimension::Unknown)
	{
		return { slot, ResourceType::Texture_SRV, texture, format, dimension, subresources, 0 };
	}
	// A storage image view of one mip level (the first of `subresources`).
	static BindingSetItem Texture_UAV(uint32_t slot, ITexture* texture, Format format = Format::UNKNOWN, TextureSubresourceSet subresources = { 0, 1, 0, TextureSubresourceSet::AllArraySlices }, TextureDimension dimension = TextureDimension::Unknown)
	{
		return { slot, ResourceType::Texture_UAV, texture, format, dimension, subresources, 0 };
	}
	static BindingSetItem Sampler(uint32_t slot, IResource* sampler) { return { slot, ResourceType::Sampler, sampler, Format::UNKNOWN, TextureDimension::Unknown, AllSubresources, 0 }; }
	static BindingSetItem RawBuffer_SRV(uint32_t slot, IBuffer* buffer, BufferRange range = EntireBuffer) { return Buffer(slot, ResourceType::RawBuffer_SRV, buffer, range); }
	static BindingSetItem RawBuffer_UAV(uint32_t slot, IBuffer* buffer, BufferRange range = EntireBuffer) { return Buffer(slot, ResourceType::RawBuffer_UAV, buffer, range); }
	static BindingSetItem ConstantBuffer(uint32_t slot, IBuffer* buffer, BufferRange range = EntireBuffer) { return Buffer(slot, ResourceType::ConstantBuffer, buffer, range); }
	// A uniform buffer bound with a dynamic offset (always 0 here: the buffer is rewritten in place).
	static BindingSetItem VolatileConstantBuffer(uint32_t slot, IBuffer* buffer, BufferRange range = EntireBuffer) { return Buffer(slot, ResourceType::VolatileConstantBuffer, buffer, range); }

	BindingSetItem& setArrayElement(uint32_t element)
	{
		arrayElement = element;
		return *this;
	}

private:
	static BindingSetItem Buffer(uint32_t slot, ResourceType type, IBuffer* buffer, BufferRange range)
	{
		BindingSetItem item{ slot, type, buffer };
		item.range = range;
		return item;
	}
};

struct BindingSetDesc
{
	std::vector<BindingSetItem> bindings;
	// On: the set keeps every resource it names alive for as long as it lives. Off: the caller
	// keeps them alive.
	bool trackLiveness = true;
};

// The resources one draw binds (push constants, texture views, samplers) against a binding layout.
// With trackLiveness a set keeps every resource it names alive for as long as it lives.
class IBindingSet : public IResource
{
public:
	virtual const BindingSetDesc& getDesc() const = 0;
};
using BindingSetHandle = RefCountPtr<IBindingSet>;

} // namespace Vorna::RHI
