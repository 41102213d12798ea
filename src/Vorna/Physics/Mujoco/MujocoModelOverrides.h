#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

namespace Vorna {

class Scene;

// The fixed changes a runtime scene makes to every model it builds, after a compile as after a
// cache load (the cache holds the model without them), so the result never depends on the cache:
// - the time step, 1 / (MuJoCo runner frequency x substeps in the substep mode, else 1); a runner
//   of 0 Hz, or 0 substeps in the substep mode, keeps the model's own time step with a warning;
// - elliptic friction cones (pyramidal ones make contacts stick like Velcro) and impratio 1;
// - when the scene's MuJoCo settings opt in, stiffer gains, armature and contact settings for
//   robots that use the Piper arm's actuator, joint and body names ("gripper", "joint1" to
//   "joint3", "joint7", "joint8", "link7", "link8").
// Each step is logged on the editor application logger. Main thread or the compile job.
void ApplyMujocoModelOverrides(mjModel* model, const Scene& scene);

} // namespace Vorna
