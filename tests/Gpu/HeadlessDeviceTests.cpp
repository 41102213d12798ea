#include "Vorna/Platform/Vulkan/VulkanDeviceManager.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/RendererAPI.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorna {

namespace {

class HeadlessDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Manager = std::make_unique<VulkanDeviceManager>(nullptr);
		DeviceCreationParameters parameters;
		parameters.ignoredVulkanValidationMessageLocations = { 0xc81ad50e };
		ASSERT_TRUE(m_Manager->CreateHeadlessDevice(parameters));
	}
	void TearDown() override
	{
		m_Manager.reset();
		Log::Shutdown();
	}

	std::unique_ptr<VulkanDeviceManager> m_Manager;
};

} // namespace

TEST_F(HeadlessDeviceTest, HasADeviceButNoWindowSystemSurfaceOrPresentQueue)
{
	ASSERT_NE(m_Manager->GetDevice(), nullptr);
	EXPECT_THAT(m_Manager->GetRendererString(), ::testing::StartsWith("llvmpipe (LLVM "));
	EXPECT_THAT(m_Manager->GetDriverString(), ::testing::StartsWith("llvmpipe Mesa "));

	std::vector<std::string> instanceExtensions;
	m_Manager->GetEnabledVulkanInstanceExtensions(instanceExtensions);
	EXPECT_THAT(instanceExtensions, ::testing::Contains("VK_KHR_get_physical_device_properties2"));
	EXPECT_THAT(instanceExtensions, ::testing::Each(::testing::Not(::testing::HasSubstr("surface"))));
	EXPECT_FALSE(m_Manager->IsVulkanDeviceExtensionEnabled("VK_KHR_swapchain"));
	EXPECT_FALSE(m_Manager->IsVulkanDeviceExtensionEnabled("VK_KHR_swapchain_mutable_format"));
	EXPECT_EQ(m_Manager->m_PresentQueue, VK_NULL_HANDLE);
	EXPECT_NE(m_Manager->m_GraphicsQueue, VK_NULL_HANDLE);
	// A headless manager has no surface to fit, so it answers at once.
	EXPECT_TRUE(m_Manager->InitSurfaceCapabilities(0));

	RHI::IDevice* device = m_Manager->GetDevice();
	EXPECT_EQ(device->getGraphicsAPI(), RHI::GraphicsAPI::VULKAN);
	EXPECT_EQ(device->getNativeObject(RHI::ObjectType::VK_Device), reinterpret_cast<uint64_t>(m_Manager->m_Device));
	EXPECT_EQ(device->getNativeObject(RHI::ObjectType::VK_PhysicalDevice), reinterpret_cast<uint64_t>(m_Manager->m_PhysicalDevice));

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("Enabled Vulkan instance extensions:"));
	EXPECT_THAT(log, ::testing::HasSubstr("Created Vulkan device: llvmpipe (LLVM "));
}

TEST_F(HeadlessDeviceTest, ValidationGateCatchesADeliberatelyInvalidCall)
{
	if (!VulkanValidationGate::IsEnabled())
		GTEST_SKIP() << "VORNA_VULKAN_VALIDATION is not 1";

	std::vector<std::string> reports;
	auto previous = VulkanValidationGate::SetErrorHook([&reports](const std::string& message) { reports.push_back(message); });
	const uint64_t before = VulkanValidationGate::GetErrorCount();

	// A fence whose create information carries the wrong structure type.
	VkFenceCreateInfo createInfo{ VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO };
	VkFence fence = VK_NULL_HANDLE;
	VULKAN_HPP_DEFAULT_DISPATCHER.vkCreateFence(m_Manager->m_Device, &createInfo, nullptr, &fence);
	if (fence)
		VULKAN_HPP_DEFAULT_DISPATCHER.vkDestroyFence(m_Manager->m_Device, fence, nullptr);

	VulkanValidationGate::SetErrorHook(previous);
	EXPECT_GT(VulkanValidationGate::GetErrorCount(), before);
	ASSERT_FALSE(reports.empty());
	EXPECT_THAT(reports.front(), ::testing::HasSubstr("VUID-VkFenceCreateInfo-sType-sType"));
	EXPECT_THAT(TestSupport::ReadLogFile("VORNA.log"), ::testing::HasSubstr("[error] VORNA: [Renderer] [Vulkan: location=0x"));
}

// A headless application under the Vulkan API renders on the null window's device.
TEST(HeadlessRendererTest, StartsOnTheNullWindowsDeviceAndLogsTheGpu)
{
	Log::Init();
	{
		ApplicationSpecification specification = TestSupport::HeadlessApplicationSpecification();
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		Application application(specification);
		ASSERT_NE(Application::GetGraphicsDeviceManager(), nullptr);
		EXPECT_THAT(Renderer::GetCapabilities().Device, ::testing::StartsWith("llvmpipe (LLVM "));
		EXPECT_EQ(Renderer::GetCapabilities().Vendor, "Unknown");
		application.SubmitFrame(true);
		application.SubmitFrame(true);
	}
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[Renderer] GPU Info:"));
	EXPECT_THAT(log, ::testing::HasSubstr("[Renderer]   Device: llvmpipe (LLVM "));
	EXPECT_THAT(log, ::testing::ContainsRegex("\\[Renderer\\]   Version: [0-9]+"));
	g_ApplicationRunning = true;
	Log::Shutdown();
}

} // namespace Vorna
