#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/ECS/Signal.h"
#include "Vorna/Core/ECS/SparseSet.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorna::ECS {

// The elements of one component type, one per entity, with their construction, update and
// destruction listeners. Elements live in fixed pages, so adding elements never moves existing
// ones; removing one moves the last element into its place. Main thread only.
template<typename T>
class Storage final : public SparseSet
{
public:
	using value_type = T;

	Storage() = default;
	~Storage() override
	{
		for (size_t position = 0; position < size(); ++position)
			std::destroy_at(&At(position));
		for (T* page : m_Pages)
			std::allocator<T>().deallocate(page, PageSize);
	}

	// The element of an entity that has one (a broken invariant otherwise).
	T& get(EntityHandle entity)
	{
		const size_t position = find(entity);
		VN_CORE_VERIFY(position != npos, "Storage has no element for this entity");
		return At(position);
	}
	const T& get(EntityHandle entity) const
	{
		const size_t position = find(entity);
		VN_CORE_VERIFY(position != npos, "Storage has no element for this entity");
		return At(position);
	}

	// The element, or null when the entity has none.
	T* try_get(EntityHandle entity)
	{
		const size_t position = find(entity);
		return position == npos ? nullptr : &At(position);
	}
	const T* try_get(EntityHandle entity) const
	{
		const size_t position = find(entity);
		return position == npos ? nullptr : &At(position);
	}

	// Constructs the entity's element in place without firing listeners; the registry fires them.
	// Arguments go to a constructor when one matches, else to aggregate initialisation.
	template<typename... Args>
	T& Construct(EntityHandle entity, Args&&... args)
	{
		const size_t position = size();
		T* slot = AssureElementSlot(position);
		if constexpr (std::is_constructible_v<T, Args...>)
			std::construct_at(slot, std::forward<Args>(args)...);
		else
			::new (static_cast<void*>(slot)) T{ std::forward<Args>(args)... };

		try
		{
			Insert(entity);
		}
		catch (...)
		{
			std::destroy_at(slot);
			throw;
		}
		return *slot;
	}

	void remove(Registry& registry, EntityHandle entity) override
	{
		m_OnDestroy.publish(registry, entity);
		if (const size_t position = find(entity); position != npos) // a listener may have removed it already
			Erase(position);
	}

	void clear(Registry& registry) override
	{
		while (!empty())
			remove(registry, packed().back());
	}

	Signal& OnConstruct() { return m_OnConstruct; }
	Signal& OnUpdate() { return m_OnUpdate; }
	Signal& OnDestroy() { return m_OnDestroy; }

	// Sorts now so that a walk visits elements in ascending order of `compare`, which takes two
	// elements (const T&) or two entity handles.
	template<typename Compare>
	void sort(Compare compare)
	{
		if constexpr (std::is_invocable_r_v<bool, Compare&, const T&, const T&>)
			SortPositions([&](uint32_t lhs, uint32_t rhs) { return compare(std::as_const(At(lhs)), std::as_const(At(rhs))); });
		else
			SortPositions([&](uint32_t lhs, uint32_t rhs) { return compare(packed()[lhs], packed()[rhs]); });
	}

protected:
	void PermuteElements(const std::vector<uint32_t>& source) override
	{
		std::vector<T> reordered;
		reordered.reserve(source.size());
		for (uint32_t from : source)
			reordered.push_back(std::move(At(from)));
		for (size_t position = 0; position < reordered.size(); ++position)
			At(position) = std::move(reordered[position]);
	}

private:
	static constexpr size_t PageSize = 1024;

	T& At(size_t position) { return m_Pages[position / PageSize][position % PageSize]; }
	const T& At(size_t position) const { return m_Pages[position / PageSize][position % PageSize]; }

	T* AssureElementSlot(size_t position)
	{
		const size_t page = position / PageSize;
		if (page == m_Pages.size())
		{
			m_Pages.reserve(page + 1);
			m_Pages.push_back(std::allocator<T>().allocate(PageSize));
		}
		return &m_Pages[page][position % PageSize];
	}

	void Erase(size_t position)
	{
		const size_t last = size() - 1;
		if (position != last)
			At(position) = std::move(At(last));
		std::destroy_at(&At(last));
		SwapAndPop(position);
	}

	std::vector<T*> m_Pages;
	Signal m_OnConstruct;
	Signal m_OnUpdate;
	Signal m_OnDestroy;
};

} // namespace Vorna::ECS
