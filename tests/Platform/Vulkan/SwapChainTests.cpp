#include "Vorna/Platform/Vulkan/SurfaceSwapChain.h"
#include "Vorna/Platform/Vulkan/SwapChainPolicy.h"

#include <gtest/gtest.h>

#include <deque>

namespace Vorna {

namespace {

constexpr uint32_t Mailbox = VK_PRESENT_MODE_MAILBOX_KHR;
constexpr uint32_t Immediate = VK_PRESENT_MODE_IMMEDIATE_KHR;
constexpr uint32_t Fifo = VK_PRESENT_MODE_FIFO_KHR;

struct PresentModeCase
{
	bool VSync;
	bool Respect;
	std::vector<uint32_t> Offered;
	uint32_t Mode;
	uint32_t SurfaceMinimum;
	uint32_t Images;
};

} // namespace

TEST(SwapChainPolicyTest, PresentModeAndImageCountFollowVsyncAndWhatIsOffered)
{
	const PresentModeCase cases[] = {
		{ true, true, { Fifo, Mailbox, Immediate }, Mailbox, 2, 3 },
		{ true, true, { Fifo, Immediate }, Fifo, 2, 2 },
		{ true, false, { Fifo, Immediate }, Immediate, 2, 2 }, // vsync not respected: immediate, raised to the minimum
		{ false, true, { Fifo, Immediate }, Immediate, 1, 1 },
		{ false, true, { Fifo }, Fifo, 1, 2 },
		{ false, true, {}, Fifo, 1, 2 },
	};
	for (const PresentModeCase& c : cases)
	{
		const uint32_t mode = SwapChainPolicy::ChoosePresentMode(c.VSync, c.Respect, c.Offered);
		EXPECT_EQ(mode, c.Mode) << "vsync " << c.VSync << " respect " << c.Respect;
		EXPECT_EQ(SwapChainPolicy::ChooseImageCount(mode, c.SurfaceMinimum, 8), c.Images) << mode;
	}
	EXPECT_EQ(SwapChainPolicy::ChooseImageCount(Mailbox, 2, 2), 2u) << "clamped to the surface maximum";
	EXPECT_EQ(SwapChainPolicy::ChooseImageCount(Fifo, 4, 0), 4u) << "no maximum";
}

TEST(SwapChainPolicyTest, ExtentIsTheSurfacesUnlessItLeavesTheChoiceOrExceedsTheMaximum)
{
	using Extent = std::pair<uint32_t, uint32_t>;
	EXPECT_EQ(SwapChainPolicy::ChooseExtent(640, 480, 800, 600, 1, 1, 4096, 4096), Extent(800, 600));
	EXPECT_EQ(SwapChainPolicy::ChooseExtent(640, 480, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1, 4096, 4096), Extent(640, 480));
	EXPECT_EQ(SwapChainPolicy::ChooseExtent(9000, 480, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1, 4096, 4096), Extent(4096, 480));
	EXPECT_EQ(SwapChainPolicy::ChooseExtent(640, 480, 5000, 600, 1, 1, 4096, 4096), Extent(640, 480));
	EXPECT_EQ(SwapChainPolicy::ChooseExtent(640, 480, 0, 0, 0, 0, 4096, 4096), Extent(0, 0)) << "a minimised window";
}

TEST(SwapChainPolicyTest, FrameSlotsAreAtLeastOneAndAtMostTheImages)
{
	EXPECT_EQ(SwapChainPolicy::FrameSlotCount(0, 3), 1u);
	EXPECT_EQ(SwapChainPolicy::FrameSlotCount(2, 3), 2u);
	EXPECT_EQ(SwapChainPolicy::FrameSlotCount(5, 3), 3u);
}

namespace {

// A swap chain whose Vulkan calls are scripted: acquire and present results come from queues, and
// re-creations are counted instead of made.
class ScriptedSwapChain : public SurfaceSwapChain
{
public:
	ScriptedSwapChain() : SurfaceSwapChain(nullptr)
	{
		m_Width = 640;
		m_Height = 480;
		m_AcquireSemaphores.assign(2, reinterpret_cast<VkSemaphore>(uintptr_t(0x10)));
		m_FrameQueries.resize(2);
		m_FrameQueryPending.assign(2, false);
	}

	std::deque<VkResult> AcquireResults;
	std::deque<VkResult> PresentResults;
	int Recreations = 0;
	bool Exists = true;

	VkResult AcquireNextImage(VkSemaphore, uint32_t& imageIndex) override
	{
		imageIndex = 0;
		const VkResult result = AcquireResults.empty() ? VK_SUCCESS : AcquireResults.front();
		if (!AcquireResults.empty())
			AcquireResults.pop_front();
		return result;
	}
	VkResult QueuePresent(VkSemaphore, uint32_t) override
	{
		const VkResult result = PresentResults.empty() ? VK_SUCCESS : PresentResults.front();
		if (!PresentResults.empty())
			PresentResults.pop_front();
		return result;
	}
	bool ReadCurrentExtent(uint32_t& width, uint32_t& height) override
	{
		width = 800;
		height = 600;
		return true;
	}
	void Resize() override { ++Recreations; }
	void WaitForFrameSlot(uint32_t) override {}
	void FenceFrameSlot(uint32_t) override {}
	bool HasSwapChain() const override { return Exists; }
	void SetSize(uint32_t width, uint32_t height)
	{
		m_Width = width;
		m_Height = height;
	}
};

} // namespace

TEST(SurfaceSwapChainTest, ThreeOutOfDateAcquiresMeanThreeRecreationsAndNoFrame)
{
	ScriptedSwapChain swapChain;
	swapChain.AcquireResults = { VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_OUT_OF_DATE_KHR };
	EXPECT_FALSE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 3);
	EXPECT_EQ(swapChain.GetWidth(), 800u) << "the surface's current extent is taken";
	EXPECT_EQ(swapChain.GetCurrentAcquireSemaphore(), VK_NULL_HANDLE) << "nothing may wait on an unsignalled semaphore";

	swapChain.AcquireResults = { VK_ERROR_OUT_OF_DATE_KHR, VK_SUBOPTIMAL_KHR };
	EXPECT_TRUE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 4);
	EXPECT_NE(swapChain.GetCurrentAcquireSemaphore(), VK_NULL_HANDLE);
}

TEST(SurfaceSwapChainTest, ASuboptimalPresentRecreatesBeforeTheNextAcquire)
{
	ScriptedSwapChain swapChain;
	swapChain.PresentResults = { VK_SUBOPTIMAL_KHR };
	ASSERT_TRUE(swapChain.BeginFrame());
	swapChain.Present();
	EXPECT_EQ(swapChain.Recreations, 0);
	ASSERT_TRUE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 1);
	swapChain.Present();
	ASSERT_TRUE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 1) << "the request was consumed";
}

TEST(SurfaceSwapChainTest, ARequestFoundAtZeroSizeIsDroppedAndNoChainMeansNoFrame)
{
	ScriptedSwapChain swapChain;
	swapChain.SetSize(0, 0);
	swapChain.RequestRecreate();
	swapChain.Exists = false;
	EXPECT_FALSE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 0);
	swapChain.Present(); // nothing acquired: nothing presented, no crash

	swapChain.SetSize(640, 480);
	swapChain.Exists = true;
	EXPECT_TRUE(swapChain.BeginFrame());
	EXPECT_EQ(swapChain.Recreations, 0) << "the dropped request does not come back";
}

} // namespace Vorna
