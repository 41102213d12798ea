#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Editor/EditorOperation.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <vector>

namespace Vorna {

// The re-parenting of entities. Unlike the other records it performs its own change: the creator
// fills each pair with the new parent, leaves the local transform empty, applies the record once
// and then pushes it. Each Apply moves every entity to the pair's parent and stores the parent,
// local matrix and place among its siblings it had before, so the next Apply moves it back to
// exactly where it was.
class EntitySetParent : public EditorOperation
{
public:
	struct Pair
	{
		UUID EntityID;  // the entity to move
		UUID ParentID;  // its parent after the next Apply; 0, or an id that names no entity, makes it a root
		std::optional<glm::mat4> LocalTransform; // its local matrix after the next Apply; empty keeps its world placement
		std::optional<size_t> ChildIndex; // its place among the parent's children after the next Apply; empty appends
	};

	EntitySetParent(UUID sceneID, std::vector<Pair> pairs) : m_SceneID(sceneID), m_Pairs(std::move(pairs)) {}

	// Moves each entity in list order; a pair whose entity already has the pair's parent is left
	// as it is. When the scene is gone or any pair's entity is missing, nothing changes and a
	// warning is logged.
	void Apply() override;

	const std::vector<Pair>& GetPairs() const { return m_Pairs; }

private:
	UUID m_SceneID;
	std::vector<Pair> m_Pairs;
};

} // namespace Vorna
