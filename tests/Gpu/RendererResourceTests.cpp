#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Sampler.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Vorna {

namespace {

// The application's device with every render command run at once on the test thread.
class RendererResourceTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
		m_Folder = std::filesystem::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::create_directories(m_Folder);
	}
	void TearDown() override
	{
		unsetenv("OVERRIDE_SOLUTION_DIR");
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
		std::filesystem::remove_all(m_Folder);
	}

	std::string Log() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	static std::vector<uint8_t> ReadBack(const Image2D& image)
	{
		Buffer out;
		image.CopyToHostBuffer(out);
		std::vector<uint8_t> bytes(out.Data, out.Data + out.Size);
		out.Release();
		return bytes;
	}

	static Ref<Image2D> MakeImage(ImageFormat format, uint32_t width, uint32_t height, ImageUsage usage = ImageUsage::Texture)
	{
		ImageSpecification specification;
		specification.DebugName = "Image";
		specification.Format = format;
		specification.Width = width;
		specification.Height = height;
		specification.Usage = usage;
		specification.Transfer = true;
		Ref<Image2D> image = Image2D::Create(specification);
		image->Invalidate();
		return image;
	}

	static TextureSpecification NoMips(ImageFormat format = ImageFormat::RGBA, uint32_t width = 1, uint32_t height = 1)
	{
		TextureSpecification specification;
		specification.Format = format;
		specification.Width = width;
		specification.Height = height;
		specification.GenerateMips = false;
		return specification;
	}

	// An engine root whose error texture is a 4x4 checkerboard of the given two colours.
	std::vector<uint8_t> InstallErrorTexture()
	{
		std::vector<uint8_t> pixels(4 * 4 * 4);
		for (size_t pixel = 0; pixel < 16; ++pixel)
		{
			const bool light = ((pixel % 4) + (pixel / 4)) % 2 == 0;
			const uint8_t rgba[] = { uint8_t(light ? 250 : 5), 0, uint8_t(light ? 250 : 5), 255 };
			std::memcpy(&pixels[pixel * 4], rgba, 4);
		}
		const std::filesystem::path folder = m_Folder / "root" / "PindoEditor" / "Resources" / "Textures";
		std::filesystem::create_directories(folder);
		EXPECT_NE(stbi_write_png((folder / "ErrorTexture.png").c_str(), 4, 4, 4, pixels.data(), 16), 0);
		setenv("OVERRIDE_SOLUTION_DIR", (m_Folder / "root").c_str(), 1);
		return pixels;
	}

	size_t m_LogStart = 0;
	std::filesystem::path m_Folder;
};

std::vector<uint8_t> Pattern(size_t bytes, uint32_t seed)
{
	std::vector<uint8_t> data(bytes);
	for (size_t index = 0; index < bytes; ++index)
		data[index] = uint8_t((index * 131 + seed * 17 + (index >> 3)) & 0xFF);
	return data;
}

// Finite values only, so a float format cannot meet a NaN on the way.
template<typename T>
std::vector<uint8_t> AsBytes(const std::vector<T>& values)
{
	std::vector<uint8_t> bytes(values.size() * sizeof(T));
	std::memcpy(bytes.data(), values.data(), bytes.size());
	return bytes;
}

std::vector<uint8_t> Halves(size_t count)
{
	std::vector<uint16_t> values(count);
	for (size_t index = 0; index < count; ++index)
		values[index] = uint16_t(0x3C00 + (index * 37) % 0x3800); // 1.0 upwards, below infinity
	return AsBytes(values);
}

std::vector<uint8_t> Floats(size_t count, float scale)
{
	std::vector<float> values(count);
	for (size_t index = 0; index < count; ++index)
		values[index] = float(index) * scale - 3.25f;
	return AsBytes(values);
}

} // namespace

TEST_F(RendererResourceTest, ImagesRoundTripBitExactThroughSetDataAndReadBack)
{
	constexpr uint32_t Width = 13;
	constexpr uint32_t Height = 7;
	constexpr size_t Pixels = Width * Height;
	struct Row
	{
		ImageFormat Format;
		std::vector<uint8_t> Data;
	};
	const Row rows[] = { { ImageFormat::RGBA, Pattern(Pixels * 4, 1) }, { ImageFormat::RG16F, Halves(Pixels * 2) },
		{ ImageFormat::RGBA16F, Halves(Pixels * 4) }, { ImageFormat::RGBA32F, Floats(Pixels * 4, 0.37f) }, { ImageFormat::RED32UI, Pattern(Pixels * 4, 5) } };
	for (const Row& row : rows)
	{
		Ref<Image2D> image = MakeImage(row.Format, Width, Height);
		ASSERT_TRUE(image->GetHandle()) << uint32_t(row.Format);
		std::vector<uint8_t> data = row.Data;
		image->SetData(Buffer(data.data(), data.size()));
		EXPECT_EQ(ReadBack(*image), row.Data) << uint32_t(row.Format);
	}
}

TEST_F(RendererResourceTest, ADepthImageRoundTripsThroughADepthCopy)
{
	constexpr uint32_t Width = 9;
	constexpr uint32_t Height = 5;
	std::vector<float> depth(Width * Height);
	for (size_t index = 0; index < depth.size(); ++index)
		depth[index] = float(index) / float(depth.size()); // within 0 to 1, as depth copies require
	std::vector<uint8_t> bytes = AsBytes(depth);

	Ref<Image2D> source = MakeImage(ImageFormat::DEPTH32F, Width, Height, ImageUsage::Attachment);
	Ref<Image2D> target = MakeImage(ImageFormat::DEPTH32F, Width, Height, ImageUsage::Attachment);
	ASSERT_TRUE(source->GetHandle() && target->GetHandle());
	source->SetData(Buffer(bytes.data(), bytes.size()));
	Ref<RenderCommandBuffer> commands = Ref<RenderCommandBuffer>::Create(1, false, "Depth copy");
	commands->RT_Begin();
	commands->GetActiveCommandList()->copyTexture(target->GetHandle(), {}, source->GetHandle(), {});
	commands->RT_End();
	commands->RT_Submit();
	// The read-back honours the staging rows, though the image table gives depth 0 bytes a pixel.
	EXPECT_EQ(ReadBack(*target), bytes);
}

TEST_F(RendererResourceTest, AFormatWithoutGpuFormatIsLoggedAndLeavesNoTexture)
{
	ImageSpecification specification;
	specification.DebugName = "Plain RGB";
	specification.Format = ImageFormat::RGB;
	specification.Width = 5;
	specification.Height = 3;
	Ref<Image2D> image = Image2D::Create(specification);
	image->Invalidate();
	EXPECT_FALSE(image->GetHandle());
	EXPECT_EQ(image->GetHash(), 0u);
	EXPECT_THAT(Log(), ::testing::HasSubstr("Image2D::RT_Invalidate - Failed to create GPU texture 'Plain RGB'  (5x3, format 9)"));
}

TEST_F(RendererResourceTest, AnImagesOwnSamplerFiltersLinearlyOnlyWhereTheFormatAllows)
{
	struct Row
	{
		ImageFormat Format;
		bool Linear;
		uint32_t Layers;
	};
	// Integer texels cannot be filtered; lavapipe's depth formats have no linear filtering.
	for (const Row& row : { Row{ ImageFormat::RED32UI, false, 1 }, Row{ ImageFormat::RGBA16F, true, 1 }, Row{ ImageFormat::DEPTH32F, false, 1 }, Row{ ImageFormat::RGBA, true, 6 } })
	{
		ImageSpecification specification;
		specification.Format = row.Format;
		specification.Layers = row.Layers;
		Ref<Image2D> image = Image2D::Create(specification);
		image->Invalidate();
		const auto& info = *static_cast<const ImageInfo*>(image->GetDescriptorInfo());
		ASSERT_TRUE(info.GpuSampler) << uint32_t(row.Format);
		EXPECT_EQ(info.GpuSampler->getDesc().minFilter, row.Linear) << uint32_t(row.Format);
		EXPECT_EQ(info.GpuSampler->getDesc().maxAnisotropy, 1.0f);
		if (row.Layers > 1)
		{
			EXPECT_EQ(image->GetSpecification().Dimension, RHI::TextureDimension::Texture2DArray);
		}
	}
}

TEST_F(RendererResourceTest, UsageDecidesTheInitialStateAndColourImagesOutsideSrgbAreStorageImages)
{
	using S = RHI::ResourceStates;
	struct Row
	{
		ImageUsage Usage;
		ImageFormat Format;
		S State;
		bool Kept;
		bool Storage;
	};
	const Row rows[] = { { ImageUsage::Texture, ImageFormat::RGBA, S::ShaderResource, true, true },
		{ ImageUsage::Texture, ImageFormat::SRGBA, S::ShaderResource, true, false },
		{ ImageUsage::Attachment, ImageFormat::RGBA16F, S::RenderTarget, true, true },
		{ ImageUsage::Attachment, ImageFormat::DEPTH24STENCIL8, S::DepthWrite, true, false },
		{ ImageUsage::Storage, ImageFormat::B10R11G11UF, S::UnorderedAccess, true, true },
		{ ImageUsage::None, ImageFormat::RED8UI, S::Unknown, false, true } };
	for (const Row& row : rows)
	{
		Ref<Image2D> image = MakeImage(row.Format, 4, 4, row.Usage);
		ASSERT_TRUE(image->GetHandle()) << uint32_t(row.Format);
		const RHI::TextureDesc& desc = image->GetHandle()->getDesc();
		EXPECT_EQ(desc.initialState, row.State) << uint32_t(row.Format);
		EXPECT_EQ(desc.keepInitialState, row.Kept) << uint32_t(row.Format);
		EXPECT_EQ(desc.isUAV, row.Storage) << uint32_t(row.Format);
	}
}

TEST_F(RendererResourceTest, StorageUsageOfADepthImageIsFatal)
{
	EXPECT_DEATH(MakeImage(ImageFormat::DEPTH32F, 4, 4, ImageUsage::Storage), "Verify Failed");
}

TEST_F(RendererResourceTest, AShortBufferIsRefusedAndTheImageKeepsItsPixels)
{
	Ref<Image2D> image = MakeImage(ImageFormat::RGBA, 4, 4);
	std::vector<uint8_t> pixels = Pattern(64, 2);
	image->SetData(Buffer(pixels.data(), pixels.size()));
	std::vector<uint8_t> shortBuffer(63, 0xFF);
	image->SetData(Buffer(shortBuffer.data(), shortBuffer.size()));
	EXPECT_EQ(ReadBack(*image), pixels);
	EXPECT_THAT(Log(), ::testing::HasSubstr("63 bytes for image 'Image' of 4x4 that needs 64"));
}

TEST_F(RendererResourceTest, FilesLoadAsTheirDecodedPixels)
{
	const std::vector<uint8_t> rgba = Pattern(5 * 3 * 4, 9);
	const std::filesystem::path png = m_Folder / "pixels.png";
	ASSERT_NE(stbi_write_png(png.c_str(), 5, 3, 4, rgba.data(), 5 * 4), 0);
	std::vector<float> hdrPixels = { 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 0.25f, 1.5f, 1.0f, 0.125f, 3.0f, 2.0f, 1.0f };
	const std::filesystem::path hdr = m_Folder / "light.hdr";
	ASSERT_NE(stbi_write_hdr(hdr.c_str(), 2, 2, 3, hdrPixels.data()), 0);

	// The expectation is what stb_image itself decodes from the written files.
	int width = 0;
	int height = 0;
	int channels = 0;
	stbi_uc* decoded = stbi_load(png.c_str(), &width, &height, &channels, 4);
	const std::vector<uint8_t> expectedPng(decoded, decoded + width * height * 4);
	stbi_image_free(decoded);
	float* decodedHdr = stbi_loadf(hdr.c_str(), &width, &height, &channels, 4);
	const std::vector<uint8_t> expectedHdr(reinterpret_cast<uint8_t*>(decodedHdr), reinterpret_cast<uint8_t*>(decodedHdr) + width * height * 16);
	stbi_image_free(decodedHdr);

	Ref<Texture2D> texture = Texture2D::Create(NoMips(), png);
	EXPECT_EQ(texture->GetSize(), glm::uvec2(5, 3));
	EXPECT_EQ(texture->GetSpecification().DebugName, png.string()) << "named after its path";
	EXPECT_EQ(texture->GetImage()->GetSpecification().DebugName, "") << "while its image keeps the given name";
	Buffer out;
	texture->CopyToHostBuffer(out);
	EXPECT_EQ(std::vector<uint8_t>(out.Data, out.Data + out.Size), expectedPng);
	out.Release();

	Ref<Texture2D> light = Texture2D::Create(NoMips(ImageFormat::SRGB), hdr);
	EXPECT_EQ(light->GetFormat(), ImageFormat::RGBA32F);
	light->CopyToHostBuffer(out);
	EXPECT_EQ(std::vector<uint8_t>(out.Data, out.Data + out.Size), expectedHdr);
	out.Release();
}

TEST_F(RendererResourceTest, AMissingFileIsLoggedAndYieldsTheErrorTexture)
{
	const std::vector<uint8_t> checkerboard = InstallErrorTexture();
	const std::filesystem::path missing = m_Folder / "missing.png";
	Ref<Texture2D> texture = Texture2D::Create(NoMips(), missing);
	EXPECT_THAT(Log(), ::testing::HasSubstr("Failed to load texture from file: " + missing.string()));
	EXPECT_EQ(texture->GetPath(), missing);
	EXPECT_EQ(texture->GetSize(), glm::uvec2(4, 4));
	Buffer out;
	texture->CopyToHostBuffer(out);
	EXPECT_EQ(std::vector<uint8_t>(out.Data, out.Data + out.Size), checkerboard);
	out.Release();

	// Encoded bytes that do not decode fall back the same way, without the file line.
	std::vector<uint8_t> garbage(32, 0x42);
	TextureSpecification encoded = NoMips();
	encoded.Height = 0;
	Ref<Texture2D> fromBytes = Texture2D::Create(encoded, Buffer(garbage.data(), garbage.size()));
	EXPECT_EQ(fromBytes->GetSize(), glm::uvec2(4, 4));
}

TEST_F(RendererResourceTest, TexturesWithoutPixelsBecomeZeroedOrStorageImages)
{
	Ref<Texture2D> zeroed = Ref<Texture2D>::Create(NoMips(ImageFormat::RGBA, 16, 16), Buffer());
	const Buffer cpu = zeroed->GetWriteableBuffer();
	ASSERT_EQ(cpu.Size, 1024u);
	EXPECT_EQ(std::vector<uint8_t>(cpu.Data, cpu.Data + cpu.Size), std::vector<uint8_t>(1024, 0));
	zeroed->Invalidate();
	EXPECT_FALSE(zeroed->GetWriteableBuffer()) << "the pixels are freed once uploaded";
	EXPECT_EQ(zeroed->GetImage()->GetSpecification().Usage, ImageUsage::Texture);
	EXPECT_EQ(ReadBack(*zeroed->GetImage()), std::vector<uint8_t>(1024, 0));

	std::vector<uint8_t> raw = Pattern(16 * 16 * 4, 3);
	Ref<Texture2D> integers = Texture2D::Create(NoMips(ImageFormat::RED32UI, 16, 16), Buffer(raw.data(), raw.size()));
	EXPECT_EQ(integers->GetImage()->GetSpecification().Usage, ImageUsage::Storage);
	EXPECT_TRUE(integers->GetHandle());

	TextureSpecification mipped = NoMips(ImageFormat::RGBA, 1024, 512);
	mipped.GenerateMips = true;
	EXPECT_EQ(Ref<Texture2D>::Create(mipped, Buffer())->GetMipLevelCount(), 10u);
	EXPECT_EQ(Ref<Texture2D>::Create(NoMips(ImageFormat::RGBA, 1024, 512), Buffer())->GetMipLevelCount(), 1u);
}

TEST_F(RendererResourceTest, ResizeKeepsThePixelsThatStillFitAlsoForSrgb)
{
	for (ImageFormat format : { ImageFormat::SRGBA, ImageFormat::RGBA })
	{
		std::vector<uint8_t> pixels = Pattern(8 * 8 * 4, 4);
		Ref<Texture2D> texture = Texture2D::Create(NoMips(format, 8, 8), Buffer(pixels.data(), pixels.size()));
		texture->Invalidate(); // again, without pixels: the GPU image is carried over
		EXPECT_EQ(ReadBack(*texture->GetImage()), pixels) << uint32_t(format);

		texture->Resize(4, 4);
		EXPECT_NE(texture->GetImage()->GetSpecification().Usage, ImageUsage::Storage);
		std::vector<uint8_t> corner;
		for (uint32_t row = 0; row < 4; ++row)
			corner.insert(corner.end(), pixels.begin() + row * 32, pixels.begin() + row * 32 + 16);
		EXPECT_EQ(ReadBack(*texture->GetImage()), corner) << uint32_t(format);

		texture->Resize(8, 8);
		std::vector<uint8_t> grown(8 * 8 * 4, 0);
		for (uint32_t row = 0; row < 4; ++row)
			std::memcpy(grown.data() + row * 32, corner.data() + row * 16, 16);
		EXPECT_EQ(ReadBack(*texture->GetImage()), grown) << uint32_t(format);
	}
}

TEST_F(RendererResourceTest, CubesUploadTheirFacesAndTrackTheirTextures)
{
	const size_t before = TextureCube::GetLiveCubeCount();
	std::vector<uint8_t> faces = Pattern(4 * 4 * 4 * 6, 6);
	Ref<TextureCube> cube = Ref<TextureCube>::Create(NoMips(ImageFormat::RGBA, 4, 4), Buffer(faces.data(), faces.size()));
	ASSERT_TRUE(cube->GetHandle());
	EXPECT_EQ(cube->GetHandle()->getDesc().arraySize, 6u);
	EXPECT_EQ(TextureCube::GetLiveCubeCount(), before + 1);
	EXPECT_EQ(ReadBack(*cube->GetImage()), std::vector<uint8_t>(faces.begin(), faces.begin() + 64)) << "face 0";
	const RHI::TextureSubresourceSet mip = cube->CreateImageViewSingleMip(3);
	EXPECT_EQ(mip.baseMipLevel, 3u);
	EXPECT_EQ(mip.numArraySlices, 6u);
	cube->Invalidate();
	EXPECT_EQ(TextureCube::GetLiveCubeCount(), before + 1);
	cube = nullptr;
	EXPECT_EQ(TextureCube::GetLiveCubeCount(), before);
}

TEST_F(RendererResourceTest, TheSamplerCacheSharesOneSamplerPerSpecification)
{
	SamplerSpecification specification;
	specification.MaxAnisotropy = 8.0f;
	Ref<Sampler> first = Renderer::GetOrCreateSampler(specification);
	specification.MipBias = -0.0f;
	EXPECT_EQ(Renderer::GetOrCreateSampler(specification), first);
	EXPECT_EQ(Renderer::GetClampSampler(), first);
	EXPECT_NE(Renderer::GetPointSampler(), first);
	EXPECT_EQ(first->GetSampler()->getDesc().maxAnisotropy, 8.0f);

	SamplerSpecification comparison;
	comparison.MaxAnisotropy = 8.0f;
	comparison.ReductionType = RHI::SamplerReductionType::Comparison;
	EXPECT_EQ(Renderer::GetOrCreateSampler(comparison)->GetSampler()->getDesc().maxAnisotropy, 1.0f);
	const RHI::SamplerDesc& shadow = Renderer::GetShadowSampler()->GetSampler()->getDesc();
	EXPECT_EQ(shadow.reductionType, RHI::SamplerReductionType::Comparison);
	EXPECT_FALSE(shadow.minFilter) << "lavapipe cannot filter its depth formats linearly";
}

TEST_F(RendererResourceTest, BuffersWriteAtTheirOffsetsAndRefuseWhatDoesNotFit)
{
	std::vector<uint32_t> indices = { 0, 1, 2, 2, 3, 0 };
	IndexBuffer indexBuffer(Buffer(indices.data(), indices.size() * 4));
	EXPECT_EQ(indexBuffer.GetCount(), 6u);
	std::vector<uint8_t> vertices = Pattern(96, 1);
	VertexBuffer staticVertices(Buffer(vertices.data(), vertices.size()));
	EXPECT_TRUE(staticVertices.GetHandle());
	EXPECT_TRUE(staticVertices.GetUploadCommandBuffer());

	VertexBuffer sized(64);
	EXPECT_FALSE(sized.GetUploadCommandBuffer());
	const std::vector<uint8_t> zeros(64, 0);
	sized.SetData(zeros.data(), zeros.size(), 0);
	const std::vector<uint8_t> head = Pattern(8, 2);
	const std::vector<uint8_t> tail = Pattern(8, 3);
	sized.SetData(head.data(), head.size(), 16);
	sized.RT_SetData(tail.data(), tail.size(), 40); // a GPU copy, made by the first RT_SetData
	EXPECT_TRUE(sized.GetUploadCommandBuffer());
	sized.SetData(head.data(), head.size(), 60); // past the end: refused
	sized.SetData(head.data(), head.size(), ~uint64_t(0) - 2); // wraps: refused

	std::vector<uint8_t> expected(64, 0);
	std::memcpy(expected.data() + 16, head.data(), 8);
	std::memcpy(expected.data() + 40, tail.data(), 8);
	const auto* mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(sized.GetHandle(), RHI::CpuAccessMode::Write));
	ASSERT_NE(mapped, nullptr);
	EXPECT_EQ(std::vector<uint8_t>(mapped, mapped + 64), expected);
	m_Device->unmapBuffer(sized.GetHandle());
	EXPECT_THAT(Log(), ::testing::HasSubstr("VertexBuffer::SetData - 8 bytes at offset 60 do not fit the buffer of 64 bytes"));

	StorageBufferSpecification hostVisible;
	hostVisible.GPUOnly = false;
	StorageBuffer storage(32, hostVisible);
	RHI::IBuffer* before = storage.GetHandle();
	storage.Resize(32);
	EXPECT_NE(storage.GetHandle(), before) << "a resize to the same size still makes a new buffer";
	storage.RT_SetData(nullptr, head.data(), head.size(), 24);
	mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(storage.GetHandle(), RHI::CpuAccessMode::Write));
	EXPECT_EQ(std::memcmp(mapped + 24, head.data(), 8), 0);
	m_Device->unmapBuffer(storage.GetHandle());

	// Uniform and GPU-only storage writes are copies recorded on the frame's command buffer.
	Ref<RenderCommandBuffer> frame = Ref<RenderCommandBuffer>::Create(1, false, "Frame");
	UniformBuffer uniforms(64, "Uniforms");
	StorageBuffer gpuOnly(64, StorageBufferSpecification{});
	frame->RT_Begin();
	uniforms.RT_SetData(frame, head.data(), head.size(), 8);
	gpuOnly.RT_SetData(frame, tail.data(), tail.size(), 56);
	gpuOnly.RT_SetData(frame, tail.data(), tail.size(), 60); // refused
	frame->RT_End();
	frame->RT_Submit();
	mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(uniforms.GetHandle(), RHI::CpuAccessMode::Write));
	EXPECT_EQ(std::memcmp(mapped + 8, head.data(), 8), 0);
	m_Device->unmapBuffer(uniforms.GetHandle());
}

TEST_F(RendererResourceTest, FramebuffersNameTheirImagesAndTakeTheWindowSize)
{
	FramebufferSpecification specification;
	specification.Attachments = { ImageFormat::RGBA, ImageFormat::DEPTH32F };
	specification.ClearColor[0] = 0.25f;
	specification.DepthClearValue = 0.5f;
	Ref<Framebuffer> framebuffer = Ref<Framebuffer>::Create(specification);
	EXPECT_EQ(framebuffer->GetWidth(), 64u) << "the headless window's framebuffer";
	EXPECT_EQ(framebuffer->GetHeight(), 32u);
	EXPECT_EQ(framebuffer->GetImage(0)->GetSpecification().DebugName, "Unnamed FB-ColorAttachment0");
	EXPECT_EQ(framebuffer->GetDepthImage()->GetSpecification().DebugName, "Unnamed FB-DepthAttachment1");
	EXPECT_EQ(framebuffer->GetColorAttachmentCount(), 1u);
	ASSERT_EQ(framebuffer->GetClearValues().size(), 2u);
	EXPECT_EQ(framebuffer->GetClearValues()[0].Color[0], 0.25f);
	EXPECT_EQ(framebuffer->GetClearValues()[1].DepthStencil.Depth, 0.5f);
	EXPECT_EQ(framebuffer->GetClearValues()[1].DepthStencil.Stencil, 0u);
	const RHI::FramebufferInfo& info = framebuffer->GetHandle()->getFramebufferInfo();
	EXPECT_EQ(info.depthFormat, RHI::Format::D32);
	EXPECT_EQ(info.width, 64u);
}

TEST_F(RendererResourceTest, ResizeRecreatesOnlyWhenAskedAndCallsBack)
{
	FramebufferSpecification specification;
	specification.Width = 16;
	specification.Height = 8;
	specification.DebugName = "Resized";
	specification.Attachments = { ImageFormat::RGBA16F, ImageFormat::DEPTH24STENCIL8 };
	Ref<Framebuffer> framebuffer = Ref<Framebuffer>::Create(specification);
	int calls = 0;
	framebuffer->AddResizeCallback([&](Ref<Framebuffer> resized) {
		EXPECT_EQ(resized, framebuffer);
		++calls;
	});
	const uint64_t original = framebuffer->GetImage(0)->GetHash();

	struct Step
	{
		uint32_t Width, Height;
		bool Force;
		int Calls;
		uint32_t ExpectedWidth;
	};
	const Step steps[] = { { 16, 8, false, 0, 16 }, { 0, 8, true, 0, 16 }, { 16, 8, true, 1, 16 }, { 32, 20, false, 2, 32 } };
	for (const Step& step : steps)
	{
		framebuffer->Resize(step.Width, step.Height, step.Force);
		EXPECT_EQ(calls, step.Calls) << step.Width << "x" << step.Height << (step.Force ? " forced" : "");
		EXPECT_EQ(framebuffer->GetWidth(), step.ExpectedWidth);
	}
	EXPECT_NE(framebuffer->GetImage(0)->GetHash(), original);
	EXPECT_EQ(framebuffer->GetImage(0)->GetWidth(), 32u);
	EXPECT_EQ(framebuffer->GetDepthImage()->GetHeight(), 20u);
	EXPECT_EQ(framebuffer->GetHandle()->getFramebufferInfo().width, 32u);
}

TEST_F(RendererResourceTest, BorrowedImagesAreSharedAndLeftAlone)
{
	FramebufferSpecification owner;
	owner.Width = 16;
	owner.Height = 16;
	owner.DebugName = "Owner";
	owner.Attachments = { ImageFormat::RGBA, ImageFormat::DEPTH32F };
	Ref<Framebuffer> first = Ref<Framebuffer>::Create(owner);
	const uint64_t colour = first->GetImage(0)->GetHash();

	// A second framebuffer drawing into the first one's image must not re-create it.
	FramebufferSpecification borrower;
	borrower.Width = 16;
	borrower.Height = 16;
	borrower.Attachments = { ImageFormat::RGBA };
	borrower.ExistingImage = first->GetImage(0);
	Ref<Framebuffer> second = Ref<Framebuffer>::Create(borrower);
	second->Resize(16, 16, true);
	EXPECT_EQ(first->GetImage(0)->GetHash(), colour);
	EXPECT_EQ(second->GetImage(0), first->GetImage(0));

	FramebufferSpecification sharing = owner;
	sharing.ExistingFramebuffer = first;
	Ref<Framebuffer> third = Ref<Framebuffer>::Create(sharing);
	EXPECT_EQ(third->GetImage(0), first->GetImage(0));
	EXPECT_EQ(third->GetDepthImage(), first->GetDepthImage());
	EXPECT_EQ(first->GetImage(0)->GetHash(), colour);
}

TEST_F(RendererResourceTest, ALayerAttachmentAddressesOneLayer)
{
	ImageSpecification layered;
	layered.Format = ImageFormat::RGBA;
	layered.Usage = ImageUsage::Attachment;
	layered.Width = layered.Height = 8;
	layered.Layers = 4;
	Ref<Image2D> image = Image2D::Create(layered);
	image->Invalidate();

	FramebufferSpecification specification;
	specification.Width = 8;
	specification.Height = 8;
	specification.Attachments = { ImageFormat::RGBA };
	specification.ExistingImage = image;
	specification.ExistingImageLayer = 2;
	Ref<Framebuffer> framebuffer = Ref<Framebuffer>::Create(specification);
	const RHI::FramebufferAttachment& attachment = framebuffer->GetHandle()->getDesc().colorAttachments[0];
	EXPECT_EQ(attachment.subresources.baseArraySlice, 2u);
	EXPECT_EQ(attachment.subresources.numArraySlices, 1u);
	EXPECT_EQ(attachment.texture, image->GetHandle().Get());
}

} // namespace Vorna
