#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"

#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

namespace Vorna {

using OffscreenTargetTest = TestSupport::GpuApplicationTest;

TEST_F(OffscreenTargetTest, AClearedFrameReadsBackAsAPngOfThatColour)
{
	auto* target = dynamic_cast<OffscreenSwapChain*>(m_Application->GetWindow()->GetSwapChain());
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->GetBackBufferCount(), 3u);

	Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(0, false, "Clear");
	Renderer::BeginImmediateSubmission();
	ASSERT_TRUE(target->BeginFrame());
	EXPECT_EQ(target->GetCurrentAcquireSemaphore(), nullptr);
	commandBuffer->RT_Begin();
	RHI::utils::ClearColorAttachment(commandBuffer->GetActiveCommandList(), target->GetCurrentFramebuffer(), 0, { 0.2f, 0.4f, 0.6f, 1.0f });
	commandBuffer->RT_End();
	commandBuffer->RT_Submit();
	target->Present();
	Renderer::EndImmediateSubmission();

	const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) / "offscreen-clear.png";
	ASSERT_TRUE(target->WritePNG(target->GetCurrentBackBufferIndex(), png));

	int width = 0, height = 0, channels = 0;
	stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
	ASSERT_NE(pixels, nullptr);
	EXPECT_EQ(width, 64);
	EXPECT_EQ(height, 32);
	int wrong = 0;
	for (int index = 0; index < width * height; ++index)
	{
		const stbi_uc* p = pixels + index * 4;
		wrong += !(p[0] == 51 && p[1] == 102 && p[2] == 153 && p[3] == 255);
	}
	EXPECT_EQ(wrong, 0) << "first pixel " << int(pixels[0]) << "," << int(pixels[1]) << "," << int(pixels[2]) << "," << int(pixels[3]);
	stbi_image_free(pixels);
}

TEST_F(OffscreenTargetTest, FrameSlotsFenceTheCpuAndFramesRotateThroughTheImages)
{
	auto* target = dynamic_cast<OffscreenSwapChain*>(m_Application->GetWindow()->GetSwapChain());
	ASSERT_NE(target, nullptr);
	EXPECT_EQ(target->GetFrameSlotCount(), 3u);
	for (uint32_t frame = 0; frame < 7; ++frame)
	{
		ASSERT_TRUE(target->BeginFrame());
		EXPECT_EQ(target->GetCurrentBackBufferIndex(), frame % 3);
		EXPECT_NE(target->GetCurrentBackBuffer(), nullptr);
		target->Present();
		EXPECT_EQ(target->GetCurrentFramebuffer(), nullptr) << "no image is acquired after Present";
	}
	// The frame loop itself drives the target too.
	m_Application->SubmitFrame(false);
	m_Application->SubmitFrame(false);
}

} // namespace Vorna
