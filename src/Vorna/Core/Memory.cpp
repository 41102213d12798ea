#include "Vorna/Core/Memory.h"

#include "Vorna/Core/Assert.h"

#include <functional>
#include <map>
#include <mutex>

namespace Vorna {

namespace {
AllocationStats s_GlobalStats;

template<typename Key, typename Value>
using MallocMap = std::map<Key, Value, std::less<Key>, Mallocator<std::pair<const Key, Value>>>;
} // namespace

struct AllocatorData
{
	MallocMap<const void*, Allocation> AllocationMap;
	MallocMap<const char*, AllocationStats> AllocationStatsMap;
	std::mutex Mutex; // guards both maps and s_GlobalStats
};

AllocatorData* Allocator::s_Data = nullptr;

const AllocationStats& Memory::GetAllocationStats()
{
	return s_GlobalStats;
}

void Allocator::Init()
{
	if (s_Data)
		return;
	// The books live outside operator new; placement-construct them in zeroed malloc memory.
	void* memory = std::calloc(1, sizeof(AllocatorData));
	VN_CORE_VERIFY(memory, "Could not allocate the allocator's books");
	s_Data = new (memory) AllocatorData();
}

void* Allocator::AllocateRaw(size_t size)
{
	return std::malloc(size);
}

void Allocator::Record(void* block, size_t size, size_t alignment, const char* category, bool hasCategory)
{
	if (!s_Data)
		Init();
	std::scoped_lock lock(s_Data->Mutex);
	Allocation& allocation = s_Data->AllocationMap[block];
	allocation.Address = block;
	allocation.Bytes = size;
	allocation.Alignment = alignment;
	if (hasCategory)
		allocation.Label = category;
	s_GlobalStats.BytesAllocated += size;
	if (hasCategory)
		s_Data->AllocationStatsMap[category].BytesAllocated += size;
}

void* Allocator::Allocate(size_t size)
{
	void* block = std::malloc(size);
	Record(block, size, 0, nullptr, false);
	return block;
}

void* Allocator::Allocate(size_t size, const char* category)
{
	void* block = std::malloc(size);
	Record(block, size, 0, category, category != nullptr);
	return block;
}

void* Allocator::Allocate(size_t size, const char* file, int)
{
	void* block = std::malloc(size);
	Record(block, size, 0, file, true);
	return block;
}

namespace {
size_t EffectiveAlignment(size_t alignment)
{
	return alignment < 9 ? 8 : alignment;
}

size_t RoundUp(size_t size, size_t alignment)
{
	return (size + alignment - 1) / alignment * alignment;
}
} // namespace

void* Allocator::AllocateAligned(size_t size, size_t alignment)
{
	const size_t effective = EffectiveAlignment(alignment);
	void* block = std::aligned_alloc(effective, RoundUp(size, effective));
	if (block)
		Record(block, size, effective, nullptr, false);
	return block;
}

void* Allocator::AllocateAligned(size_t size, size_t alignment, const char* category)
{
	const size_t effective = EffectiveAlignment(alignment);
	void* block = std::aligned_alloc(effective, RoundUp(size, effective));
	if (block)
		Record(block, size, effective, category, category != nullptr);
	return block;
}

void* Allocator::AllocateAligned(size_t size, size_t alignment, const char* file, int)
{
	const size_t effective = EffectiveAlignment(alignment);
	void* block = std::aligned_alloc(effective, RoundUp(size, effective));
	if (block)
		Record(block, size, effective, file, true);
	return block;
}

int64_t Allocator::Release(void* block)
{
	if (!s_Data)
		return -1;
	std::scoped_lock lock(s_Data->Mutex);
	auto it = s_Data->AllocationMap.find(block);
	if (it == s_Data->AllocationMap.end())
		return -1;
	const Allocation& allocation = it->second;
	s_GlobalStats.BytesFreed += allocation.Bytes;
	if (allocation.Label)
		s_Data->AllocationStatsMap[allocation.Label].BytesFreed += allocation.Bytes;
	const int64_t bytes = int64_t(allocation.Bytes);
	s_Data->AllocationMap.erase(it);
	return bytes;
}

void Allocator::Free(void* block)
{
	if (!block)
		return;
	Release(block);
	std::free(block);
}

void Allocator::FreeAligned(void* block)
{
	Free(block);
}

void Allocator::Free(void* block, size_t size)
{
	if (!block)
		return;
	const int64_t recorded = Release(block);
	VN_CORE_VERIFY(recorded < 0 || uint64_t(recorded) == size);
	std::free(block);
}

void Allocator::FreeAligned(void* block, size_t size)
{
	Free(block, size);
}

AllocationStats Allocator::GetCategoryStats(const char* category)
{
	if (!s_Data)
		return {};
	std::scoped_lock lock(s_Data->Mutex);
	auto it = s_Data->AllocationStatsMap.find(category);
	return it == s_Data->AllocationStatsMap.end() ? AllocationStats{} : it->second;
}

} // namespace Vorna
