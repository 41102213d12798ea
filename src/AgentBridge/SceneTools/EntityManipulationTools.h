#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <string>

namespace Vorna {

class Scene;
class Viewport;

// The agent tools that create, select, focus, re-parent, duplicate and reorder entities of the
// scene the tools serve. Each answers with one plain-text reply beginning "SUCCESS: " or
// "ERROR: "; a failure changes nothing. Entities are named by decimal UUID or exact tag. Changes go
// through the scene operations and the selection the hierarchy panel uses, and each successful
// change leaves one record on the editor's undo stack (a reorder to the index the child already has
// leaves none). Main thread.
class EntityManipulationTools
{
public:
	// The most copies one duplicate call makes.
	static constexpr int MaxDuplicateCount = 256;
	// The most entities one duplicate call may create, copies' descendants included: a call is the
	// main thread's work between two frames.
	static constexpr uint64_t MaxDuplicatedEntities = 100000;

	// Creates a root entity named `name` (no tag when empty) at (x, y, z) and makes it the only
	// selected entity.
	static std::string CreateEntity(Ref<Scene> scene, const std::string& name, float x, float y, float z);
	// Makes the entity the only selected one of the scene.
	static std::string SelectEntity(Ref<Scene> scene, const std::string& entityID);
	// Points the viewport's editor camera at the entity's world position; refused without a viewport.
	static std::string FocusCamera(Ref<Scene> scene, Viewport* viewport, const std::string& entityID);
	// Makes `childID` the last child of `parentID`, keeping its place in the world; refuses a loop.
	static std::string ParentEntity(Ref<Scene> scene, const std::string& childID, const std::string& parentID);
	// Makes the entity a root, keeping its place in the world; refuses a root. A parent link that
	// names no entity is cleared, the transform kept as it is.
	static std::string UnparentEntity(Ref<Scene> scene, const std::string& entityID);
	// Makes `count` (1 to MaxDuplicateCount) deep copies of the source beside it, tagged
	// <namePrefix or source name>_01, _02, ..., and selects them. Refused when the copies with
	// their descendants would exceed MaxDuplicatedEntities.
	static std::string DuplicateEntity(Ref<Scene> scene, const std::string& sourceEntityID, int count, const std::string& namePrefix);
	// Moves the child to `newIndex` (clamped) among its parent's children.
	static std::string ReorderChildEntity(Ref<Scene> scene, const std::string& parentID, const std::string& childID, int newIndex);
};

} // namespace Vorna
