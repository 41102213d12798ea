#pragma once

#include <cstddef>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define VN_JSON_RECORDS_FROM_SYSTEM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VN_JSON_RECORDS_FROM_SYSTEM 1
#endif
#endif

namespace SimdjsonBridge::Detail {

// Recycles the small records behind JSON handles. Reading a document makes and drops one record
// per value touched, and the system allocator would otherwise be much of a read's cost. Each
// thread keeps its own list of free records, so there is no lock; a record freed on another thread
// joins that thread's list. Sanitized builds use the system allocator, so use-after-free of a
// record is still found.
template<typename Record>
struct PooledRecord
{
	static void* operator new(size_t size) { return Allocate(size); }
	static void* operator new(size_t size, const std::nothrow_t&) noexcept
	{
		try
		{
			return Allocate(size);
		}
		catch (const std::bad_alloc&)
		{
			return nullptr;
		}
	}
	static void operator delete(void* record) noexcept { Release(record); }

private:
#if defined(VN_JSON_RECORDS_FROM_SYSTEM)
	static void* Allocate(size_t size) { return ::operator new(size); }
	static void Release(void* record) noexcept { ::operator delete(record); }
#else
	struct FreeRecord
	{
		FreeRecord* Next;
	};

	struct FreeList
	{
		static constexpr size_t MaxKept = 1024;

		FreeRecord* Head = nullptr;
		size_t Count = 0;

		~FreeList()
		{
			while (Head)
				::operator delete(std::exchange(Head, Head->Next));
		}
	};

	static FreeList& ThreadFreeList()
	{
		thread_local FreeList s_FreeList;
		return s_FreeList;
	}

	static void* Allocate(size_t size)
	{
		static_assert(sizeof(Record) >= sizeof(FreeRecord));
		FreeList& list = ThreadFreeList();
		if (size != sizeof(Record) || !list.Head)
			return ::operator new(size);
		--list.Count;
		return std::exchange(list.Head, list.Head->Next);
	}

	static void Release(void* record) noexcept
	{
		FreeList& list = ThreadFreeList();
		if (list.Count >= FreeList::MaxKept)
		{
			::operator delete(record);
			return;
		}
		list.Head = new (record) FreeRecord{ list.Head };
		++list.Count;
	}
#endif
};

} // namespace SimdjsonBridge::Detail
