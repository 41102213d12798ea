#include "Vorna/RHI/Vulkan/VulkanDevice.h"

#include <cstdint>

namespace Vorna::RHI::vulkan {

namespace {

class Device final : public IDevice
{
public:
	explicit Device(const DeviceDesc& desc) : m_Desc(desc) {}

	GraphicsAPI getGraphicsAPI() const override { return GraphicsAPI::VULKAN; }

	uint64_t getNativeObject(ObjectType type) const override
	{
		switch (type)
		{
			case ObjectType::VK_Device: return reinterpret_cast<uint64_t>(m_Desc.device);
			case ObjectType::VK_PhysicalDevice: return reinterpret_cast<uint64_t>(m_Desc.physicalDevice);
			case ObjectType::VK_Instance: return reinterpret_cast<uint64_t>(m_Desc.instance);
			case ObjectType::VK_Queue: return reinterpret_cast<uint64_t>(m_Desc.graphicsQueue);
			default: return 0;
		}
	}

	MemoryStatistics getMemoryStatistics() const override { return m_MemoryStatistics; }

	void runGarbageCollection() override {}

private:
	DeviceDesc m_Desc;
	MemoryStatistics m_MemoryStatistics;
};

} // namespace

DeviceHandle createDevice(const DeviceDesc& desc)
{
	if (!desc.device || !desc.graphicsQueue || desc.graphicsQueueIndex < 0)
	{
		if (desc.errorCB)
			desc.errorCB->message(MessageSeverity::Error, "Cannot create an RHI device without a Vulkan device and graphics queue");
		return nullptr;
	}
	return DeviceHandle(new Device(desc));
}

} // namespace Vorna::RHI::vulkan
