#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/StorageBuffer.h"

#include <cstdint>
#include <vector>

namespace Vorna {

// One storage buffer per frame in flight. A frame index beyond the set's buffers takes buffer 0.
class StorageBufferSet : public RefCounted
{
public:
	// framesInFlight 0: the renderer's configured count; 4 or more is fatal.
	StorageBufferSet(const StorageBufferSpecification& specification, uint32_t size, uint32_t framesInFlight = 0);

	// Resizes the buffer of every frame slot (new GPU buffers, contents gone).
	void Resize(uint32_t newSize);

	Ref<StorageBuffer> Get() const;
	Ref<StorageBuffer> Get(uint32_t frame) const;
	Ref<StorageBuffer> RT_Get() const;
	void Set(Ref<StorageBuffer> buffer, uint32_t frame);

	uint32_t GetFramesInFlight() const { return m_FramesInFlight; }
	const StorageBufferSpecification& GetSpecification() const { return m_Specification; }

private:
	StorageBufferSpecification m_Specification;
	uint32_t m_FramesInFlight = 0;
	std::vector<Ref<StorageBuffer>> m_Buffers;
};

} // namespace Vorna
