#include "Vorna/Renderer/RenderCommandBuffer.h"

#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

class RenderCommandBufferGpuTest : public TestSupport::GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
	}
	void TearDown() override
	{
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	// One frame of the loop: the frame index advances and the buffer records into its slot.
	void Frame(const std::function<void()>& record)
	{
		m_Application->SubmitFrame(true);
		record();
	}
};

} // namespace

TEST_F(RenderCommandBufferGpuTest, NamedTimerQueriesHaveResultsAfterAFullRing)
{
	Ref<RenderCommandBuffer> buffer = Ref<RenderCommandBuffer>::Create(0, true, "Timed");
	ASSERT_EQ(buffer->GetListCount(), 3u);
	for (int frame = 0; frame < 5; ++frame)
	{
		Frame([&] {
			buffer->RT_Begin();
			buffer->RT_BeginTimerQuery("Clear pass");
			auto* target = m_Application->GetWindow()->GetSwapChain();
			target->BeginFrame();
			RHI::utils::ClearColorAttachment(buffer->GetActiveCommandList(), target->GetCurrentFramebuffer(), 0, { 0.1f, 0.2f, 0.3f, 1.0f });
			buffer->RT_EndTimerQuery();
			buffer->RT_End();
			buffer->RT_Submit();
			target->Present();
		});
		Finish();
	}
	EXPECT_GT(buffer->GetTimerQueryTime("Clear pass"), 0.0f);
	EXPECT_EQ(buffer->GetTimerQueryTime("Never begun"), 0.0f);
}

TEST_F(RenderCommandBufferGpuTest, OpenQueriesAtSubmitAndSubmitsWithoutBeginAreReported)
{
	Ref<RenderCommandBuffer> buffer = Ref<RenderCommandBuffer>::Create(1, true, "Careless");
	buffer->RT_Submit();
	buffer->RT_Begin();
	buffer->RT_BeginTimerQuery("Outer");
	buffer->RT_BeginTimerQuery("Inner");
	buffer->RT_End();
	buffer->RT_Submit();
	// A second submit of the same recording is one without a begin.
	buffer->RT_Submit();
	Finish();

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("Mismatched timer queries 'Outer'!"));
	const std::string missingBegin = "RenderCommandBuffer::RT_Submit called without RT_Begin/RT_End for 'Careless'";
	const size_t first = log.find(missingBegin);
	ASSERT_NE(first, std::string::npos);
	EXPECT_NE(log.find(missingBegin, first + 1), std::string::npos);
	EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("Submitting Render Command Buffer")));
}

TEST_F(RenderCommandBufferGpuTest, AWaitSemaphoreIsConsumedByOneSubmissionOnly)
{
	// A binary semaphore signalled once may be waited on once; a second wait would never be
	// satisfied, and the validation gate reports it.
	VkSemaphore semaphore = VK_NULL_HANDLE;
	VkSemaphoreCreateInfo createInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	const auto device = reinterpret_cast<VkDevice>(m_Device->getNativeObject(RHI::ObjectType::VK_Device));
	ASSERT_EQ(VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateSemaphore(device, &createInfo, nullptr, &semaphore), VK_SUCCESS);
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		m_Device->queueSignalSemaphore(RHI::CommandQueue::Graphics, semaphore, 0);
		m_Device->executeCommandLists(nullptr, 0);
	}

	Ref<RenderCommandBuffer> buffer = Ref<RenderCommandBuffer>::Create(1, false, "Waiting");
	buffer->RT_Wait(semaphore);
	for (int use = 0; use < 2; ++use)
	{
		buffer->RT_Begin();
		buffer->RT_End();
		buffer->RT_Submit();
	}
	Finish();
	VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroySemaphore(device, semaphore, nullptr);
}

} // namespace Vorna
