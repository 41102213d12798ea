#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/RHITypes.h"

namespace Vorna::RHI {

// A graphics device: the one object every GPU resource and submission goes through. Any thread.
class IDevice : public IResource
{
public:
	virtual GraphicsAPI getGraphicsAPI() const = 0;
	// The native handle behind the device (VkDevice, VkPhysicalDevice, VkInstance, the graphics
	// VkQueue) as an integer; 0 for a type the device does not have.
	virtual uint64_t getNativeObject(ObjectType type) const = 0;
	// What the device's GPU allocations add up to now.
	virtual MemoryStatistics getMemoryStatistics() const = 0;
	// Frees what finished submissions no longer need. Callers hold the graphics-queue lock.
	virtual void runGarbageCollection() = 0;
};

using DeviceHandle = RefCountPtr<IDevice>;

} // namespace Vorna::RHI
