#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/ImmediateRendererTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace Vorna {

namespace {

class ImageCommandsGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	static Ref<Image2D> MakeImage(uint32_t width, uint32_t height, ImageUsage usage, uint32_t layers = 1, uint32_t mips = 1, ImageFormat format = ImageFormat::RGBA)
	{
		ImageSpecification specification;
		specification.Width = width;
		specification.Height = height;
		specification.Usage = usage;
		specification.Layers = layers;
		specification.Mips = mips;
		specification.Format = format;
		specification.DebugName = "Image";
		const Ref<Image2D> image = Image2D::Create(specification);
		image->Invalidate();
		return image;
	}

	void Clear(const Ref<Image2D>& image, RHI::Color colour, RHI::TextureSubresourceSet subresources = RHI::AllSubresources)
	{
		Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::ClearImage(commandBuffer, image, colour, subresources); });
	}

	static uint32_t Texel(const std::vector<uint8_t>& bytes, size_t index)
	{
		uint32_t texel = 0;
		std::memcpy(&texel, bytes.data() + index * 4, 4);
		return texel;
	}
	static bool AllTexels(const std::vector<uint8_t>& bytes, uint32_t expected)
	{
		for (size_t index = 0; index < bytes.size() / 4; ++index)
			if (Texel(bytes, index) != expected)
				return false;
		return !bytes.empty();
	}
};

constexpr uint32_t Red = 0xFF0000FFu;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFFFF0000u;

} // namespace

// Same format and size: a plain copy into a sampled image, with no compute pipeline made.
TEST_F(ImageCommandsGpuTest, BlitOfEqualImagesIsACopy)
{
	const Ref<Image2D> source = MakeImage(256, 256, ImageUsage::Storage);
	const Ref<Image2D> destination = MakeImage(256, 256, ImageUsage::Texture);
	Clear(source, { 1, 0, 0, 1 });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::BlitImage(commandBuffer, source, destination); });
	EXPECT_TRUE(AllTexels(ReadLevel(*destination, 0), Red));
	EXPECT_EQ(Count(LogSinceStart(), "Creating compute pipeline"), 0u);
}

// Another size: a resample through LinearSample covering every destination texel.
TEST_F(ImageCommandsGpuTest, BlitIntoAnotherSizeResamples)
{
	const Ref<Image2D> source = MakeImage(1024, 768, ImageUsage::Storage);
	const Ref<Image2D> destination = MakeImage(256, 256, ImageUsage::Storage);
	Clear(source, { 0, 1, 0, 1 });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::BlitImage(commandBuffer, source, destination); });
	EXPECT_TRUE(AllTexels(ReadLevel(*destination, 0), Green));
	EXPECT_EQ(Count(LogSinceStart(), "[Renderer] [PipelineCompute] Creating compute pipeline: LinearSample\n"), 1u);
}

// A layered source resamples its layer 0, as the copy path copies it.
TEST_F(ImageCommandsGpuTest, BlitOfALayeredSourceTakesLayerZero)
{
	const Ref<Image2D> source = MakeImage(64, 64, ImageUsage::Storage, 4);
	const Ref<Image2D> destination = MakeImage(16, 16, ImageUsage::Storage);
	Clear(source, { 0, 0, 1, 1 });
	Clear(source, { 1, 0, 0, 1 }, { 0, 1, 0, 1 });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::BlitImage(commandBuffer, source, destination); });
	EXPECT_TRUE(AllTexels(ReadLevel(*destination, 0), Red));
}

// One layer of mip 0 moves; the other layers and mips of the destination keep what they held.
TEST_F(ImageCommandsGpuTest, CopyImageCopiesOneLayer)
{
	const Ref<Image2D> source = MakeImage(16, 16, ImageUsage::Storage, 4, 2);
	const Ref<Image2D> destination = MakeImage(16, 16, ImageUsage::Storage, 4, 2);
	Clear(source, { 1, 0, 0, 1 });
	Clear(destination, { 0, 0, 1, 1 });
	Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::CopyImage(commandBuffer, source, 2, destination, 2); });
	for (uint32_t layer = 0; layer < 4; ++layer)
		EXPECT_TRUE(AllTexels(ReadLevel(*destination, 0, layer), layer == 2 ? Red : Blue)) << layer;
	EXPECT_TRUE(AllTexels(ReadLevel(*destination, 1, 2), Blue)) << "mip 1 is not copied";
}

TEST_F(ImageCommandsGpuTest, ClearImageTouchesOnlyItsSubresources)
{
	const Ref<Image2D> image = MakeImage(16, 16, ImageUsage::Storage, 1, 2);
	Clear(image, { 0, 1, 0, 1 });
	Clear(image, { 1, 0, 0, 1 }, { 1, 1, 0, 1 });
	EXPECT_TRUE(AllTexels(ReadLevel(*image, 0), Green));
	EXPECT_TRUE(AllTexels(ReadLevel(*image, 1), Red));
}

TEST_F(ImageCommandsGpuTest, CopyBetweenFormatsIsFatal)
{
	const Ref<Image2D> source = MakeImage(8, 8, ImageUsage::Storage);
	const Ref<Image2D> destination = MakeImage(8, 8, ImageUsage::Storage, 1, 1, ImageFormat::RGBA16F);
	EXPECT_DEATH(Record([&](const Ref<RenderCommandBuffer>& commandBuffer) { Renderer::CopyImage(commandBuffer, source, 0, destination, 0); }), "Verify Failed");
}

} // namespace Vorna
