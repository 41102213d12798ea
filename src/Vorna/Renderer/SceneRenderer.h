#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/MaterialAsset.h"

namespace Vorna {

// The renderer of one scene view. What is built so far: the debug geometry queued for the view's
// next draw, and the frame statistics its draws record. Main thread.
class SceneRenderer : public RefCounted
{
public:
	// The material the renderer's draw commands use in place of one that cannot be found. May be
	// null; Renderer::Shutdown clears it.
	static inline Ref<MaterialAsset> s_ErrorMaterial;

	// What the view's last recorded frame cost.
	struct Statistics
	{
		float GPUTime = 0.0f; // milliseconds the view's command buffer executed on the GPU
	};

	const Ref<DebugRenderer>& GetDebugRenderer() const { return m_DebugRenderer; }
	const Statistics& GetStatistics() const { return m_Statistics; }
	// Records the GPU time of this frame's command buffer, as the view's draw reads it back.
	void UpdateStatistics(float gpuTimeMilliseconds) { m_Statistics.GPUTime = gpuTimeMilliseconds; }

private:
	Ref<DebugRenderer> m_DebugRenderer = Ref<DebugRenderer>::Create();
	Statistics m_Statistics;
};

} // namespace Vorna
