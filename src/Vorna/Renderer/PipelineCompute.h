#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

// A compute pipeline of the renderer. For now only what the shader registry needs: rebuilding on a
// shader reload; the pipeline itself comes with the pipeline work.
class PipelineCompute : public RefCounted
{
public:
	// Re-creates the GPU pipeline from the shader.
	void CreatePipeline() { ++m_CreationCount; }
	uint32_t GetCreationCount() const { return m_CreationCount; }

private:
	uint32_t m_CreationCount = 0;
};

} // namespace Vorna
