#pragma once

namespace Vorna {

class Scene;

// The per-step captures that outside clients queue on a scene. Capturing comes with the
// data-recording subsystem; until then no client can queue a capture, so a step has none to take.
// Made and destroyed with its scene. Main thread.
class GrpcStepSystem
{
public:
	// Bound to the scene, which outlives it.
	explicit GrpcStepSystem(Scene* scene) : m_Scene(scene) {}

	// At the capture point of a step: renders the queued camera captures and hands them over.
	void CaptureObservations() {}
	// Releases waiting callers without frames and resets the capture pool.
	void Reset() {}

	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
};

} // namespace Vorna
