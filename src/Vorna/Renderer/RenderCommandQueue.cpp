#include "Vorna/Renderer/RenderCommandQueue.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace Vorna {

namespace {

// Header layout: entry function at 0, payload size at 8, the constructed flag at 12.
constexpr uint64_t SizeOffset = 8;
constexpr uint64_t ReadyOffset = 12;

std::atomic_ref<uint32_t> ReadyFlag(uint8_t* entry)
{
	return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(entry + ReadyOffset));
}

} // namespace

RenderCommandQueue::RenderCommandQueue()
	: m_Buffer(new uint8_t[BufferSize]())
{
	m_WritePointer = m_Buffer.get();
	m_BufferEnd = m_Buffer.get() + BufferSize;
}

RenderCommandQueue::~RenderCommandQueue() = default;

void* RenderCommandQueue::Allocate(CommandFn function, uint32_t size)
{
	std::scoped_lock lock(m_Mutex);
	return AllocateLocked(function, size);
}

void* RenderCommandQueue::AllocateLocked(CommandFn function, uint32_t size)
{
	const uint64_t needed = EntrySize(size);
	const uint64_t remaining = uint64_t(m_BufferEnd - m_WritePointer);
	if (needed > remaining)
	{
		VN_CORE_ERROR("RenderCommandQueue::Allocate - Command buffer overflow! Needed {} bytes, only {} remaining. Commands queued: {}", needed,
			remaining, m_CommandCount);
		return nullptr;
	}

	uint8_t* entry = m_WritePointer;
	std::memcpy(entry, &function, sizeof(function));
	std::memcpy(entry + SizeOffset, &size, sizeof(size));
	ReadyFlag(entry).store(0, std::memory_order_relaxed);
	m_WritePointer += needed;
	++m_CommandCount;
	return entry + HeaderSize;
}

void RenderCommandQueue::Publish(void* payload)
{
	ReadyFlag(static_cast<uint8_t*>(payload) - HeaderSize).store(1, std::memory_order_release);
}

void RenderCommandQueue::Execute()
{
	uint8_t* entry = m_Buffer.get();
	uint32_t executed = 0;
	for (;;)
	{
		{
			std::scoped_lock lock(m_Mutex);
			if (executed >= m_CommandCount)
				break;
		}
		// A closure reserved just before the hand-over may still be under construction.
		while (ReadyFlag(entry).load(std::memory_order_acquire) == 0)
			std::this_thread::yield();

		CommandFn function = nullptr;
		uint32_t size = 0;
		std::memcpy(&function, entry, sizeof(function));
		std::memcpy(&size, entry + SizeOffset, sizeof(size));
		VN_CORE_VERIFY(function != nullptr);
		function(entry + HeaderSize);
		entry += EntrySize(size);
		++executed;
	}

	std::scoped_lock lock(m_Mutex);
	m_LastCommandCount = m_CommandCount;
	m_MaxCommandCount = std::max(m_MaxCommandCount, m_LastCommandCount);
	m_LastUsedBytes = uint64_t(m_WritePointer - m_Buffer.get());
	m_MaxUsedBytes = std::max(m_MaxUsedBytes, m_LastUsedBytes);
	m_WritePointer = m_Buffer.get();
	m_CommandCount = 0;
}

uint32_t RenderCommandQueue::GetCommandCount() const
{
	std::scoped_lock lock(m_Mutex);
	return m_CommandCount;
}

uint64_t RenderCommandQueue::GetUsedBytes() const
{
	std::scoped_lock lock(m_Mutex);
	return uint64_t(m_WritePointer - m_Buffer.get());
}

} // namespace Vorna
