#pragma once

namespace Vorna {

class EditorLayer;

// Removes the project's collider cache files that no scene, prefab or collider asset refers to any
// more (see StaleColliderCache.h): silently after a content pack is removed, or through the
// "Remove Stale Colliders (Cache)" dialog, where the user reviews the findings first.
class CollidersManager
{
public:
	// Scans and deletes on a thread of its own and logs the outcome ("Colliders: ..."); returns at
	// once. Dropped while an earlier clean-up still runs. When a scene or prefab failed to parse it
	// deletes nothing, since the cache files only that file used would look stale. Main thread.
	static void StartRemoveStaleCollidersCleanupAsync();
	// True from an accepted clean-up until its thread has logged the outcome. Any thread.
	static bool IsCleanupInFlight();

	// Opens the review dialog over `editorLayer`. Main thread.
	static void ShowRemoveStaleCollidersPopup(EditorLayer& editorLayer);
};

} // namespace Vorna
