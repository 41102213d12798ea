#include "Vorna/RHI/Device.h"

#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace Vorna {

namespace {

class RhiBufferTest : public TestSupport::GpuApplicationTest
{
protected:
	RHI::BufferHandle MakeBuffer(uint64_t size, RHI::CpuAccessMode access)
	{
		RHI::BufferDesc desc;
		desc.byteSize = size;
		desc.debugName = "Test buffer";
		desc.cpuAccess = access;
		return m_Device->createBuffer(desc);
	}

	// Records the writes into one list and submits it; does not wait.
	void Write(RHI::IBuffer* buffer, const std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& writes)
	{
		RHI::CommandListHandle list = m_Device->createCommandList();
		list->open();
		for (const auto& [offset, bytes] : writes)
			list->writeBuffer(buffer, bytes.data(), bytes.size(), offset);
		list->close();
		RHI::ICommandList* lists[] = { list.Get() };
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->executeCommandLists(lists, 1);
	}

	void CollectGarbage()
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->runGarbageCollection();
	}

	std::vector<uint8_t> ReadBack(RHI::IBuffer* buffer)
	{
		const auto* mapped = static_cast<const uint8_t*>(m_Device->mapBuffer(buffer, RHI::CpuAccessMode::Read));
		if (!mapped)
			return {};
		std::vector<uint8_t> bytes(mapped, mapped + buffer->getDesc().byteSize);
		m_Device->unmapBuffer(buffer);
		return bytes;
	}
};

std::vector<uint8_t> Bytes(size_t count, uint8_t first)
{
	std::vector<uint8_t> bytes(count);
	std::iota(bytes.begin(), bytes.end(), first);
	return bytes;
}

} // namespace

TEST_F(RhiBufferTest, WritesLandAtTheirOffsetsAndReadBackAfterTheSubmission)
{
	RHI::BufferHandle buffer = MakeBuffer(64, RHI::CpuAccessMode::Read);
	ASSERT_TRUE(buffer);
	// A whole write, then two overlapping partial ones at odd offsets in the same list: the later
	// write wins where they overlap.
	Write(buffer, { { 0, std::vector<uint8_t>(64, 0xAA) }, { 13, Bytes(20, 1) }, { 30, Bytes(4, 200) } });

	std::vector<uint8_t> expected(64, 0xAA);
	std::memcpy(expected.data() + 13, Bytes(20, 1).data(), 20);
	std::memcpy(expected.data() + 30, Bytes(4, 200).data(), 4);
	EXPECT_EQ(ReadBack(buffer), expected) << "mapping waits for the submission that wrote the buffer";
}

TEST_F(RhiBufferTest, AWriteThatDoesNotFitIsRefusedAndChangesNothing)
{
	RHI::BufferHandle buffer = MakeBuffer(32, RHI::CpuAccessMode::Read);
	ASSERT_TRUE(buffer);
	Write(buffer, { { 0, std::vector<uint8_t>(32, 7) } });
	struct Case
	{
		uint64_t Offset;
		size_t Size;
	};
	// Past the end, straddling the end, and an offset that would wrap offset + size around.
	for (const Case& bad : { Case{ 32, 1 }, Case{ 30, 4 }, Case{ ~uint64_t(0) - 1, 4 } })
		Write(buffer, { { bad.Offset, std::vector<uint8_t>(bad.Size, 9) } });
	EXPECT_EQ(ReadBack(buffer), std::vector<uint8_t>(32, 7));
}

TEST_F(RhiBufferTest, MappingForWritingWaitsForTheGpuAndKeepsTheHostBytes)
{
	RHI::BufferHandle buffer = MakeBuffer(1 << 20, RHI::CpuAccessMode::Write);
	ASSERT_TRUE(buffer);
	auto* mapped = static_cast<uint8_t*>(m_Device->mapBuffer(buffer, RHI::CpuAccessMode::Write));
	ASSERT_NE(mapped, nullptr);
	std::memset(mapped, 0x11, 1 << 20);
	m_Device->unmapBuffer(buffer);

	// A large GPU write in flight: the next map must not return before it has landed.
	Write(buffer, { { 4096, std::vector<uint8_t>(512 * 1024, 0x22) } });
	mapped = static_cast<uint8_t*>(m_Device->mapBuffer(buffer, RHI::CpuAccessMode::Write));
	ASSERT_NE(mapped, nullptr);
	EXPECT_EQ(mapped[4095], 0x11);
	EXPECT_EQ(mapped[4096], 0x22);
	EXPECT_EQ(mapped[4096 + 512 * 1024 - 1], 0x22);
	EXPECT_EQ(mapped[4096 + 512 * 1024], 0x11);
	m_Device->unmapBuffer(buffer);
}

TEST_F(RhiBufferTest, MappingIsRefusedForAModeTheBufferWasNotMadeFor)
{
	RHI::BufferHandle local = MakeBuffer(16, RHI::CpuAccessMode::None);
	RHI::BufferHandle readable = MakeBuffer(16, RHI::CpuAccessMode::Read);
	ASSERT_TRUE(local && readable);
	EXPECT_EQ(m_Device->mapBuffer(local, RHI::CpuAccessMode::Read), nullptr);
	EXPECT_EQ(m_Device->mapBuffer(local, RHI::CpuAccessMode::Write), nullptr);
	EXPECT_EQ(m_Device->mapBuffer(readable, RHI::CpuAccessMode::Write), nullptr);
	EXPECT_EQ(MakeBuffer(0, RHI::CpuAccessMode::None), nullptr);
}

TEST_F(RhiBufferTest, EveryKindOfDeviceBufferIsWrittenAndMovedToItsStateCleanly)
{
	Finish();
	CollectGarbage();
	const uint64_t buffersBefore = m_Device->getMemoryStatistics().BufferCount;
	struct Kind
	{
		const char* Name;
		void (*Set)(RHI::BufferDesc&);
		RHI::ResourceStates State;
	};
	const Kind kinds[] = {
		{ "vertex", [](RHI::BufferDesc& d) { d.isVertexBuffer = true; }, RHI::ResourceStates::VertexBuffer },
		{ "index", [](RHI::BufferDesc& d) { d.isIndexBuffer = true; }, RHI::ResourceStates::IndexBuffer },
		{ "uniform", [](RHI::BufferDesc& d) { d.isConstantBuffer = true, d.isVolatile = true; }, RHI::ResourceStates::ConstantBuffer },
		{ "storage", [](RHI::BufferDesc& d) { d.canHaveUAVs = true, d.canHaveRawViews = true; }, RHI::ResourceStates::UnorderedAccess },
	};
	std::vector<RHI::BufferHandle> buffers;
	RHI::CommandListHandle list = m_Device->createCommandList();
	for (int round = 0; round < 2; ++round) // the second list starts from the kept state
	{
		list->open();
		for (size_t index = 0; index < std::size(kinds); ++index)
		{
			if (round == 0)
			{
				RHI::BufferDesc desc;
				desc.byteSize = 256;
				desc.debugName = kinds[index].Name;
				desc.initialState = kinds[index].State;
				desc.keepInitialState = true;
				kinds[index].Set(desc);
				buffers.push_back(m_Device->createBuffer(desc));
				ASSERT_TRUE(buffers.back()) << kinds[index].Name;
			}
			list->writeBuffer(buffers[index], Bytes(64, uint8_t(index)).data(), 64, 64 * round);
			list->setBufferState(buffers[index], RHI::ResourceStates::ShaderResource);
		}
		list->close();
		RHI::ICommandList* lists[] = { list.Get() };
		{
			std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
			m_Device->executeCommandLists(lists, 1);
		}
		Finish();
	}
	CollectGarbage();
	EXPECT_EQ(m_Device->getMemoryStatistics().BufferCount, buffersBefore + std::size(kinds)) << "the upload chunks are gone";
	buffers.clear();
	CollectGarbage();
	EXPECT_EQ(m_Device->getMemoryStatistics().BufferCount, buffersBefore);
}

TEST_F(RhiBufferTest, SamplersOfEveryDescriptionAreCreatedWithAnisotropyCapped)
{
	struct Case
	{
		const char* Name;
		RHI::SamplerDesc Desc;
		float Anisotropy; // what the sampler keeps
	};
	auto make = [](auto&& change) {
		RHI::SamplerDesc desc;
		change(desc);
		return desc;
	};
	using Mode = RHI::SamplerAddressMode;
	const Case cases[] = {
		{ "default", {}, 1.0f },
		{ "point wrap", make([](RHI::SamplerDesc& d) { d.minFilter = d.magFilter = d.mipFilter = false, d.addressU = d.addressV = d.addressW = Mode::Wrap; }), 1.0f },
		{ "mirror", make([](RHI::SamplerDesc& d) { d.addressU = Mode::Mirror, d.addressV = Mode::MirrorOnce; }), 1.0f },
		{ "border", make([](RHI::SamplerDesc& d) { d.addressU = d.addressV = Mode::Border, d.borderColor = { 0, 0, 0, 0 }; }), 1.0f },
		{ "anisotropic 4", make([](RHI::SamplerDesc& d) { d.maxAnisotropy = 4.0f, d.addressU = Mode::Wrap; }), 4.0f },
		{ "anisotropic 16", make([](RHI::SamplerDesc& d) { d.maxAnisotropy = 16.0f; }), 8.0f },
		{ "comparison", make([](RHI::SamplerDesc& d) { d.reductionType = RHI::SamplerReductionType::Comparison, d.maxAnisotropy = 8.0f; }), 1.0f },
		{ "minimum", make([](RHI::SamplerDesc& d) { d.reductionType = RHI::SamplerReductionType::Minimum; }), 1.0f },
		{ "maximum", make([](RHI::SamplerDesc& d) { d.reductionType = RHI::SamplerReductionType::Maximum; }), 1.0f },
		{ "mip bias", make([](RHI::SamplerDesc& d) { d.mipBias = -1.5f; }), 1.0f },
	};
	for (const Case& c : cases)
	{
		RHI::SamplerHandle sampler = m_Device->createSampler(c.Desc);
		ASSERT_TRUE(sampler) << c.Name;
		EXPECT_EQ(sampler->getDesc().maxAnisotropy, c.Anisotropy) << c.Name;
		EXPECT_EQ(sampler->getDesc().addressU, c.Desc.addressU) << c.Name;
		EXPECT_EQ(sampler->getDesc().mipBias, c.Desc.mipBias) << c.Name;
	}
}

} // namespace Vorna
