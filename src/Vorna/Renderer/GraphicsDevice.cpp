#include "Vorna/Renderer/GraphicsDevice.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"

namespace Vorna::Utils {

RHI::IDevice* GetGraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? manager->GetDevice() : nullptr;
}

} // namespace Vorna::Utils
