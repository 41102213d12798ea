#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/Image.h"

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>

namespace Vorna {

// What a pooled shadow image is for. Part of the key: a one-cascade image and a spot-light atlas of
// one resolution are different images (they used to share one, so the atlas's renders landed in
// the cascade map), and so are six cascades and a point-light cube.
enum class ShadowImageKind : uint32_t
{
	Cascade = 0,
	SpotAtlas = 1,
	PointCube = 2
};

struct ShadowImageKey
{
	ShadowImageKind Kind = ShadowImageKind::Cascade;
	uint32_t Resolution = 0; // width and height of the square image
	uint32_t Layers = 0;

	auto operator<=>(const ShadowImageKey&) const = default;
};

// The renderer's one pool of shadow-map depth images: every scene renderer that asks for a kind,
// resolution and layer count gets the same image, made on the first request and kept until the
// renderer shuts down. Main or render thread (the images are created inside the lookup).
class ShadowImagePool
{
public:
	Ref<Image2D> GetOrCreate(const ShadowImageKey& key);
	void Clear();
	size_t GetImageCount() const;

	// DEPTH32F attachment, one mip, the key's layers; named "ShadowCascades", "SpotShadowAtlas" or
	// "PointShadowCube_<resolution>".
	static ImageSpecification MakeSpecification(const ShadowImageKey& key);
	// Cascade images of two layers or more and point cubes get one view per layer.
	static bool HasPerLayerViews(const ShadowImageKey& key);

private:
	mutable std::mutex m_Mutex; // guards m_Images; held over creation
	std::map<ShadowImageKey, Ref<Image2D>> m_Images;
};

} // namespace Vorna
