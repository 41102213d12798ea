#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Vorna {

// Totals of bytes handed out and released by the tracking allocator; both only grow.
struct AllocationStats
{
	uint64_t BytesAllocated = 0;
	uint64_t BytesFreed = 0;
};

// Record of one block of the tracking allocator.
struct Allocation
{
	void* Address = nullptr;
	uint64_t Bytes = 0;          // size asked for
	const char* Label = nullptr; // category, compared by pointer; null for none
	uint64_t Alignment = 0;      // 0 for Allocate, the effective alignment for AllocateAligned
};

namespace Memory {
const AllocationStats& GetAllocationStats();
}

// Allocator over malloc/free for the tracker's own books, so recording never calls operator new.
template<typename T>
struct Mallocator
{
	using value_type = T;

	Mallocator() = default;
	template<typename U>
	constexpr Mallocator(const Mallocator<U>&) noexcept {}

	T* allocate(size_t count)
	{
		if (void* block = std::malloc(count * sizeof(T)))
			return static_cast<T*>(block);
		throw std::bad_alloc();
	}
	void deallocate(T* block, size_t) noexcept { std::free(block); }

	template<typename U>
	bool operator==(const Mallocator<U>&) const noexcept { return true; }
};

struct AllocatorData;

// Memory allocator that records every block it hands out (size, category, alignment) and keeps
// process-wide totals overall and per category. Only blocks allocated through it are tracked.
// Thread-safe after Init, which core start-up calls before any other thread exists.
class Allocator
{
public:
	static void Init();

	// Untracked malloc.
	static void* AllocateRaw(size_t size);

	static void* Allocate(size_t size);
	static void* Allocate(size_t size, const char* category);
	static void* Allocate(size_t size, const char* file, int line);

	// Alignments below 9 become 8; the block is rounded up to a multiple of the alignment but
	// recorded with the requested size. Null (and nothing recorded) when the system refuses.
	static void* AllocateAligned(size_t size, size_t alignment);
	static void* AllocateAligned(size_t size, size_t alignment, const char* category);
	static void* AllocateAligned(size_t size, size_t alignment, const char* file, int line);

	static void Free(void* block);
	static void FreeAligned(void* block);
	// As above; a block recorded with another size is a broken invariant.
	static void Free(void* block, size_t size);
	static void FreeAligned(void* block, size_t size);

	// Per-category totals; zero for a category never used.
	static AllocationStats GetCategoryStats(const char* category);

private:
	static void Record(void* block, size_t size, size_t alignment, const char* category, bool hasCategory);
	// Removes the record and returns the recorded size, or -1 when the block was not recorded.
	static int64_t Release(void* block);

	static AllocatorData* s_Data;
};

} // namespace Vorna
