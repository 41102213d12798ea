#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

// A graphics pipeline of the renderer. For now only what the shader registry needs: rebuilding on
// a shader reload; the pipeline itself comes with the pipeline work.
class Pipeline : public RefCounted
{
public:
	// Re-creates the GPU pipelines from the specification.
	void Invalidate() { ++m_InvalidationCount; }
	uint32_t GetInvalidationCount() const { return m_InvalidationCount; }

private:
	uint32_t m_InvalidationCount = 0;
};

} // namespace Vorna
