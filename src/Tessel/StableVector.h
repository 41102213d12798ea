#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Tessel {

// A paged container whose elements never move: other objects keep raw pointers to cached types,
// assembly records and managed objects. Insert may run on many threads at once; readers see only
// elements below the published count, and every one of those is fully built.
template<typename T, uint32_t PageSize = 256>
class StableVector
{
public:
	StableVector() = default;
	StableVector(const StableVector&) = delete;
	StableVector& operator=(const StableVector&) = delete;
	~StableVector() { Clear(); }
	// Moving takes over the pages; neither side may be in use by another thread.
	StableVector(StableVector&& other) noexcept { TakeFrom(other); }
	StableVector& operator=(StableVector&& other) noexcept
	{
		if (this != &other)
		{
			Clear();
			TakeFrom(other);
		}
		return *this;
	}

	// Moves the value into the next slot; returns its index and the element. Any thread.
	std::pair<uint32_t, T&> Insert(T&& value)
	{
		// Claim the index first, so concurrent inserters never share a slot.
		const uint32_t index = m_Claimed.fetch_add(1, std::memory_order_relaxed);
		EnsureCapacity(index);
		T& element = ElementAt(index);
		element = std::move(value);
		Publish(index);
		return { index, element };
	}

	// Claims the next slot in its default state. One thread only (like the assemblies of a context).
	std::pair<uint32_t, T&> EmplaceBack() { return Insert(T{}); }

	// Element access below the published count.
	T& operator[](uint32_t index) { return ElementAt(index); }
	const T& operator[](uint32_t index) const { return ElementAt(index); }

	uint32_t GetElementCount() const { return m_Count.load(std::memory_order_acquire); }
	uint32_t GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }
	uint64_t GetPageTableCapacity() const { return m_PageTableCapacity; }

	// Destroys every element and page; the next insertion starts a new page table. Not safe
	// against concurrent use.
	void Clear()
	{
		T** table = m_PageTable.load(std::memory_order_acquire);
		const uint32_t pages = m_Capacity.load(std::memory_order_acquire) / PageSize;
		for (uint32_t page = 0; page < pages; ++page)
			delete[] table[page];
		m_RetiredPageTables.clear();
		m_PageTable.store(nullptr, std::memory_order_release);
		m_PageTableCapacity = 0;
		m_Capacity.store(0, std::memory_order_release);
		m_Count.store(0, std::memory_order_release);
		m_Claimed.store(0, std::memory_order_release);
	}

	template<typename Self>
	class Iterator
	{
	public:
		Iterator(Self* vector, uint32_t index) : m_Vector(vector), m_Index(index) {}
		auto& operator*() const { return (*m_Vector)[m_Index]; }
		auto* operator->() const { return &(*m_Vector)[m_Index]; }
		Iterator& operator++() { ++m_Index; return *this; }
		bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

	private:
		Self* m_Vector;
		uint32_t m_Index;
	};

	// Iteration covers the elements published when it starts, in index order.
	Iterator<StableVector> begin() { return { this, 0 }; }
	Iterator<StableVector> end() { return { this, GetElementCount() }; }
	Iterator<const StableVector> begin() const { return { this, 0 }; }
	Iterator<const StableVector> end() const { return { this, GetElementCount() }; }

private:
	void TakeFrom(StableVector& other)
	{
		m_RetiredPageTables = std::move(other.m_RetiredPageTables);
		m_PageTable.store(other.m_PageTable.exchange(nullptr));
		m_Count.store(other.m_Count.exchange(0));
		m_Claimed.store(other.m_Claimed.exchange(0));
		m_Capacity.store(other.m_Capacity.exchange(0));
		m_PageTableCapacity = std::exchange(other.m_PageTableCapacity, 0);
	}

	T& ElementAt(uint32_t index) const
	{
		T** table = m_PageTable.load(std::memory_order_acquire);
		return table[index / PageSize][index % PageSize];
	}

	void EnsureCapacity(uint32_t index)
	{
		if (index < m_Capacity.load(std::memory_order_acquire))
			return;
		std::unique_lock lock(m_Mutex);
		while (index >= m_Capacity.load(std::memory_order_acquire))
			AddPage();
	}

	// Caller holds m_Mutex.
	void AddPage()
	{
		const uint64_t pageIndex = m_Capacity.load(std::memory_order_relaxed) / PageSize;
		if (pageIndex >= m_PageTableCapacity)
		{
			const uint64_t newCapacity = std::max<uint64_t>(16, m_PageTableCapacity * 2);
			auto table = std::make_unique<T*[]>(newCapacity);
			if (T** old = m_PageTable.load(std::memory_order_relaxed))
				std::copy(old, old + m_PageTableCapacity, table.get());
			// A reader may still hold the old table: it stays alive until the container goes.
			m_PageTable.store(table.get(), std::memory_order_release);
			m_RetiredPageTables.push_back(std::move(table));
			m_PageTableCapacity = newCapacity;
		}
		m_PageTable.load(std::memory_order_relaxed)[pageIndex] = new T[PageSize]();
		m_Capacity.fetch_add(PageSize, std::memory_order_release);
	}

	// Elements may finish out of order; the count advances only past built elements.
	void Publish(uint32_t index)
	{
		uint32_t expected = index;
		while (!m_Count.compare_exchange_weak(expected, index + 1, std::memory_order_release, std::memory_order_relaxed))
		{
			expected = index;
			std::this_thread::yield();
		}
	}

	std::shared_mutex m_Mutex;
	std::vector<std::unique_ptr<T*[]>> m_RetiredPageTables;
	std::atomic<T**> m_PageTable = nullptr;
	std::atomic<uint32_t> m_Count = 0;
	std::atomic<uint32_t> m_Claimed = 0;
	std::atomic<uint32_t> m_Capacity = 0;
	uint64_t m_PageTableCapacity = 0;
};

} // namespace Tessel
