#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/ImageFormat.h"
#include "Vorna/Renderer/ImageView.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(ImageFormat, MapsEveryValueToItsGpuFormatAndPixelSize)
{
	using F = RHI::Format;
	struct Row
	{
		uint32_t Value;
		F Gpu;
		uint32_t BytesPerPixel;
	};
	// The table as documented, including the values past its end.
	const Row rows[] = { { 0, F::UNKNOWN, 0 }, { 1, F::R8_UNORM, 1 }, { 2, F::R8_UINT, 1 }, { 3, F::R16_UINT, 2 }, { 4, F::R32_UINT, 4 },
		{ 5, F::R32_FLOAT, 4 }, { 6, F::RG8_UNORM, 2 }, { 7, F::RG16_FLOAT, 4 }, { 8, F::RG32_FLOAT, 8 }, { 9, F::UNKNOWN, 3 },
		{ 10, F::RGBA8_UNORM, 4 }, { 11, F::RGBA16_FLOAT, 8 }, { 12, F::RGBA32_FLOAT, 16 }, { 13, F::R11G11B10_FLOAT, 4 }, { 14, F::UNKNOWN, 3 },
		{ 15, F::SRGBA8_UNORM, 4 }, { 16, F::D32S8, 0 }, { 17, F::D32, 0 }, { 18, F::D24S8, 0 }, { 19, F::UNKNOWN, 0 }, { 1000, F::UNKNOWN, 0 } };
	for (const Row& row : rows)
	{
		EXPECT_EQ(Utils::ImageFormatToRHIFormat(ImageFormat(row.Value)), row.Gpu) << row.Value;
		EXPECT_EQ(Utils::GetImageFormatBPP(ImageFormat(row.Value)), row.BytesPerPixel) << row.Value;
	}
	// Copies move a depth image's 4-byte depth; formats without a GPU format move nothing.
	EXPECT_EQ(Utils::GetImageFormatCopyBPP(ImageFormat::DEPTH24STENCIL8), 4u);
	EXPECT_EQ(Utils::GetImageFormatCopyBPP(ImageFormat::RGB), 0u);
}

TEST(ImageFormat, MipCountFollowsTheSmallerSide)
{
	EXPECT_EQ(Utils::CalculateMipCount(1024, 512), 10u);
	EXPECT_EQ(Utils::CalculateMipCount(512, 1024), 10u);
	EXPECT_EQ(Utils::CalculateMipCount(1, 1), 1u);
	EXPECT_EQ(Utils::CalculateMipCount(65535, 3), 2u);
	EXPECT_EQ(Utils::CalculateMipCount(0, 16), 0u);
}

TEST(Image2D, ClosestMipLevelAndMipSizesOfA1024Image)
{
	ImageSpecification specification;
	specification.Width = specification.Height = 1024;
	const Image2D image(specification);
	struct Row
	{
		uint32_t Width, Height, Level;
	};
	for (const Row& row : { Row{ 512, 512, 1 }, Row{ 300, 300, 2 }, Row{ 256, 256, 2 }, Row{ 512, 100, 4 }, Row{ 600, 600, 0 }, Row{ 513, 10, 0 }, Row{ 0, 0, 11 } })
		EXPECT_EQ(image.GetClosestMipLevel(row.Width, row.Height), row.Level) << row.Width << "x" << row.Height;
	EXPECT_EQ(image.GetMipLevelSize(3), glm::uvec2(128, 128));
	EXPECT_EQ(image.GetMipLevelSize(11), glm::uvec2(0, 0)) << "no lower bound of 1";
}

TEST(Image2D, LayerAndMipRanges)
{
	ImageSpecification specification;
	specification.Layers = 6;
	specification.Mips = 3;
	Image2D image(specification);
	image.RT_CreatePerSpecificLayerImageViews({ 4 });
	EXPECT_EQ(image.GetLayerImageView(4).baseArraySlice, 4u);
	EXPECT_EQ(image.GetLayerImageView(4).numMipLevels, 3u);
	EXPECT_EQ(image.GetLayerImageView(1).numMipLevels, 1u) << "layers not listed keep the default range";
	image.RT_CreatePerLayerImageViews();
	EXPECT_EQ(image.GetLayerImageView(1).baseArraySlice, 1u);
	const RHI::TextureSubresourceSet mip = image.GetMipImageView(2);
	EXPECT_EQ(mip.baseMipLevel, 2u);
	EXPECT_EQ(mip.numMipLevels, 1u);
	EXPECT_EQ(mip.numArraySlices, 1u);
}

TEST(ImageView, ResolvesZeroCountsToTheImagesWithoutSubtractingTheBase)
{
	ImageSpecification specification;
	specification.Mips = 10;
	specification.Layers = 4;
	ImageViewSpecification view;
	view.Image = Image2D::Create(specification);
	view.BaseMip = 2;
	view.BaseLayer = 1;
	struct Row
	{
		uint32_t NumMips, NumLayers, ExpectedMips, ExpectedLayers;
	};
	for (const Row& row : { Row{ 0, 0, 10, 4 }, Row{ 3, 2, 3, 2 } })
	{
		view.NumMips = row.NumMips;
		view.NumLayers = row.NumLayers;
		const ImageView imageView(view);
		const auto& info = *static_cast<const ImageInfo*>(imageView.GetDescriptorInfo());
		EXPECT_EQ(info.Subresources.baseMipLevel, 2u);
		EXPECT_EQ(info.Subresources.numMipLevels, row.ExpectedMips);
		EXPECT_EQ(info.Subresources.baseArraySlice, 1u);
		EXPECT_EQ(info.Subresources.numArraySlices, row.ExpectedLayers);
	}
}

TEST(Image2DDeathTest, ZeroSizeIsFatal)
{
	ImageSpecification specification;
	specification.Height = 0;
	EXPECT_DEATH(Image2D image(specification), "Verify Failed");
}

} // namespace Vorna
