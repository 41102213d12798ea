#pragma once

#include "Vorna/RHI/RefCountPtr.h"
#include "Vorna/RHI/RHITypes.h"

#include <cstdint>
#include <string>

namespace Vorna::RHI {

// One vertex attribute; attribute i of a layout feeds the vertex shader's input location i.
struct VertexAttributeDesc
{
	std::string name;
	Format format = Format::UNKNOWN;
	uint32_t arraySize = 1;
	uint32_t bufferIndex = 0;   // vertex-buffer slot
	uint32_t offset = 0;        // bytes into the element
	uint32_t elementStride = 0; // bytes between elements
	bool isInstanced = false;   // advances per instance instead of per vertex
};

class IInputLayout : public IResource
{
public:
	virtual uint32_t getNumAttributes() const = 0;
	// Null past the end.
	virtual const VertexAttributeDesc* getAttributeDesc(uint32_t index) const = 0;
};
using InputLayoutHandle = RefCountPtr<IInputLayout>;

} // namespace Vorna::RHI
