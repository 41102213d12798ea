#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Core/ECS/Signal.h"
#include "Vorna/Core/ECS/Storage.h"
#include "Vorna/Core/ECS/View.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorna::ECS {

namespace Detail {
// A process-wide number for each component type, handed out on first use. Any thread.
uint32_t NextTypeIndex();

template<typename T>
uint32_t TypeIndexOf()
{
	static const uint32_t s_Index = NextTypeIndex();
	return s_Index;
}
} // namespace Detail

// The entity-component registry: entities are 32-bit handles (20-bit index, 12-bit version) and
// each component type has its own storage, made on first use. A freed index is reused before a
// new one, the most recently freed first, with its version raised by one. The method names follow
// EnTT's, the library this registry stands in for, so code written against it reads the same.
// Not thread-safe: one thread (the main thread for scenes) owns a registry at a time.
class Registry
{
public:
	Registry();
	~Registry();
	Registry(const Registry&) = delete;
	Registry& operator=(const Registry&) = delete;

	// A new entity: the most recently freed index with its raised version, else a fresh index.
	// Running out of the 2^20 - 1 indices is a broken invariant.
	EntityHandle create();

	// Removes every component of the entity, storages from the last made to the first (the
	// destruction listeners run for each), then frees the index with its version raised. The
	// entity must be valid.
	void destroy(EntityHandle entity);

	// Removes every component of every entity, storages from the last made to the first (the
	// destruction listeners run for each element), then frees every entity.
	void clear();

	// True while the registry holds this exact handle (same index and version).
	bool valid(EntityHandle entity) const
	{
		const uint32_t index = EntityTraits::ToIndex(entity);
		return index < m_Entities.size() && m_Entities[index] == entity;
	}

	// Number of entities alive.
	size_t alive() const { return m_Entities.size() - m_FreeCount; }

	// Calls `function` with every live entity, from the highest slot down to slot 0 (EnTT's
	// order), so the entity created last comes first while none was destroyed. Freed slots are
	// skipped. `function` must not create or destroy entities.
	template<typename Function>
	void each(Function&& function) const
	{
		for (size_t index = m_Entities.size(); index-- > 0;)
		{
			if (EntityTraits::ToIndex(m_Entities[index]) == index)
				function(m_Entities[index]);
		}
	}

	// The storage of a component type, made when first asked for.
	template<typename T>
	Storage<T>& storage()
	{
		const uint32_t type = Detail::TypeIndexOf<T>();
		if (type >= m_Storages.size())
			m_Storages.resize(type + 1);
		if (!m_Storages[type])
		{
			m_Storages[type] = std::make_unique<Storage<T>>();
			m_CreationOrder.push_back(m_Storages[type].get());
		}
		return static_cast<Storage<T>&>(*m_Storages[type]);
	}

	// The storage of a component type, or null when none was made yet.
	template<typename T>
	const Storage<T>* find_storage() const
	{
		const uint32_t type = Detail::TypeIndexOf<T>();
		return type < m_Storages.size() ? static_cast<const Storage<T>*>(m_Storages[type].get()) : nullptr;
	}

	// Adds a T to a valid entity that has none and fires T's construction listeners; returns the
	// new element. A second T is a broken invariant.
	template<typename T, typename... Args>
	T& emplace(EntityHandle entity, Args&&... args)
	{
		VN_CORE_VERIFY(valid(entity), "Invalid entity handle");
		Storage<T>& pool = storage<T>();
		VN_CORE_VERIFY(!pool.contains(entity), "Entity already has this component");
		pool.Construct(entity, std::forward<Args>(args)...);
		pool.OnConstruct().publish(*this, entity);
		return pool.get(entity);
	}

	// Replaces the entity's T (firing the update listeners) or adds one (firing the construction
	// listeners); returns the element.
	template<typename T, typename... Args>
	T& emplace_or_replace(EntityHandle entity, Args&&... args)
	{
		if (storage<T>().contains(entity))
			return replace<T>(entity, std::forward<Args>(args)...);
		return emplace<T>(entity, std::forward<Args>(args)...);
	}

	// Replaces the entity's existing T with a new value and fires the update listeners.
	template<typename T, typename... Args>
	T& replace(EntityHandle entity, Args&&... args)
	{
		Storage<T>& pool = storage<T>();
		if constexpr (std::is_constructible_v<T, Args...>)
			pool.get(entity) = T(std::forward<Args>(args)...);
		else
			pool.get(entity) = T{ std::forward<Args>(args)... };
		pool.OnUpdate().publish(*this, entity);
		return pool.get(entity);
	}

	// Calls each function with the entity's existing T, then fires the update listeners.
	template<typename T, typename... Functions>
	T& patch(EntityHandle entity, Functions&&... functions)
	{
		Storage<T>& pool = storage<T>();
		(std::forward<Functions>(functions)(pool.get(entity)), ...);
		pool.OnUpdate().publish(*this, entity);
		return pool.get(entity);
	}

	// The entity's T; its absence is a broken invariant.
	template<typename T>
	T& get(EntityHandle entity) { return storage<T>().get(entity); }

	template<typename T>
	const T& get(EntityHandle entity) const
	{
		const Storage<T>* pool = find_storage<T>();
		VN_CORE_VERIFY(pool, "Storage has no element for this entity");
		return pool->get(entity);
	}

	// The entity's T, or null.
	template<typename T>
	T* try_get(EntityHandle entity) { return storage<T>().try_get(entity); }

	template<typename T>
	const T* try_get(EntityHandle entity) const
	{
		const Storage<T>* pool = find_storage<T>();
		return pool ? pool->try_get(entity) : nullptr;
	}

	// True when the entity has every listed type; tests them in order and stops at the first absent one.
	template<typename... T>
	bool all_of(EntityHandle entity) const { return (Has<T>(entity) && ...); }

	// True when the entity has at least one of the listed types.
	template<typename... T>
	bool any_of(EntityHandle entity) const { return (Has<T>(entity) || ...); }

	// Removes the listed types the entity has (destruction listeners first); returns how many went.
	template<typename... T>
	size_t remove(EntityHandle entity)
	{
		return (RemoveOne<T>(entity) + ... + size_t(0));
	}

	template<typename T>
	Sink on_construct() { return Sink(storage<T>().OnConstruct()); }
	template<typename T>
	Sink on_update() { return Sink(storage<T>().OnUpdate()); }
	template<typename T>
	Sink on_destroy() { return Sink(storage<T>().OnDestroy()); }

	// The entities that have every listed type.
	template<typename... T>
	View<T...> view() { return View<T...>(storage<T>()...); }

	// Sorts T's storage now by `compare` (on two elements or on two entity handles); walks then
	// visit the elements in ascending order.
	template<typename T, typename Compare>
	void sort(Compare compare) { storage<T>().sort(std::move(compare)); }

private:
	template<typename T>
	bool Has(EntityHandle entity) const
	{
		const Storage<T>* pool = find_storage<T>();
		return pool && pool->contains(entity);
	}

	template<typename T>
	size_t RemoveOne(EntityHandle entity)
	{
		Storage<T>& pool = storage<T>();
		if (!pool.contains(entity))
			return 0;
		pool.remove(*this, entity);
		return 1;
	}

	void Release(EntityHandle entity);

	// Alive slots hold their own handle; a freed slot holds the index of the next freed slot and
	// the version the index will have when it is reused.
	std::vector<EntityHandle> m_Entities;
	uint32_t m_FreeList = EntityTraits::IndexMask;
	size_t m_FreeCount = 0;

	std::vector<std::unique_ptr<SparseSet>> m_Storages; // by type index
	std::vector<SparseSet*> m_CreationOrder;
};

} // namespace Vorna::ECS
