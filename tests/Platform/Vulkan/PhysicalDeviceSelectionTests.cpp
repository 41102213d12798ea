#include "Vorna/Platform/Vulkan/PhysicalDeviceSelection.h"

#include <gtest/gtest.h>

namespace Vorna {

namespace {

const NameSet Required = { "VK_KHR_maintenance1" };

PhysicalDeviceCandidate Device(std::string name, bool discrete)
{
	PhysicalDeviceCandidate candidate;
	candidate.Name = std::move(name);
	candidate.Discrete = discrete;
	candidate.Extensions = { "VK_KHR_maintenance1", "VK_KHR_swapchain" };
	return candidate;
}

} // namespace

TEST(PhysicalDeviceSelectionTest, ADiscreteDeviceIsPreferredEvenWhenListedSecond)
{
	EXPECT_EQ(SelectPhysicalDevice({ Device("Integrated", false), Device("Discrete", true) }, Required, -1).Index, 1);
}

TEST(PhysicalDeviceSelectionTest, ACpuDeviceAloneIsAccepted)
{
	EXPECT_EQ(SelectPhysicalDevice({ Device("llvmpipe (LLVM 15.0.6, 256 bits)", false) }, Required, -1).Index, 0);
}

TEST(PhysicalDeviceSelectionTest, RefusalListsMissingExtensionsThenFeaturesPerDevice)
{
	PhysicalDeviceCandidate lacking = Device("Old GPU", true);
	lacking.Extensions = {};
	lacking.SamplerAnisotropy = false;
	PhysicalDeviceCandidate noQueues = Device("Compute Card", true);
	noQueues.TextureCompressionBC = false;
	noQueues.HasQueueFamilies = false;

	const PhysicalDeviceChoice choice = SelectPhysicalDevice({ lacking, noQueues }, Required, -1);
	EXPECT_EQ(choice.Index, -1);
	EXPECT_EQ(choice.ErrorText,
		"Cannot find a Vulkan device that supports all the required extensions and properties."
		"\nOld GPU:\n  - missing VK_KHR_maintenance1\n  - does not support samplerAnisotropy"
		"\nCompute Card:\n  - does not support textureCompressionBC\n  - does not support the necessary queue types");
}

TEST(PhysicalDeviceSelectionTest, AnAdapterIndexConsidersThatDeviceOnly)
{
	const std::vector<PhysicalDeviceCandidate> devices = { Device("Discrete", true), Device("Integrated", false) };
	EXPECT_EQ(SelectPhysicalDevice(devices, Required, 1).Index, 1);
	const PhysicalDeviceChoice beyond = SelectPhysicalDevice(devices, Required, 2);
	EXPECT_EQ(beyond.Index, -1);
	EXPECT_EQ(beyond.ErrorText, "The specified Vulkan physical device 2 does not exist.");
}

} // namespace Vorna
