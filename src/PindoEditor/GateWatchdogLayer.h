#pragma once

#include "Vorna/Core/Layer.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Vorna {

// Stops the running scene when the external action gate's watchdog gives up on a silent client.
// The watchdog thread only posts the request; the next frame's update runs it on the main thread,
// where scenes may be stopped. Attaching registers the gate's time-out callback, detaching clears it.
// An overlay of the editor application. Main thread, except the callback.
class GateWatchdogLayer : public Layer
{
public:
	// `stopRunningScene` ends Play or Simulate, whichever runs; it is called on the main thread.
	explicit GateWatchdogLayer(std::function<void()> stopRunningScene);

	void OnAttach() override;
	void OnDetach() override;
	// Runs a posted stop: logs "[EditorLayer] Watchdog triggered scene stop — client disconnected."
	// and stops the scene.
	void OnUpdate(Timestep timestep) override;

private:
	std::function<void()> m_StopRunningScene;
	// Shared with the callback, which may still run on the watchdog thread while the layer goes.
	std::shared_ptr<std::atomic<bool>> m_StopPosted = std::make_shared<std::atomic<bool>>(false);
};

} // namespace Vorna
