#pragma once

#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace Vorna {

// A read-only look at a scene's table from UUID to entity. The scene stores bare registry handles
// (every entry has the same scene), which keeps the table's nodes small and its lookups fast; the
// view hands out whole Entity values, as pairs of UUID and Entity. Valid while the scene lives and
// its table is not changed.
class EntityMapView
{
public:
	using Table = std::unordered_map<UUID, ECS::EntityHandle>;
	using value_type = std::pair<UUID, Entity>;

	class Iterator
	{
	public:
		using value_type = EntityMapView::value_type;
		using difference_type = std::ptrdiff_t;

		// What -> points at: the pair itself, kept alive for the expression.
		struct Arrow
		{
			value_type Value;
			const value_type* operator->() const { return &Value; }
		};

		Iterator() = default;
		Iterator(Table::const_iterator position, Scene* scene) : m_Position(position), m_Scene(scene) {}

		value_type operator*() const { return { m_Position->first, Entity(m_Position->second, m_Scene) }; }
		Arrow operator->() const { return { **this }; }
		Iterator& operator++()
		{
			++m_Position;
			return *this;
		}
		Iterator operator++(int)
		{
			Iterator before = *this;
			++m_Position;
			return before;
		}
		bool operator==(const Iterator& other) const { return m_Position == other.m_Position; }

	private:
		Table::const_iterator m_Position;
		Scene* m_Scene = nullptr;
	};

	EntityMapView(const Table& table, Scene* scene) : m_Table(&table), m_Scene(scene) {}

	Iterator begin() const { return { m_Table->begin(), m_Scene }; }
	Iterator end() const { return { m_Table->end(), m_Scene }; }
	size_t size() const { return m_Table->size(); }
	bool empty() const { return m_Table->empty(); }
	bool contains(UUID id) const { return m_Table->contains(id); }

private:
	const Table* m_Table;
	Scene* m_Scene;
};

} // namespace Vorna
