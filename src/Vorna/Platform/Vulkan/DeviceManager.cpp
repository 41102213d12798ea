#include "Vorna/Platform/Vulkan/DeviceManager.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

DeviceManager* DeviceManager::Create(RHI::GraphicsAPI api, void* nativeWindow)
{
	if (api == RHI::GraphicsAPI::VULKAN)
		return CreateVK(nativeWindow);
	VN_CORE_ERROR("DeviceManager::Create: Unsupported Graphics API {0}", uint32_t(api));
	return nullptr;
}

bool DeviceManager::CreateDevice(const DeviceCreationParameters& parameters, const char*)
{
	m_DeviceParams = parameters;
	m_InstanceCreated = CreateInstanceInternal();
	if (!m_InstanceCreated)
		return false;
	return CreateDeviceInternal();
}

bool DeviceManager::CreateHeadlessDevice(const DeviceCreationParameters& parameters)
{
	m_DeviceParams = parameters;
	m_DeviceParams.headlessDevice = true;
	m_InstanceCreated = CreateInstanceInternal();
	if (!m_InstanceCreated)
		return false;
	return CreateDeviceInternal();
}

bool DeviceManager::CreateInstance(const InstanceParameters& parameters)
{
	static_cast<InstanceParameters&>(m_DeviceParams) = parameters;
	m_InstanceCreated = CreateInstanceInternal();
	return m_InstanceCreated;
}

void DeviceManager::SetVsyncEnabled(bool enabled)
{
	m_RequestedVSync = enabled;
	m_DeviceParams.vsyncEnabled = enabled;
}

bool DeviceManager::QueryGPUMemoryBudget(uint64_t&, uint64_t&, uint64_t&, uint64_t&) const
{
	return false;
}

void DeviceManager::RunGarbageCollection()
{
	if (RHI::IDevice* device = GetDevice())
		device->runGarbageCollection();
}

} // namespace Vorna
