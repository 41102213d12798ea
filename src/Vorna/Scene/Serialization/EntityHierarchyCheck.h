#pragma once

#include <cstdint>
#include <span>

namespace Vorna {

class Entity;
class Scene;

// Makes the hierarchy links of freshly read entities safe to walk. A file can name parents and
// children that are not in the scene, list a child twice or under the wrong parent, or link
// entities in a loop; the scene's walks (destruction, world transforms, descendant searches)
// would then recurse without end or reach dead entities. Each repair is logged under the tag
// "SceneSerializer".
class EntityHierarchyCheck
{
public:
	// Repairs the links of `entities` (valid entities of `scene`, each with a RelationshipComponent):
	//   - a parent that is not in the scene, or the entity itself, is dropped: the entity becomes a root;
	//   - a child is kept only when it is in the scene, is not the entity itself, is listed once and
	//     names the entity as its parent (the parent link decides);
	//   - an entity missing from its parent's children is appended to them;
	//   - a loop of parent links is cut where the walk first meets it: that entity becomes a root.
	// Returns the number of repairs. Entities outside `entities` change only by the appending
	// above and the cutting of loops. The caller's thread; the scene must not be used elsewhere.
	static uint32_t Repair(Scene& scene, std::span<const Entity> entities);
};

} // namespace Vorna
