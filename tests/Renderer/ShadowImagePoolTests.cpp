#include "Vorna/Renderer/ShadowImagePool.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(ShadowImagePool, KeyTable)
{
	const struct
	{
		ShadowImageKey Key;
		const char* Name;
		uint32_t Layers;
		bool PerLayerViews;
	} cases[] = {
		{ { ShadowImageKind::Cascade, 2048, 4 }, "ShadowCascades", 4, true },
		{ { ShadowImageKind::Cascade, 2048, 1 }, "ShadowCascades", 1, false },
		{ { ShadowImageKind::SpotAtlas, 2048, 1 }, "SpotShadowAtlas", 1, false },
		{ { ShadowImageKind::PointCube, 2048, 6 }, "PointShadowCube_2048", 6, true },
		{ { ShadowImageKind::PointCube, 512, 6 }, "PointShadowCube_512", 6, true },
	};
	for (const auto& c : cases)
	{
		const ImageSpecification specification = ShadowImagePool::MakeSpecification(c.Key);
		EXPECT_EQ(specification.DebugName, c.Name);
		EXPECT_EQ(specification.Layers, c.Layers);
		EXPECT_EQ(specification.Width, c.Key.Resolution);
		EXPECT_EQ(specification.Height, c.Key.Resolution);
		EXPECT_EQ(specification.Format, ImageFormat::DEPTH32F);
		EXPECT_EQ(specification.Usage, ImageUsage::Attachment);
		EXPECT_EQ(specification.Dimension, RHI::TextureDimension::Texture2D);
		EXPECT_EQ(specification.Mips, 1u);
		EXPECT_TRUE(specification.CreateSampler);
		EXPECT_FALSE(specification.Transfer || specification.Typeless);
		EXPECT_EQ(ShadowImagePool::HasPerLayerViews(c.Key), c.PerLayerViews) << c.Name;
	}
	// The kind is part of the key: equal sizes and layer counts of two kinds are two keys.
	EXPECT_NE((ShadowImageKey{ ShadowImageKind::Cascade, 1024, 1 }), (ShadowImageKey{ ShadowImageKind::SpotAtlas, 1024, 1 }));
	EXPECT_NE((ShadowImageKey{ ShadowImageKind::Cascade, 1024, 6 }), (ShadowImageKey{ ShadowImageKind::PointCube, 1024, 6 }));
}

} // namespace Vorna
