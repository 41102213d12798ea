#pragma once

#include "Vorna/Core/Layer.h"

#include <cstdint>

namespace Vorna {

// Ends the run through the window's close path when it is asked from outside the window: by a
// termination signal, or by the frame budget of "--frames=N" running out. The request reaches the
// application as a WindowCloseEvent, so the close callbacks and the layers see it as they see the
// window's close button. An overlay, so it counts every frame after the editor's work. Main thread.
class CloseRequestLayer : public Layer
{
public:
	// `frameLimit`: frames to run before closing; 0 runs until closed.
	explicit CloseRequestLayer(uint64_t frameLimit);

	void OnUpdate(Timestep timestep) override;

	uint64_t GetFramesRun() const { return m_FramesRun; }

private:
	uint64_t m_FrameLimit;
	uint64_t m_FramesRun = 0;
};

} // namespace Vorna
