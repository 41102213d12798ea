#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/UniformBuffer.h"

#include <cstdint>
#include <vector>

namespace Vorna {

// One uniform buffer per frame in flight. A frame index beyond the set's buffers takes buffer 0.
class UniformBufferSet : public RefCounted
{
public:
	// framesInFlight 0: the renderer's configured count; 4 or more is fatal.
	UniformBufferSet(uint32_t size, uint32_t framesInFlight = 0);

	// The buffer of the recording thread's frame.
	Ref<UniformBuffer> Get() const;
	Ref<UniformBuffer> Get(uint32_t frame) const;
	// The buffer of the render thread's frame.
	Ref<UniformBuffer> RT_Get() const;
	// Replaces the buffer of a frame slot, which must be below the frames in flight (fatal).
	void Set(Ref<UniformBuffer> buffer, uint32_t frame);

	uint32_t GetFramesInFlight() const { return m_FramesInFlight; }

private:
	uint32_t m_FramesInFlight = 0;
	std::vector<Ref<UniformBuffer>> m_Buffers;
};

} // namespace Vorna
