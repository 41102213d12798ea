#pragma once

#include "Vorna/Core/ECS/Storage.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>

namespace Vorna::ECS {

// The entities that have every one of the component types T... The walk follows the smallest of
// the storages, from its last element to its first, and skips entities missing another type; as
// with a storage, removing the entity being visited is safe. Main thread only.
template<typename... T>
class View
{
	static_assert(sizeof...(T) > 0, "A view needs at least one component type");

public:
	class Iterator
	{
	public:
		using value_type = EntityHandle;
		using difference_type = std::ptrdiff_t;

		Iterator() = default;
		Iterator(const View* view, SparseSet::Iterator position) : m_View(view), m_Position(position) { SkipUnmatched(); }

		EntityHandle operator*() const { return *m_Position; }
		Iterator& operator++()
		{
			++m_Position;
			SkipUnmatched();
			return *this;
		}
		bool operator==(const Iterator& other) const { return m_Position == other.m_Position; }

	private:
		void SkipUnmatched()
		{
			while (m_Position.Remaining() > 0 && !m_View->contains(*m_Position))
				++m_Position;
		}

		const View* m_View = nullptr;
		SparseSet::Iterator m_Position;
	};

	explicit View(Storage<T>&... storages) : m_Storages(&storages...)
	{
		m_Driver = std::min({ static_cast<SparseSet*>(&storages)... }, [](const SparseSet* lhs, const SparseSet* rhs) { return lhs->size() < rhs->size(); });
	}

	Iterator begin() const { return { this, m_Driver->begin() }; }
	Iterator end() const { return { this, m_Driver->end() }; }

	// The entity the walk visits first; Null when there is none.
	EntityHandle front() const
	{
		const Iterator first = begin();
		return first == end() ? Null : *first;
	}

	bool empty() const { return front() == Null; }

	// An upper bound of the number of entities: the size of the smallest storage.
	size_t size_hint() const { return m_Driver->size(); }

	bool contains(EntityHandle entity) const { return (std::get<Storage<T>*>(m_Storages)->contains(entity) && ...); }

	// The entity's element of one type, or a tuple of references for several.
	template<typename... U>
	decltype(auto) get(EntityHandle entity) const
	{
		if constexpr (sizeof...(U) == 0)
			return get<T...>(entity);
		else if constexpr (sizeof...(U) == 1)
			return (std::get<Storage<U>*>(m_Storages)->get(entity), ...);
		else
			return std::forward_as_tuple(std::get<Storage<U>*>(m_Storages)->get(entity)...);
	}

	// Calls `function(entity, T&...)` or `function(T&...)` for every entity of the view.
	template<typename Function>
	void each(Function function) const
	{
		for (EntityHandle entity : *this)
		{
			if constexpr (std::is_invocable_v<Function&, EntityHandle, T&...>)
				function(entity, std::get<Storage<T>*>(m_Storages)->get(entity)...);
			else
				function(std::get<Storage<T>*>(m_Storages)->get(entity)...);
		}
	}

private:
	std::tuple<Storage<T>*...> m_Storages;
	SparseSet* m_Driver = nullptr;
};

} // namespace Vorna::ECS
