#include "Vorna/Core/Assert.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBufferSet.h"

// The two per-frame sets share their rules: 1 to 3 slots, and a frame beyond them takes slot 0.
namespace Vorna {

namespace {

constexpr uint32_t MaxFramesInFlight = 3;

uint32_t ResolveFramesInFlight(uint32_t framesInFlight)
{
	if (framesInFlight == 0)
		framesInFlight = Renderer::GetConfig().FramesInFlight;
	VN_CORE_VERIFY(framesInFlight <= MaxFramesInFlight, "A buffer set holds at most {} frames in flight, not {}", MaxFramesInFlight, framesInFlight);
	return framesInFlight;
}

template<typename T>
Ref<T> SelectFrame(const std::vector<Ref<T>>& buffers, uint32_t frame)
{
	return frame < buffers.size() ? buffers[frame] : buffers.front();
}

} // namespace

UniformBufferSet::UniformBufferSet(uint32_t size, uint32_t framesInFlight)
	: m_FramesInFlight(ResolveFramesInFlight(framesInFlight))
{
	m_Buffers.reserve(MaxFramesInFlight);
	for (uint32_t frame = 0; frame < m_FramesInFlight; ++frame)
		m_Buffers.push_back(Ref<UniformBuffer>::Create(size, "UniformBuffer"));
}

Ref<UniformBuffer> UniformBufferSet::Get() const
{
	return Get(Renderer::GetCurrentFrameIndex());
}

Ref<UniformBuffer> UniformBufferSet::Get(uint32_t frame) const
{
	return SelectFrame(m_Buffers, frame);
}

Ref<UniformBuffer> UniformBufferSet::RT_Get() const
{
	return Get(Renderer::RT_GetCurrentFrameIndex());
}

void UniformBufferSet::Set(Ref<UniformBuffer> buffer, uint32_t frame)
{
	VN_CORE_VERIFY(frame < m_Buffers.size(), "Frame slot {} of a set of {}", frame, m_Buffers.size());
	m_Buffers[frame] = std::move(buffer);
}

StorageBufferSet::StorageBufferSet(const StorageBufferSpecification& specification, uint32_t size, uint32_t framesInFlight)
	: m_Specification(specification), m_FramesInFlight(ResolveFramesInFlight(framesInFlight))
{
	m_Buffers.reserve(MaxFramesInFlight);
	for (uint32_t frame = 0; frame < m_FramesInFlight; ++frame)
		m_Buffers.push_back(Ref<StorageBuffer>::Create(size, specification));
}

void StorageBufferSet::Resize(uint32_t newSize)
{
	for (uint32_t frame = 0; frame < m_FramesInFlight; ++frame)
		m_Buffers.at(frame)->Resize(newSize);
}

Ref<StorageBuffer> StorageBufferSet::Get() const
{
	return Get(Renderer::GetCurrentFrameIndex());
}

Ref<StorageBuffer> StorageBufferSet::Get(uint32_t frame) const
{
	return SelectFrame(m_Buffers, frame);
}

Ref<StorageBuffer> StorageBufferSet::RT_Get() const
{
	return Get(Renderer::RT_GetCurrentFrameIndex());
}

void StorageBufferSet::Set(Ref<StorageBuffer> buffer, uint32_t frame)
{
	VN_CORE_VERIFY(frame < m_Buffers.size(), "Frame slot {} of a set of {}", frame, m_Buffers.size());
	m_Buffers[frame] = std::move(buffer);
}

} // namespace Vorna
