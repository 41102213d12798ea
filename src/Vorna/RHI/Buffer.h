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
	bool isConstantBuffer = false; // bound as a uniform buffer
	// Rewritten often (every frame or draw); written through the command list like any other buffer.
	bool isVolatile = false;
	bool canHaveUAVs = false;     // bound as a read-write storage buffer
	bool canHaveRawViews = false; // bound as a raw (byte-addressed) storage buffer
	// As for textures: with keepInitialState every command list starts from this state and returns
	// the buffer to it at close.
	ResourceStates initialState = ResourceStates::Unknown;
	bool keepInitialState = false;
	// None: device memory, written through the command list. Write: host memory the CPU maps and
	// fills. Read: host memory the GPU copies into and the CPU maps to read.
	CpuAccessMode cpuAccess = CpuAccessMode::None;
};

class IBuffer : public IResource
{
public:
	virtual const BufferDesc& getDesc() const = 0;
};
using BufferHandle = RefCountPtr<IBuffer>;

} // namespace Vorna::RHI
