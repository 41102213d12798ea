#pragma once

#include "Vorna/Physics/Mujoco/MujocoFrame.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"
#include "Vorna/Physics/Mujoco/MujocoProxyIds.h"

struct mjSpec_;
typedef struct mjSpec_ mjSpec;

// The scene's own bodies in a MuJoCo model: a runtime scene's collider entities become bodies
// (with their joints and geoms) and its equality components equality constraints of the parsed
// model specification before it compiles; afterwards the ids the model gave them are read back.
// Every element is named after its entity's UUID in decimal ("pindo_body_", "pindo_joint_",
// "pindo_geom_" and the UUID), and ids are only ever found again by those names.
//
// Runs on the thread that builds the model, on a scene no other thread changes meanwhile.
namespace Vorna {

class MujocoProxySelection;
class MujocoSceneAsset;
struct MujocoCompileProgress;

namespace MujocoSpecProxies {

// Adds a body for every proxy of `selection` to `spec`: under the body of its nearest proxy
// ancestor, else under the world body, at the entity's world pose in `frame` (relative to that
// parent body), so the body's axes are the entity's. Adds the entity's joint (a free joint only
// directly under the world body; elsewhere it is warned about and skipped) and its geoms. Nothing
// when the specification has no world body.
void AddColliderProxies(mjSpec* spec, const MujocoProxySelection& selection, const MujocoFrame& frame, const MujocoSceneAsset& asset,
                        MujocoCompileProgress* progress);

// Adds the equality constraint of every equality entity of `selection`. A connect or weld whose
// other body is 0 ties the body to MuJoCo's world. Anchors and weld relative poses are local to
// the entity, as the body's axes are: positions are scaled by the entity's world scale and never
// turned or offset.
void AddEqualityConstraints(mjSpec* spec, const MujocoProxySelection& selection);

// The ids `model` gave the proxies of `selection`, found by name, and which of them its root owns.
MujocoProxyIdTable ReadProxyIds(const mjModel* model, const MujocoProxySelection& selection);

// Writes `ids` into the collider and joint components of every entity the selection's root owns;
// an owned entity without an entry gets -1.
void WriteOwnedProxyIds(const MujocoProxyIdTable& ids, const MujocoProxySelection& selection);

} // namespace MujocoSpecProxies

} // namespace Vorna
