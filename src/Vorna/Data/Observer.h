#pragma once

namespace Vorna {

class Scene;
struct StepContext;

namespace Data {

// A scene's recording controller. Recording sessions, episodes and their writers come with the
// data-recording subsystem; until then no session ever starts, so the step calls have nothing to
// record. Made and destroyed with its scene. Main thread.
class Observer
{
public:
	// Bound to the scene, which outlives it.
	explicit Observer(Scene* scene) : m_Scene(scene) {}

	// Per step while an episode records: feeds the data recorder.
	void OnUpdateData(const StepContext&) {}
	// Per step while an episode records: lets the camera recorder render and queue frames.
	void OnUpdateCameraData(const StepContext&) {}
	// Ends a running recording session; nothing when idle.
	void StopSession() {}

	Scene* GetScene() const { return m_Scene; }

private:
	Scene* m_Scene;
};

} // namespace Data

} // namespace Vorna
