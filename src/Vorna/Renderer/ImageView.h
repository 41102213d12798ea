#pragma once

#include "Vorna/Renderer/Image.h"

#include <string>

namespace Vorna {

struct ImageViewSpecification
{
	Ref<Image2D> Image; // required
	uint32_t BaseMip = 0;
	uint32_t NumMips = 0; // 0: the image's mip count
	uint32_t BaseLayer = 0;
	uint32_t NumLayers = 0; // 0: the image's layer count
	RHI::TextureDimension Dimension = RHI::TextureDimension::Unknown; // Unknown: the texture's own
	std::string DebugName;
};

// A mip and layer range of an image, bound as a shader input of its own. It captures the image's
// texture when invalidated: after the image re-creates its texture, invalidate the view again.
class ImageView : public RendererResource
{
public:
	// Takes the image's handles at once.
	explicit ImageView(const ImageViewSpecification& specification);

	void Invalidate() { RT_Invalidate(); }
	void RT_Invalidate();

	const ImageViewSpecification& GetSpecification() const { return m_Specification; }
	const RHI::TextureSubresourceSet& GetSubresources() const { return m_Subresources; }
	const void* GetDescriptorInfo() const override { return &m_Info; }

private:
	ImageViewSpecification m_Specification;
	ImageInfo m_Info;
	RHI::TextureSubresourceSet m_Subresources;
};

} // namespace Vorna
