#include "Vorna/ImGui/ImGuiRenderer.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace Vorna {

namespace {

constexpr uint32_t Width = 1280;
constexpr uint32_t Height = 720;
// Where the demo window is placed, in display units (= pixels here).
constexpr ImVec2 WindowPos(100.0f, 80.0f);
constexpr ImVec2 WindowSize(500.0f, 400.0f);

struct Pixel
{
	uint8_t R, G, B, A;
};

} // namespace

// The renderer over the headless device's offscreen target, render work run at once: a real ImGui
// context with its default font, ImGui's demo window at a fixed place.
class ImGuiRendererGpuTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		m_Target = dynamic_cast<OffscreenSwapChain*>(m_Application->GetWindow()->GetSwapChain());
		ASSERT_NE(m_Target, nullptr);
		m_Target->OnResize(Width, Height);

		m_Context = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(float(Width), float(Height));
		io.DeltaTime = 1.0f / 60.0f;
		ASSERT_TRUE(m_Renderer.Init());
	}
	void TearDown() override
	{
		Finish();
		m_Renderer.Shutdown();
		ImGuiRenderer::StaticShutdown();
		if (m_Context)
			ImGui::DestroyContext(m_Context);
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	// One ImGui frame with the demo window, drawn into the next offscreen image and "presented".
	bool DrawFrame()
	{
		m_Renderer.BeginFrame();
		ImGui::NewFrame();
		// The demo places its window itself on first use; from then on it is moved to ours.
		ImGui::SetWindowPos("Dear ImGui Demo", WindowPos);
		ImGui::SetWindowSize("Dear ImGui Demo", WindowSize);
		ImGui::ShowDemoWindow();
		ImGui::Render();
		if (!m_Target->BeginFrame())
			return false;
		const bool drawn = m_Renderer.RenderToSwapchain(ImGui::GetMainViewport(), m_Target);
		m_Target->Present();
		return drawn;
	}

	Pixel At(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y) const
	{
		const uint8_t* p = pixels.data() + (size_t(y) * Width + x) * 4;
		return { p[0], p[1], p[2], p[3] };
	}

	OffscreenSwapChain* m_Target = nullptr;
	ImGuiContext* m_Context = nullptr;
	ImGuiRenderer m_Renderer;
};

// The demo window reaches the image: pixels inside it are drawn, pixels outside are the clear.
TEST_F(ImGuiRendererGpuTest, DemoWindowReadsBackInsideItsRectangleOnOpaqueBlack)
{
	EXPECT_STREQ(ImGui::GetIO().BackendRendererName, "VornaImGuiRenderer");
	EXPECT_EQ(ImGui::GetIO().BackendFlags & 0x418, 0x418);
	for (int frame = 0; frame < 3; ++frame)
		ASSERT_TRUE(DrawFrame()) << "frame " << frame;

	const std::vector<uint8_t> pixels = m_Target->ReadBack(m_Target->GetCurrentBackBufferIndex());
	ASSERT_EQ(pixels.size(), size_t(Width) * Height * 4);
	int blackInside = 0;
	int samplesInside = 0;
	for (uint32_t y = uint32_t(WindowPos.y) + 30; y < uint32_t(WindowPos.y + WindowSize.y) - 10; y += 17)
	{
		for (uint32_t x = uint32_t(WindowPos.x) + 10; x < uint32_t(WindowPos.x + WindowSize.x) - 10; x += 13)
		{
			const Pixel p = At(pixels, x, y);
			blackInside += p.R == 0 && p.G == 0 && p.B == 0;
			++samplesInside;
		}
	}
	EXPECT_EQ(blackInside, 0) << "of " << samplesInside << " samples inside the window";
	// The title bar carries text in the font atlas's texture, not only flat colour.
	const Pixel title = At(pixels, uint32_t(WindowPos.x) + 200, uint32_t(WindowPos.y) + 5);
	EXPECT_FALSE(title.R == 0 && title.G == 0 && title.B == 0);

	for (const auto [x, y] : { std::pair{ 5u, 5u }, std::pair{ 1000u, 600u }, std::pair{ Width - 1, Height - 1 }, std::pair{ 50u, 300u } })
	{
		const Pixel p = At(pixels, x, y);
		EXPECT_TRUE(p.R == 0 && p.G == 0 && p.B == 0 && p.A == 255) << x << "," << y << ": " << int(p.R) << "," << int(p.G) << "," << int(p.B) << "," << int(p.A);
	}
}

// After the first frames every pipeline (one per back buffer), binding set and texture exists: a
// steady frame creates nothing. A resized target gets one new pipeline per back buffer.
TEST_F(ImGuiRendererGpuTest, SteadyFramesCreateNothingAndAResizeRebuildsOnePipelinePerBackBuffer)
{
	for (uint32_t frame = 0; frame < m_Target->GetBackBufferCount() + 1; ++frame)
		ASSERT_TRUE(DrawFrame());
	const ImGuiRenderer::Counters warm = m_Renderer.GetCounters();
	EXPECT_EQ(warm.Pipelines, m_Target->GetBackBufferCount());
	EXPECT_GE(warm.BindingSets, 1u);
	EXPECT_GE(warm.Textures, 1u);

	for (int frame = 0; frame < 6; ++frame)
		ASSERT_TRUE(DrawFrame());
	const ImGuiRenderer::Counters steady = m_Renderer.GetCounters();
	EXPECT_EQ(steady.Pipelines, warm.Pipelines);
	EXPECT_EQ(steady.BindingSets, warm.BindingSets);
	EXPECT_EQ(steady.Textures, warm.Textures);

	Finish();
	m_Target->OnResize(Width / 2, Height / 2);
	ImGui::GetIO().DisplaySize = ImVec2(float(Width / 2), float(Height / 2));
	for (uint32_t frame = 0; frame < m_Target->GetBackBufferCount() * 2; ++frame)
		ASSERT_TRUE(DrawFrame());
	EXPECT_EQ(m_Renderer.GetCounters().Pipelines, warm.Pipelines + m_Target->GetBackBufferCount());
}

// No acquired image: nothing is recorded, submitted or waited on. A frame that cannot be drawn (no
// pipeline here, as when its geometry cannot be had) is still cleared and submitted with its wait.
TEST_F(ImGuiRendererGpuTest, NoFramebufferDoesNothingAndAnUndrawableFrameIsClearedWithItsWait)
{
	ASSERT_TRUE(DrawFrame());
	const uint64_t frames = m_Renderer.GetFrameIndex();
	EXPECT_FALSE(m_Renderer.RenderToSwapchain(ImGui::GetMainViewport(), m_Target)) << "nothing is acquired after Present";
	EXPECT_FALSE(m_Renderer.Render(ImGui::GetMainViewport(), nullptr, nullptr, VK_NULL_HANDLE));
	EXPECT_EQ(m_Renderer.GetFrameIndex(), frames) << "a Render without a framebuffer recorded a frame";

	// A signalled binary semaphore stands for the acquire; signalling it again before it was waited
	// on would be a validation error, so the second signal proves the frame consumed it.
	const auto vkDevice = reinterpret_cast<VkDevice>(m_Device->getNativeObject(RHI::ObjectType::VK_Device));
	VkSemaphoreCreateInfo createInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	VkSemaphore acquire = VK_NULL_HANDLE;
	ASSERT_EQ(VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateSemaphore(vkDevice, &createInfo, nullptr, &acquire), VK_SUCCESS);
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->queueSignalSemaphore(RHI::CommandQueue::Graphics, acquire, 0);
		m_Device->executeCommandLists(nullptr, 0);
	}
	ASSERT_TRUE(m_Target->BeginFrame());
	EXPECT_FALSE(m_Renderer.Render(ImGui::GetMainViewport(), nullptr, m_Target->GetCurrentFramebuffer(), acquire));
	const uint32_t image = m_Target->GetCurrentBackBufferIndex();
	m_Target->Present();
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->queueSignalSemaphore(RHI::CommandQueue::Graphics, acquire, 0);
		m_Device->executeCommandLists(nullptr, 0);
		m_Device->queueWaitForSemaphore(RHI::CommandQueue::Graphics, acquire, 0);
		m_Device->executeCommandLists(nullptr, 0);
	}
	Finish();
	VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroySemaphore(vkDevice, acquire, nullptr);

	const std::vector<uint8_t> pixels = m_Target->ReadBack(image);
	ASSERT_FALSE(pixels.empty());
	const Pixel inside = At(pixels, uint32_t(WindowPos.x) + 50, uint32_t(WindowPos.y) + 50);
	EXPECT_TRUE(inside.R == 0 && inside.G == 0 && inside.B == 0 && inside.A == 255) << "the undrawn frame is black, not the last frame's pixels";
}

} // namespace Vorna
