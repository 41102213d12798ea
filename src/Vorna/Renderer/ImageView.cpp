#include "Vorna/Renderer/ImageView.h"

#include "Vorna/Core/Assert.h"

namespace Vorna {

ImageView::ImageView(const ImageViewSpecification& specification)
	: m_Specification(specification)
{
	RT_Invalidate();
}

void ImageView::RT_Invalidate()
{
	VN_CORE_VERIFY(m_Specification.Image, "An image view needs an image");
	const Image2D& image = *m_Specification.Image;
	const ImageInfo& info = *static_cast<const ImageInfo*>(image.GetDescriptorInfo());
	m_Info.GpuTexture = info.GpuTexture;
	m_Info.GpuSampler = info.GpuSampler;
	m_Info.ResourceState = info.ResourceState;

	// The counts stand as given (or as the image's), not reduced by the base.
	const ImageSpecification& imageSpecification = image.GetSpecification();
	m_Subresources.baseMipLevel = m_Specification.BaseMip;
	m_Subresources.numMipLevels = m_Specification.NumMips == 0 ? imageSpecification.Mips : m_Specification.NumMips;
	m_Subresources.baseArraySlice = m_Specification.BaseLayer;
	m_Subresources.numArraySlices = m_Specification.NumLayers == 0 ? imageSpecification.Layers : m_Specification.NumLayers;
	m_Info.Subresources = m_Subresources;
	m_Info.Dimension = m_Specification.Dimension;
}

} // namespace Vorna
