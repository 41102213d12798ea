#include "Vorna/RHI/Device.h"
#include "Vorna/RHI/Vulkan/VulkanBackend.h"

#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

class RhiTextureTest : public TestSupport::GpuApplicationTest
{
protected:
	RHI::TextureHandle Make(RHI::Format format, uint32_t width, uint32_t height, uint32_t slices = 1, uint32_t mips = 1)
	{
		RHI::TextureDesc desc;
		desc.width = width;
		desc.height = height;
		desc.arraySize = slices;
		desc.mipLevels = mips;
		desc.format = format;
		desc.debugName = "Texture";
		desc.dimension = slices > 1 ? RHI::TextureDimension::Texture2DArray : RHI::TextureDimension::Texture2D;
		return m_Device->createTexture(desc);
	}

	void Run(RHI::ICommandList* list)
	{
		RHI::ICommandList* lists[] = { list };
		{
			std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
			m_Device->executeCommandLists(lists, 1);
		}
		Finish();
	}

	std::vector<uint8_t> ReadBack(RHI::ITexture* texture, const RHI::TextureSlice& slice, uint32_t bytesPerTexel)
	{
		RHI::TextureDesc desc = texture->getDesc();
		desc.width = std::max(1u, desc.width >> slice.mipLevel);
		desc.height = std::max(1u, desc.height >> slice.mipLevel);
		desc.mipLevels = desc.arraySize = 1;
		RHI::StagingTextureHandle staging = m_Device->createStagingTexture(desc, RHI::CpuAccessMode::Read);
		RHI::CommandListHandle list = m_Device->createCommandList();
		list->open();
		list->copyTexture(staging, {}, texture, slice);
		list->close();
		Run(list);
		size_t rowPitch = 0;
		const auto* mapped = static_cast<const uint8_t*>(m_Device->mapStagingTexture(staging, {}, RHI::CpuAccessMode::Read, &rowPitch));
		std::vector<uint8_t> bytes(size_t(desc.width) * desc.height * bytesPerTexel);
		for (uint32_t y = 0; y < desc.height; ++y)
			std::memcpy(bytes.data() + size_t(y) * desc.width * bytesPerTexel, mapped + y * rowPitch, size_t(desc.width) * bytesPerTexel);
		m_Device->unmapStagingTexture(staging);
		return bytes;
	}
};

} // namespace

TEST_F(RhiTextureTest, EveryFormatIsCreatedWithTheUsagesItAllows)
{
	using F = RHI::Format;
	struct Case
	{
		F Format;
		bool Storage;
	};
	const Case cases[] = { { F::R8_UNORM, true }, { F::R8_UINT, true }, { F::R16_UINT, true }, { F::R32_UINT, true }, { F::R32_FLOAT, true },
		{ F::RG8_UNORM, true }, { F::RG16_FLOAT, true }, { F::RG32_FLOAT, true }, { F::RGBA8_UNORM, true }, { F::RGBA16_FLOAT, true },
		{ F::RGBA32_FLOAT, true }, { F::R11G11B10_FLOAT, true }, { F::SRGBA8_UNORM, false }, { F::D32, false }, { F::D24S8, false },
		{ F::D32S8, false } };
	for (const Case& c : cases)
	{
		RHI::TextureDesc desc;
		desc.width = desc.height = 8;
		desc.format = c.Format;
		desc.isUAV = c.Storage;
		desc.isRenderTarget = true;
		desc.isTypeless = c.Format == F::RGBA8_UNORM;
		desc.debugName = "Format " + std::to_string(int(c.Format));
		RHI::TextureHandle texture = m_Device->createTexture(desc);
		ASSERT_TRUE(texture) << desc.debugName;
		// Sampled and attachment views of every texture; a storage view where it is one.
		auto* backend = static_cast<RHI::vulkan::Texture*>(texture.Get());
		EXPECT_NE(backend->GetView(RHI::Format::UNKNOWN, RHI::AllSubresources, RHI::TextureDimension::Unknown, false), nullptr) << desc.debugName;
		if (c.Storage)
		{
			EXPECT_NE(backend->GetView(RHI::Format::UNKNOWN, RHI::AllSubresources, RHI::TextureDimension::Unknown, true), nullptr) << desc.debugName;
		}
	}
}

TEST_F(RhiTextureTest, AStorageImageOfMutableFormatHasAnSrgbViewForSampling)
{
	RHI::TextureDesc desc;
	desc.width = desc.height = 4;
	desc.format = RHI::Format::RGBA8_UNORM;
	desc.isUAV = true;
	desc.isTypeless = true;
	RHI::TextureHandle texture = m_Device->createTexture(desc);
	ASSERT_TRUE(texture);
	auto* backend = static_cast<RHI::vulkan::Texture*>(texture.Get());
	VkImageView srgb = backend->GetView(RHI::Format::SRGBA8_UNORM, RHI::AllSubresources, RHI::TextureDimension::Unknown, false);
	EXPECT_NE(srgb, nullptr);
	EXPECT_EQ(backend->GetView(RHI::Format::SRGBA8_UNORM, RHI::AllSubresources, RHI::TextureDimension::Unknown, false), srgb) << "views are kept";
}

TEST_F(RhiTextureTest, StorageIsRefusedForDepthAndSrgbFormats)
{
	for (RHI::Format format : { RHI::Format::D32, RHI::Format::SRGBA8_UNORM })
	{
		RHI::TextureDesc desc;
		desc.format = format;
		desc.isUAV = true;
		EXPECT_FALSE(m_Device->createTexture(desc));
	}
	RHI::TextureDesc cube;
	cube.dimension = RHI::TextureDimension::TextureCube;
	cube.format = RHI::Format::RGBA8_UNORM;
	cube.arraySize = 4;
	EXPECT_FALSE(m_Device->createTexture(cube)) << "a cube needs six faces";
	cube.arraySize = 6;
	EXPECT_TRUE(m_Device->createTexture(cube));
}

TEST_F(RhiTextureTest, CopyTextureMovesOneLayerAndMipAndNothingElse)
{
	RHI::TextureHandle source = Make(RHI::Format::RGBA8_UNORM, 8, 8, 3, 2);
	RHI::TextureHandle target = Make(RHI::Format::RGBA8_UNORM, 8, 8, 3, 2);
	ASSERT_TRUE(source && target);
	std::vector<uint8_t> pixels(4 * 4 * 4);
	for (size_t index = 0; index < pixels.size(); ++index)
		pixels[index] = uint8_t(index * 3 + 1);

	RHI::CommandListHandle list = m_Device->createCommandList();
	list->open();
	list->clearTextureFloat(target, RHI::AllSubresources, { 0, 0, 0, 0 });
	list->writeTexture(source, 2, 1, pixels.data(), 4 * 4); // layer 2, mip 1 (4x4)
	RHI::TextureSlice from;
	from.arraySlice = 2;
	from.mipLevel = 1;
	RHI::TextureSlice to;
	to.arraySlice = 1;
	to.mipLevel = 1;
	list->copyTexture(target, to, source, from);
	list->close();
	Run(list);

	EXPECT_EQ(ReadBack(target, to, 4), pixels);
	RHI::TextureSlice other;
	other.arraySlice = 2;
	other.mipLevel = 1;
	EXPECT_EQ(ReadBack(target, other, 4), std::vector<uint8_t>(pixels.size(), 0));
}

TEST_F(RhiTextureTest, DepthCopiesCarryTheDepthBitForBit)
{
	RHI::TextureHandle source = Make(RHI::Format::D32, 5, 3);
	RHI::TextureHandle target = Make(RHI::Format::D32, 5, 3);
	ASSERT_TRUE(source && target);
	std::vector<float> depth(15);
	for (size_t index = 0; index < depth.size(); ++index)
		depth[index] = float(index) / 16.0f + 1.0f / 3.0f;
	RHI::CommandListHandle list = m_Device->createCommandList();
	list->open();
	list->writeTexture(source, 0, 0, depth.data(), 5 * sizeof(float));
	list->copyTexture(target, {}, source, {});
	list->close();
	Run(list);
	std::vector<uint8_t> expected(depth.size() * 4);
	std::memcpy(expected.data(), depth.data(), expected.size());
	EXPECT_EQ(ReadBack(target, {}, 4), expected);
}

TEST_F(RhiTextureTest, FramebuffersTakeDepthAndSingleLayerAttachments)
{
	RHI::TextureDesc colorDesc;
	colorDesc.width = 16;
	colorDesc.height = 8;
	colorDesc.arraySize = 4;
	colorDesc.mipLevels = 2;
	colorDesc.format = RHI::Format::RGBA16_FLOAT;
	colorDesc.isRenderTarget = true;
	colorDesc.dimension = RHI::TextureDimension::Texture2DArray;
	RHI::TextureHandle color = m_Device->createTexture(colorDesc);
	RHI::TextureDesc depthDesc = colorDesc;
	depthDesc.format = RHI::Format::D24S8;
	RHI::TextureHandle depth = m_Device->createTexture(depthDesc);
	ASSERT_TRUE(color && depth);

	RHI::FramebufferDesc desc;
	desc.addColorAttachment(color);
	desc.colorAttachments[0].subresources = { 1, 1, 2, 1 }; // mip 1 of layer 2
	desc.depthAttachment.texture = depth;
	desc.depthAttachment.subresources = { 1, 1, 3, 1 };
	RHI::FramebufferHandle framebuffer = m_Device->createFramebuffer(desc);
	ASSERT_TRUE(framebuffer);
	const RHI::FramebufferInfo& info = framebuffer->getFramebufferInfo();
	EXPECT_EQ(info.width, 8u);
	EXPECT_EQ(info.height, 4u);
	EXPECT_EQ(info.colorFormatCount, 1u);
	EXPECT_EQ(info.colorFormats[0], RHI::Format::RGBA16_FLOAT);
	EXPECT_EQ(info.depthFormat, RHI::Format::D24S8);

	// Refused: a layer past the end, attachments of different sizes, a colour format as depth.
	RHI::FramebufferDesc outside = desc;
	outside.colorAttachments[0].subresources = { 0, 1, 4, 1 };
	EXPECT_FALSE(m_Device->createFramebuffer(outside));
	RHI::FramebufferDesc mismatched = desc;
	mismatched.depthAttachment.subresources = { 0, 1, 0, 1 };
	EXPECT_FALSE(m_Device->createFramebuffer(mismatched));
	RHI::FramebufferDesc colourAsDepth;
	colourAsDepth.depthAttachment.texture = color;
	EXPECT_FALSE(m_Device->createFramebuffer(colourAsDepth));
}

} // namespace Vorna
