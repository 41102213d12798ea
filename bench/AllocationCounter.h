#pragma once

// Counts every allocation of the program: include in exactly one file of a benchmark program, which
// then reads Vorna::Bench::AllocationCount() around the work it measures.
//
// Counting replaces the global allocation functions, which AddressSanitizer keeps for itself: under
// it the count stays 0.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Vorna::Bench {

inline std::atomic<uint64_t> s_Allocations { 0 };

inline uint64_t AllocationCount()
{
	return s_Allocations.load(std::memory_order_relaxed);
}

} // namespace Vorna::Bench

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size)
{
	Vorna::Bench::s_Allocations.fetch_add(1, std::memory_order_relaxed);
	if (void* memory = std::malloc(size ? size : 1))
		return memory;
	throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
#endif
