#include "Vorna/RHI/Device.h"

#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vorna {

namespace {

class RhiStateTrackingTest : public TestSupport::GpuApplicationTest
{
protected:
	RHI::TextureHandle MakeTexture(uint32_t width, uint32_t height)
	{
		RHI::TextureDesc desc;
		desc.width = width;
		desc.height = height;
		desc.format = RHI::Format::RGBA8_UNORM;
		desc.debugName = "Tracked";
		desc.initialState = RHI::ResourceStates::ShaderResource;
		desc.keepInitialState = true;
		return m_Device->createTexture(desc);
	}

	void Execute(RHI::ICommandList* list)
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->executeCommandLists(&list, 1);
	}
};

} // namespace

TEST_F(RhiStateTrackingTest, WrittenBytesReadBackExactlyAcrossTwoLists)
{
	constexpr uint32_t Width = 13;
	constexpr uint32_t Height = 7;
	RHI::TextureHandle texture = MakeTexture(Width, Height);
	ASSERT_TRUE(texture);

	// Rows with padding, freed right after the call: the upload keeps its own copy.
	constexpr size_t RowPitch = Width * 4 + 12;
	std::vector<uint8_t> expected(size_t(Width) * Height * 4);
	{
		std::vector<uint8_t> source(RowPitch * Height, 0xEE);
		for (uint32_t y = 0; y < Height; ++y)
			for (uint32_t x = 0; x < Width * 4; ++x)
				source[y * RowPitch + x] = expected[(y * Width) * 4 + x] = uint8_t(x * 7 + y * 31);
		RHI::CommandListHandle writer = m_Device->createCommandList();
		writer->open();
		writer->writeTexture(texture, 0, 0, source.data(), RowPitch);
		writer->close();
		Execute(writer);
	}

	RHI::StagingTextureHandle staging = m_Device->createStagingTexture(texture->getDesc(), RHI::CpuAccessMode::Read);
	RHI::CommandListHandle reader = m_Device->createCommandList();
	reader->open();
	reader->copyTexture(staging, {}, texture, {});
	reader->close();
	Execute(reader);
	Finish();

	size_t rowPitch = 0;
	const auto* mapped = static_cast<const uint8_t*>(m_Device->mapStagingTexture(staging, {}, RHI::CpuAccessMode::Read, &rowPitch));
	ASSERT_NE(mapped, nullptr);
	std::vector<uint8_t> actual(expected.size());
	for (uint32_t y = 0; y < Height; ++y)
		std::memcpy(actual.data() + y * Width * 4, mapped + y * rowPitch, Width * 4);
	m_Device->unmapStagingTexture(staging);
	EXPECT_EQ(actual, expected);
}

TEST_F(RhiStateTrackingTest, ATextureReleasedWhileInFlightLivesUntilItsSubmissionFinished)
{
	const uint64_t before = m_Device->getMemoryStatistics().TextureCount; // the offscreen images
	RHI::TextureHandle texture = MakeTexture(256, 256);
	ASSERT_TRUE(texture);
	EXPECT_EQ(m_Device->getMemoryStatistics().TextureCount, before + 1);

	RHI::CommandListHandle list = m_Device->createCommandList();
	list->open();
	list->clearTextureFloat(texture, RHI::AllSubresources, { 1.0f, 0.0f, 0.0f, 1.0f });
	list->close();
	Execute(list);
	texture = nullptr;
	EXPECT_EQ(m_Device->getMemoryStatistics().TextureCount, before + 1) << "freed while its list may still run";

	Finish();
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->runGarbageCollection();
	}
	EXPECT_EQ(m_Device->getMemoryStatistics().TextureCount, before);
}

} // namespace Vorna
