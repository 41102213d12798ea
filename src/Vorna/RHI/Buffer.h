#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/Resources.h"

#include <cstdint>
#include <string>

namespace Vorna::RHI {

struct BufferDesc
{
	uint64_t byteSize = 0; // bytes
	std::string debugName;
	bool isVertexBuffer = false;
	bool isIndexBuffer = false;
	// As for textures: with keepInitialState every command list starts from this state and returns
	// the buffer to it at close.
	ResourceStates initialState = ResourceStates::Unknown;
	bool keepInitialState = false;
	CpuAccessMode cpuAccess = CpuAccessMode::None;
};

class IBuffer : public IResource
{
public:
	virtual const BufferDesc& getDesc() const = 0;
};
using BufferHandle = RefCountPtr<IBuffer>;

} // namespace Vorna::RHI
