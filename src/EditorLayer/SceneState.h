#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// Where the editor's scene is in its life: edited, running as a copy, or on its way there.
enum class SceneState : int32_t
{
	Edit = 0,      // the edited scene is shown and changed
	Play = 1,      // a runtime copy of the edited scene runs
	Pause = 2,     // the runtime copy is frozen and still drawn
	Simulate = 3,  // a simulation copy of the edited scene runs
	Preparing = 4, // colliders are baked and MuJoCo models compiled before Play or Simulate
	Loading = 5    // a scene file is read on a worker thread
};

// The state's name as logs and the harness show it ("Edit", "Play", ...).
constexpr std::string_view SceneStateName(SceneState state)
{
	switch (state)
	{
		case SceneState::Edit: return "Edit";
		case SceneState::Play: return "Play";
		case SceneState::Pause: return "Pause";
		case SceneState::Simulate: return "Simulate";
		case SceneState::Preparing: return "Preparing";
		case SceneState::Loading: return "Loading";
	}
	return "Unknown";
}

} // namespace Vorna
