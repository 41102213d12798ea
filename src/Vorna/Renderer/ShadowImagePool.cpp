#include "Vorna/Renderer/ShadowImagePool.h"

#include <fmt/format.h>

namespace Vorna {

ImageSpecification ShadowImagePool::MakeSpecification(const ShadowImageKey& key)
{
	ImageSpecification specification;
	switch (key.Kind)
	{
		case ShadowImageKind::Cascade: specification.DebugName = "ShadowCascades"; break;
		case ShadowImageKind::SpotAtlas: specification.DebugName = "SpotShadowAtlas"; break;
		case ShadowImageKind::PointCube: specification.DebugName = fmt::format("PointShadowCube_{}", key.Resolution); break;
	}
	// A 2D image: with several layers it becomes a 2D array (the point light's six faces too).
	specification.Dimension = RHI::TextureDimension::Texture2D;
	specification.Format = ImageFormat::DEPTH32F;
	specification.Usage = ImageUsage::Attachment;
	specification.Transfer = false;
	specification.Width = key.Resolution;
	specification.Height = key.Resolution;
	specification.Mips = 1;
	specification.Layers = key.Layers;
	specification.CreateSampler = true;
	specification.Typeless = false;
	return specification;
}

bool ShadowImagePool::HasPerLayerViews(const ShadowImageKey& key)
{
	return key.Kind == ShadowImageKind::PointCube || (key.Kind == ShadowImageKind::Cascade && key.Layers >= 2);
}

Ref<Image2D> ShadowImagePool::GetOrCreate(const ShadowImageKey& key)
{
	std::scoped_lock lock(m_Mutex);
	if (const auto found = m_Images.find(key); found != m_Images.end())
		return found->second;
	const Ref<Image2D> image = Image2D::Create(MakeSpecification(key));
	image->Invalidate();
	if (HasPerLayerViews(key))
		image->CreatePerLayerImageViews();
	m_Images.emplace(key, image);
	return image;
}

void ShadowImagePool::Clear()
{
	std::scoped_lock lock(m_Mutex);
	m_Images.clear();
}

size_t ShadowImagePool::GetImageCount() const
{
	std::scoped_lock lock(m_Mutex);
	return m_Images.size();
}

} // namespace Vorna
