#pragma once

#include "Vorna/Core/TimeManager.h"

#include <vector>

namespace YAML {
class Emitter;
}

namespace Vorna {

class Scene;

// The runner a binding is written with, given the runner list the file holds. A binding keeps what
// it was set to, so that it reads back the same: a binding on no listed runner (id 255, or an id
// no runner has) whose name and frequency exactly match a listed runner takes that runner's id; a
// binding with only the placeholder name "UnnamedRunner" on a listed runner id takes that runner's
// name and frequency; everything else is written as it is, also when its name and frequency name
// another runner than its id (the sync point names a runner that play start creates). Phase and
// priority are never changed. Any thread.
TimeManager::RunnerRegistration ResolveRunnerBinding(const TimeManager::RunnerRegistration& registration,
	const std::vector<TimeManager::RunnerConfig>& runners);

// Writes the "SceneSettings" key and its map: timing, runners, step-system bindings, MuJoCo,
// recording, the editor camera when asked for, and renderer settings. Main thread.
void EmitSceneSettings(YAML::Emitter& out, const Scene& scene, bool includeEditorCamera);

} // namespace Vorna
