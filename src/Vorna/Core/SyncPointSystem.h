#pragma once

#include <cstdint>

namespace Vorna {

class Scene;
struct StepContext;

// Marks the simulation steps at which a scene's systems are in step with one another, so scripts
// can start an episode (a reset, a recording) on exactly such a step. Its OnTick is bound to one
// runner of the scene's time manager: every step of that runner is a sync point. Main thread.
class SyncPointSystem
{
public:
	// No tick yet. The scene must outlive the system.
	explicit SyncPointSystem(Scene* scene);

	// Records the scene's simulated clock (the start of the current deterministic step).
	void OnTick(const StepContext& context);
	// True from a tick until the end of the deterministic step it happened in.
	bool IsAtSyncPoint() const;
	// Forgets every tick.
	void Reset();
	// The bound runner's frequency in hertz; 0 when the scene's sync-point setting is disabled.
	double GetSyncHz() const;

	// Ticks since construction or the latest Reset.
	uint64_t GetTickCount() const { return m_TickCount; }
	// Simulated nanoseconds at the latest tick; -1 before any.
	int64_t GetSyncPoint() const { return m_SyncPoint; }

private:
	Scene* m_Scene;
	int64_t m_SyncPoint = -1;
	uint64_t m_TickCount = 0;
};

} // namespace Vorna
