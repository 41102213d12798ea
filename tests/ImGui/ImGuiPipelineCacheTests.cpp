#include "Vorna/ImGui/ImGuiPipelineCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {
namespace {

class FakeFramebuffer : public RHI::IFramebuffer
{
public:
	const RHI::FramebufferDesc& getDesc() const override { return m_Desc; }
	const RHI::FramebufferInfo& getFramebufferInfo() const override { return m_Info; }

private:
	RHI::FramebufferDesc m_Desc;
	RHI::FramebufferInfo m_Info;
};

class FakePipeline : public RHI::IGraphicsPipeline
{
public:
	const RHI::GraphicsPipelineDesc& getDesc() const override { return m_Desc; }

private:
	RHI::GraphicsPipelineDesc m_Desc;
};

struct RecordingPipelineFactory : ImGuiPipelineFactory
{
	RHI::GraphicsPipelineHandle CreatePipeline(RHI::IFramebuffer* framebuffer) override
	{
		BuiltFor.push_back(framebuffer);
		return Fail ? nullptr : RHI::GraphicsPipelineHandle(new FakePipeline);
	}
	std::vector<RHI::IFramebuffer*> BuiltFor;
	bool Fail = false;
};

// A swap chain of three back buffers; re-creating it (a resize) hands out new framebuffers.
struct FakeSwapChain
{
	FakeSwapChain() { Recreate(); }
	void Recreate()
	{
		Framebuffers.clear();
		for (int i = 0; i < 3; ++i)
			Framebuffers.emplace_back(new FakeFramebuffer);
	}
	std::vector<RHI::FramebufferHandle> Framebuffers;
};

TEST(ImGuiPipelineCache, OnePipelinePerBackBufferUntilTheSwapChainIsRecreated)
{
	RecordingPipelineFactory factory;
	ImGuiPipelineCache cache(factory);
	FakeSwapChain swapChain;
	FakeSwapChain otherWindow;

	auto frames = [&](FakeSwapChain& chain, int count) {
		for (int frame = 0; frame < count; ++frame)
			EXPECT_NE(cache.Get(&chain, uint32_t(frame % 3), chain.Framebuffers[size_t(frame % 3)]), nullptr);
	};
	frames(swapChain, 30);
	EXPECT_EQ(factory.BuiltFor.size(), 3u);
	frames(otherWindow, 6);
	EXPECT_EQ(factory.BuiltFor.size(), 6u) << "each swap chain has its own";

	swapChain.Recreate();
	frames(swapChain, 30);
	ASSERT_EQ(factory.BuiltFor.size(), 9u) << "one new pipeline per back buffer after the resize";
	for (size_t i = 0; i < 3; ++i)
		EXPECT_EQ(factory.BuiltFor[6 + i], swapChain.Framebuffers[i].Get());
}

TEST(ImGuiPipelineCache, AFailedBuildIsRetried)
{
	RecordingPipelineFactory factory;
	ImGuiPipelineCache cache(factory);
	FakeSwapChain swapChain;
	factory.Fail = true;
	EXPECT_EQ(cache.Get(&swapChain, 2, swapChain.Framebuffers[2]), nullptr);
	factory.Fail = false;
	EXPECT_NE(cache.Get(&swapChain, 2, swapChain.Framebuffers[2]), nullptr);
	EXPECT_EQ(factory.BuiltFor.size(), 2u);
}

} // namespace
} // namespace Vorna
