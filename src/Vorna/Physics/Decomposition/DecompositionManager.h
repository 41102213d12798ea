#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Decomposition/PreFetchedMeshData.h"

#include <cstdint>

namespace Vorna {

class Scene;

namespace Decomposition {

// What the editor shows over the viewport while convex colliders are baked.
struct BakeOverlayState
{
	bool Active = false;          // bakes are queued or running
	uint32_t PendingBakes = 0;    // queued or running
	uint32_t CompletedBakes = 0;  // finished since the queue was last empty
};

} // namespace Decomposition

// Bakes the convex hulls of mesh colliders in the background and flattens meshes for the MuJoCo
// compile. This build has no convex decomposition: the manager bakes nothing, so its overlay is
// never active, and a prefetched mesh is empty. A replacement can be installed (SetInstance), so
// that the editor's preparation can be driven by bakes that take frames. Main thread.
class DecompositionManager
{
public:
	virtual ~DecompositionManager() = default;

	// The installed manager; the built-in one that bakes nothing when none is installed.
	static DecompositionManager& Get();
	// Installs `manager` (not owned; null puts the built-in one back) and returns the one it replaces.
	static DecompositionManager* SetInstance(DecompositionManager* manager);

	// Queues a bake for every entity of `scene` with a decomposition component and a mesh.
	virtual void QueueBakeAll(const Ref<Scene>& scene);
	// Clears the queue and tells running bakes to cancel.
	virtual void StopBakes();
	// Advances the bake tasks by one frame.
	virtual void ProcessBakeTasks();
	virtual Decomposition::BakeOverlayState GetBakeOverlayState() const;
	// The vertices and triangles of the mesh asset `meshHandle`; empty when it has none.
	virtual Decomposition::PreFetchedMeshData PreFetchMeshData(UUID meshHandle);
};

} // namespace Vorna
