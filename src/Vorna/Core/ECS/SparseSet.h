#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

namespace Vorna::ECS {

class Registry;

// The entity side of a component storage: which entities hold an element and where it sits.
// Elements are packed; removing one moves the last element into the hole (swap-and-pop). Every
// walk runs from the last packed element to the first, so removing the entity being visited is
// safe and the most recently added element comes first. Main thread only.
class SparseSet
{
public:
	// Walks the entities from the last packed one to the first. Holds the packed list by address,
	// so elements added during a walk never invalidate it.
	class Iterator
	{
	public:
		using value_type = EntityHandle;
		using difference_type = std::ptrdiff_t;

		Iterator() = default;
		Iterator(const std::vector<EntityHandle>* packed, size_t position) : m_Packed(packed), m_Position(position) {}

		EntityHandle operator*() const { return (*m_Packed)[m_Position - 1]; }
		// Never steps past the end of a list that shrank by more than the visited entity.
		Iterator& operator++()
		{
			m_Position = std::min(m_Position - 1, m_Packed->size());
			return *this;
		}
		bool operator==(const Iterator& other) const { return m_Position == other.m_Position; }

		// Number of entities not yet visited, this one included.
		size_t Remaining() const { return m_Position; }

	private:
		const std::vector<EntityHandle>* m_Packed = nullptr;
		size_t m_Position = 0;
	};

	using Order = std::function<bool(EntityHandle, EntityHandle)>;

	virtual ~SparseSet();
	SparseSet(const SparseSet&) = delete;
	SparseSet& operator=(const SparseSet&) = delete;

	// What find returns for an entity without an element.
	static constexpr size_t npos = static_cast<size_t>(-1);

	// True when this exact handle (index and version) has an element.
	bool contains(EntityHandle entity) const { return find(entity) != npos; }
	size_t size() const { return m_Packed.size(); }
	bool empty() const { return m_Packed.empty(); }
	// Position of a contained entity in the packed list.
	size_t index(EntityHandle entity) const { return *FindSlot(entity); }
	// Position of the entity's element in the packed list, or npos when this exact handle has none.
	size_t find(EntityHandle entity) const
	{
		const uint32_t* slot = FindSlot(entity);
		return slot && m_Packed[*slot] == entity ? *slot : npos;
	}
	// The packed list itself, in storage order (the reverse of the walking order).
	const std::vector<EntityHandle>& packed() const { return m_Packed; }
	// Rises whenever an element is removed or elements are reordered, the only changes that move
	// or end elements: an element's address taken at one value stays valid while the value holds.
	uint64_t layout_version() const { return m_LayoutVersion; }

	// Walk in walking order; a kept order (keep_sorted) is applied first.
	Iterator begin();
	Iterator end() { return { &m_Packed, 0 }; }
	// The entity a walk visits first / last; Null when empty.
	EntityHandle front() { return empty() ? Null : *begin(); }
	EntityHandle back();

	// Keeps the walking order ascending by `order`: after any change the storage sorts itself
	// again before the next walk, so bulk creation and destruction pay for one sort, not one per
	// entity. An empty function turns it off.
	void keep_sorted(Order order);
	// Sorts now when a kept order is pending.
	void apply_order();

	// Fires the destruction listeners of the entity's element, then removes it.
	virtual void remove(Registry& registry, EntityHandle entity) = 0;
	// Removes every element, the walk's first one first, each after its destruction listeners ran.
	virtual void clear(Registry& registry) = 0;

protected:
	SparseSet() = default;

	// Appends the entity at the end of the packed list.
	void Insert(EntityHandle entity);
	// Moves the last packed entity to `position` and drops the last slot. The derived storage
	// has already moved its element the same way.
	void SwapAndPop(size_t position);

	// Sorts so that the walk visits entities in ascending order of `compare`, which takes two
	// packed positions.
	template<typename Compare>
	void SortPositions(Compare compare)
	{
		std::vector<uint32_t> ascending(m_Packed.size());
		std::iota(ascending.begin(), ascending.end(), 0u);
		std::sort(ascending.begin(), ascending.end(), compare);
		// The walk runs backwards, so the packed list holds the largest first.
		std::reverse(ascending.begin(), ascending.end());
		Permute(ascending);
	}

	// Reorders the elements so that new position i holds what was at source[i].
	virtual void PermuteElements(const std::vector<uint32_t>& source) = 0;

private:
	void Permute(const std::vector<uint32_t>& source);
	uint32_t& AssureSlot(EntityHandle entity);

	static constexpr size_t SparsePageSize = 4096;
	static constexpr uint32_t NoPosition = 0xFFFFFFFF;

	// The sparse slot of the entity's index, or null when it holds no position. Inline: every
	// component access goes through it.
	uint32_t* FindSlot(EntityHandle entity) const
	{
		const uint32_t index = EntityTraits::ToIndex(entity);
		const size_t page = index / SparsePageSize;
		if (page >= m_SparsePages.size() || !m_SparsePages[page])
			return nullptr;
		uint32_t* slot = &m_SparsePages[page][index % SparsePageSize];
		return *slot == NoPosition ? nullptr : slot;
	}

	std::vector<EntityHandle> m_Packed;
	std::vector<std::unique_ptr<uint32_t[]>> m_SparsePages;
	Order m_KeptOrder;
	bool m_OrderStale = false;
	uint64_t m_LayoutVersion = 0;
};

} // namespace Vorna::ECS
