#pragma once

#include "Vorna/Core/UUID.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Entity;

// What the user has selected, per selection context: an ordered list of selected entity ids each.
// A panel that shows a scene uses the scene's UUID as its context, so the viewport, the entity tree
// and the inspector share one selection per scene. Beside the selection each context keeps the last
// point where a viewport ray hit a mesh and the decomposition detail region being edited.
//
// Each entity that joins or leaves a selection through Select, Deselect(entityID),
// DeselectWithEvent or either DeselectAll is announced with a SelectionChangedEvent queued on the
// application's main-thread event queue; it reaches the layers in a later pass of the main loop,
// after the whole change. Without an application nothing is queued.
//
// Contexts are created on first use and never removed. Main thread only; nothing is locked.
class SelectionManager
{
public:
	// The last mesh hit of a viewport ray in a context.
	struct MeshHitInfo
	{
		UUID EntityID = 0;                 // the entity whose mesh was hit
		glm::vec3 HitPoint = { 0, 0, 0 };  // the hit point, world space
		uint32_t SubmeshIndex = 0;         // the submesh that was hit
		bool Valid = false;                // true in a stored hit
	};

	// The decomposition detail region selected for editing in a context.
	struct DetailRegionSelection
	{
		UUID EntityID = 0;       // the entity whose detail region is selected
		int32_t RegionIndex = -1; // index in that entity's list of detail regions; -1 = none
		bool Valid = false;      // true in a stored selection
	};

	// Adds the entity at the end of the context's selection and announces it; nothing when it is
	// selected there already.
	static void Select(UUID context, UUID entityID);
	// Removes the entity from the first context (in the table's order) that holds it and announces
	// it; other contexts that also hold it keep it.
	static void Deselect(UUID entityID);
	// Removes the entity from the context's selection, keeping the others' order; announces nothing.
	static void Deselect(UUID context, UUID entityID);
	// As Deselect(context, entityID), announcing the removal when the entity was selected there. A
	// scene deselects the entities it destroys this way, in its own context only: a play copy
	// shares its entities' ids with the edited scene and must not clear the edited scene's selection.
	static void DeselectWithEvent(UUID context, UUID entityID);
	// Empties every context's selection (announcing each entity, context by context, in selection
	// order) and clears every selected detail region. Last mesh hits stay.
	static void DeselectAll();
	// The same for one context.
	static void DeselectAll(UUID context);

	// True when any context holds the entity.
	static bool IsSelected(UUID entityID);
	// True when the context holds the entity.
	static bool IsSelected(UUID context, UUID entityID);
	// True when the entity or one of its ancestors is selected in any context; false for an invalid entity.
	static bool IsEntityOrAncestorSelected(Entity entity);
	// The same within one context.
	static bool IsEntityOrAncestorSelected(UUID context, Entity entity);

	// The id at `index` of the context's selection (0 is the first selected). An index at or past
	// the count is a broken invariant (fatal): callers check GetSelectionCount first.
	static UUID GetSelection(UUID context, size_t index);
	static size_t GetSelectionCount(UUID context);
	// The context's selection in selection order; a context never used reads as empty.
	static const std::vector<UUID>& GetSelections(UUID context);

	// Stores the context's last mesh hit, replacing an earlier one.
	static void SetLastMeshHit(UUID context, const MeshHitInfo& hit);
	// The stored hit, or one with Valid false and everything else zero.
	static MeshHitInfo GetLastMeshHit(UUID context);
	static void ClearLastMeshHit(UUID context);

	// Stores the context's selected detail region, replacing an earlier one.
	static void SetSelectedDetailRegion(UUID context, const DetailRegionSelection& selection);
	// The stored selection, or one with RegionIndex -1 and Valid false.
	static DetailRegionSelection GetSelectedDetailRegion(UUID context);
	static void ClearSelectedDetailRegion(UUID context);

private:
	// Queues the announcement on the application's event queue; nothing without an application.
	static void Announce(UUID context, UUID entityID, bool selected);
	static void DeselectAllOf(UUID context, std::vector<UUID>& selection);

	static std::unordered_map<UUID, std::vector<UUID>> s_Contexts;
	static std::unordered_map<UUID, MeshHitInfo> s_LastMeshHits;
	static std::unordered_map<UUID, DetailRegionSelection> s_SelectedDetailRegions;
};

} // namespace Vorna
