#pragma once

// The one way the engine includes Vulkan-Hpp: every call goes through its default dynamic
// dispatcher, bound in stages (loader, instance, device) by the device manager. The dispatcher's
// storage lives in VulkanDeviceManager.cpp. Include only from .cpp files.
#ifndef VULKAN_HPP_DISPATCH_LOADER_DYNAMIC
#define VULKAN_HPP_DISPATCH_LOADER_DYNAMIC 1
#endif
#define VULKAN_HPP_NO_SPACESHIP_OPERATOR
#include <vulkan/vulkan.hpp>
