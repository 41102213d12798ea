#include "Vorna/Core/Memory.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Vorna {

TEST(AllocatorTest, AlignedBlocksAreRoundedButCountedAsAsked)
{
	Allocator::Init();
	struct Case
	{
		size_t Size, Alignment, EffectiveAlignment;
	};
	for (const Case& c : { Case{ 100, 4, 8 }, Case{ 100, 64, 64 }, Case{ 1, 0, 8 } })
	{
		const AllocationStats before = Memory::GetAllocationStats();
		void* block = Allocator::AllocateAligned(c.Size, c.Alignment);
		ASSERT_NE(block, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.EffectiveAlignment, 0u);
		EXPECT_EQ(Memory::GetAllocationStats().BytesAllocated - before.BytesAllocated, c.Size);
		Allocator::FreeAligned(block, c.Size);
		EXPECT_EQ(Memory::GetAllocationStats().BytesFreed - before.BytesFreed, c.Size);
	}
}

TEST(AllocatorTest, CategoriesAreKeptApartByAddress)
{
	static const char first[] = "Meshes";
	static const char second[] = "Meshes";
	const AllocationStats firstBefore = Allocator::GetCategoryStats(first);
	const AllocationStats secondBefore = Allocator::GetCategoryStats(second);
	void* a = Allocator::Allocate(10, first);
	void* b = Allocator::Allocate(20, second);
	EXPECT_EQ(Allocator::GetCategoryStats(first).BytesAllocated - firstBefore.BytesAllocated, 10u);
	EXPECT_EQ(Allocator::GetCategoryStats(second).BytesAllocated - secondBefore.BytesAllocated, 20u);
	Allocator::Free(a);
	Allocator::Free(b);
	EXPECT_EQ(Allocator::GetCategoryStats(first).BytesFreed - firstBefore.BytesFreed, 10u);
	EXPECT_EQ(Allocator::GetCategoryStats(second).BytesFreed - secondBefore.BytesFreed, 20u);
}

TEST(AllocatorTest, ReleasingAnUntrackedBlockOnlyFreesIt)
{
	const AllocationStats before = Memory::GetAllocationStats();
	Allocator::Free(Allocator::AllocateRaw(32), 999);
	EXPECT_EQ(Memory::GetAllocationStats().BytesFreed, before.BytesFreed);
}

TEST(AllocatorTest, FreeingWithTheWrongSizeIsFatal)
{
	void* block = Allocator::Allocate(16);
	EXPECT_EXIT(Allocator::Free(block, 17), ::testing::KilledBySignal(SIGABRT), "Verify Failed \\(src/Vorna/Core/Memory.cpp:[0-9]+\\) ");
	Allocator::Free(block, 16);
}

} // namespace Vorna
