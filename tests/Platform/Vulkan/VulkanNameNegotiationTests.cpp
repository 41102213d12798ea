#include "Vorna/Platform/Vulkan/VulkanNameNegotiation.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

namespace Vorna {

TEST(VulkanNameNegotiationTest, RequiredNamesMustBeOfferedAndOptionalOnesJoinWhenOffered)
{
	const NameNegotiation result = NegotiateNames({ "VK_KHR_get_physical_device_properties2", "VK_KHR_surface" },
		{ "VK_EXT_debug_utils", "VK_EXT_sampler_filter_minmax" }, { "VK_KHR_get_physical_device_properties2", "VK_EXT_debug_utils", "VK_KHR_xcb_surface" });

	EXPECT_EQ(result.Missing, std::vector<std::string>{ "VK_KHR_surface" });
	EXPECT_EQ(result.Enabled, (NameSet{ "VK_KHR_get_physical_device_properties2", "VK_KHR_surface", "VK_EXT_debug_utils" }));
	EXPECT_FALSE(result.Portability);
	EXPECT_EQ(MissingNamesMessage("Cannot create a Vulkan instance because the following required extension(s) are not supported:", { "VK_A", "VK_B" }),
		"Cannot create a Vulkan instance because the following required extension(s) are not supported:\n  - VK_A\n  - VK_B");
}

TEST(VulkanNameNegotiationTest, PortabilityEnumerationOnOfferRaisesTheFlag)
{
	const NameSet optional = { "VK_KHR_portability_enumeration" };
	EXPECT_TRUE(NegotiateNames({}, optional, { "VK_KHR_portability_enumeration" }).Portability);
	EXPECT_FALSE(NegotiateNames({}, optional, { "VK_KHR_surface" }).Portability);
	// Offered but not wanted: neither enabled nor flagged.
	EXPECT_FALSE(NegotiateNames({}, {}, { "VK_KHR_portability_enumeration" }).Portability);
}

TEST(VulkanNameNegotiationTest, HeadlessWantsNoWindowSystemExtensionWhateverIsOffered)
{
	// What a headless manager asks for: its base set plus the optional ones, never a surface.
	const NameNegotiation result = NegotiateNames({ "VK_KHR_get_physical_device_properties2" },
		{ "VK_EXT_sampler_filter_minmax", "VK_EXT_debug_utils", "VK_KHR_portability_enumeration" },
		{ "VK_KHR_surface", "VK_KHR_xcb_surface", "VK_KHR_xlib_surface", "VK_KHR_wayland_surface", "VK_KHR_get_physical_device_properties2",
			"VK_EXT_debug_utils" });
	for (const std::string& name : result.Enabled)
		EXPECT_EQ(name.find("surface"), std::string::npos) << name;
}

TEST(VulkanNameNegotiationTest, InstanceVersionsBelow13OrOfAnotherVariantAreRefused)
{
	EXPECT_EQ(CheckInstanceVersion(VK_MAKE_API_VERSION(0, 1, 2, 198)),
		"The Vulkan API version supported on the system (1.2.198) is too low, at least 1.3.0 is required.");
	EXPECT_FALSE(CheckInstanceVersion(VK_MAKE_API_VERSION(0, 1, 3, 0)).has_value());
	EXPECT_FALSE(CheckInstanceVersion(VK_MAKE_API_VERSION(0, 1, 4, 309)).has_value());
	EXPECT_EQ(CheckInstanceVersion(VK_MAKE_API_VERSION(1, 1, 3, 0)), "The Vulkan API supported on the system uses an unexpected variant: 1.");
}

} // namespace Vorna
