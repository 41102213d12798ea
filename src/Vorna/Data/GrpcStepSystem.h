#pragma once

#include <cstdint>
#include <memory>

namespace Vorna {

class GrpcCaptureState;
class Scene;

// The per-step captures that outside clients queue on a scene: at the capture point of a step it
// draws the submitted camera requests through the installed picture source and hands the frames to
// the waiting client. Made and destroyed with its scene. Main thread, except GetCaptureState.
class GrpcStepSystem
{
public:
	// Sides above this are clamped: a client cannot make the editor allocate without bound.
	static constexpr uint32_t MaxCaptureSide = 4096;

	// Bound to the scene, which outlives it.
	explicit GrpcStepSystem(Scene* scene);
	~GrpcStepSystem();

	// At the capture point of a step: takes the submitted requests and, when there were any,
	// captures each (skipping unknown entities, entities without a camera and failed pictures) and
	// delivers the frames, possibly none. Nothing is delivered when nothing was submitted.
	void CaptureObservations();
	// Releases a waiting client with no frames.
	void Reset();

	// The hand-over point. Shared, so a client that waits keeps it alive even when the scene goes
	// away meanwhile. Any thread.
	std::shared_ptr<GrpcCaptureState> GetCaptureState() const { return m_State; }
	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
	std::shared_ptr<GrpcCaptureState> m_State;
	uint64_t m_CapturePoints = 0; // capture points that had requests, numbering the pictures' steps
};

} // namespace Vorna
