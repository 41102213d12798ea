#pragma once

namespace Vorna {

class Entity;

// The editor selection as it reaches MuJoCo geoms: selecting a body's entity lights every geom
// that body or a body below it carries, judged through MuJoCo's body tree rather than the entity
// tree. Main thread, while the scene renders.
namespace MujocoSelection {

// True when `geomEntity` (null, or a live entity of its scene) carries a MujocoGeomComponent and
// the MuJoCo scene instance of its nearest ancestor with a MujocoSceneComponent reports the geom's
// body, or a body above it short of the world, selected. False whenever a piece is missing (no
// geom component, no MuJoCo ancestor, no instance, no model, an index out of range). The geom
// entity's own selection is not looked at: the render paths see it through the entity tree.
bool IsGeomHighlightedBySelection(Entity geomEntity);

} // namespace MujocoSelection

} // namespace Vorna
