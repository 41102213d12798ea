#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace Vorna {

// Closures packed back to back into one fixed 10 MiB buffer, executed in order and then forgotten.
// Each entry is a 16-byte header (the function that runs and destroys the payload, the payload
// size) followed by the payload rounded up to 8 bytes. Recording costs no allocation; a closure
// that owns heap data pays only for that. Allocate from any thread; Execute on the thread that owns
// the queue's execution while nobody fills it.
class RenderCommandQueue
{
public:
	// Runs the closure at the payload address, then destroys it in place.
	using CommandFn = void (*)(void* payload);

	static constexpr uint64_t BufferSize = 10ull * 1024 * 1024;
	static constexpr uint64_t HeaderSize = 16;

	RenderCommandQueue();
	// Frees the buffer without running what is still queued; owners execute it first.
	~RenderCommandQueue();

	RenderCommandQueue(const RenderCommandQueue&) = delete;
	RenderCommandQueue& operator=(const RenderCommandQueue&) = delete;

	// Bytes an entry of `payloadSize` takes in the buffer.
	static constexpr uint64_t EntrySize(uint32_t payloadSize) { return HeaderSize + ((uint64_t(payloadSize) + 7) & ~uint64_t(7)); }

	// Reserves an entry and returns its payload address, where the caller constructs the closure
	// before calling Publish. Null, with the overflow message, when the buffer cannot hold it; the
	// queue is then unchanged. Any thread.
	void* Allocate(CommandFn function, uint32_t size);
	// Allocate for a caller that already holds the queue's lock (from Lock).
	void* AllocateLocked(CommandFn function, uint32_t size);
	// The lock Allocate takes; whoever hands the queue over to execution takes it too, so no entry
	// is reserved in a queue that is being handed over. Any thread.
	std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_Mutex); }
	// Marks an allocated entry's closure as constructed. Execute waits at an entry until then, so a
	// closure still being built on another thread never runs half-made. Any thread.
	static void Publish(void* payload);
	// Runs every entry in order, including entries that running commands allocate in this same
	// queue, then empties the queue. An entry whose function is null is a broken invariant.
	void Execute();

	// Entries allocated since the last Execute. Any thread.
	uint32_t GetCommandCount() const;
	// Bytes used since the last Execute. Any thread.
	uint64_t GetUsedBytes() const;

	// Statistics of the most recent Execute, and their maxima. Owner's thread.
	uint32_t GetLastCommandCount() const { return m_LastCommandCount; }
	uint32_t GetMaxCommandCount() const { return m_MaxCommandCount; }
	uint64_t GetLastUsedBytes() const { return m_LastUsedBytes; }
	uint64_t GetMaxUsedBytes() const { return m_MaxUsedBytes; }

private:
	std::unique_ptr<uint8_t[]> m_Buffer;
	uint8_t* m_WritePointer = nullptr;
	uint8_t* m_BufferEnd = nullptr;
	uint32_t m_CommandCount = 0;
	mutable std::mutex m_Mutex; // guards m_WritePointer and m_CommandCount

	uint32_t m_LastCommandCount = 0;
	uint32_t m_MaxCommandCount = 0;
	uint64_t m_LastUsedBytes = 0;
	uint64_t m_MaxUsedBytes = 0;
};

// The entry function of a closure type: runs the closure at the payload address, then destroys it.
template<typename Closure>
RenderCommandQueue::CommandFn CommandFunctionOf()
{
	static_assert(alignof(Closure) <= 8, "Render commands are stored at 8-byte alignment");
	return [](void* payload) {
		auto* closure = static_cast<Closure*>(payload);
		(*closure)();
		closure->~Closure();
	};
}

// Moves a closure into a slot Allocate returned and publishes it.
template<typename Function>
void ConstructCommand(void* slot, Function&& function)
{
	using Closure = std::remove_cvref_t<Function>;
	new (slot) Closure(std::forward<Function>(function));
	RenderCommandQueue::Publish(slot);
}

// Packs a closure into a queue. False (the queue logged the overflow) when it does not fit.
template<typename Function>
bool EnqueueCommand(RenderCommandQueue& queue, Function&& function)
{
	using Closure = std::remove_cvref_t<Function>;
	void* slot = queue.Allocate(CommandFunctionOf<Closure>(), uint32_t(sizeof(Closure)));
	if (!slot)
		return false;
	ConstructCommand(slot, std::forward<Function>(function));
	return true;
}

} // namespace Vorna
