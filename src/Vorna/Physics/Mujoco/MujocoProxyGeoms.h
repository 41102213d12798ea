#pragma once

#include "Vorna/Scene/Entity.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

struct mjSpec_;
struct mjsBody_;
struct mjsGeom_;
typedef struct mjSpec_ mjSpec;
typedef struct mjsBody_ mjsBody;
typedef struct mjsGeom_ mjsGeom;

namespace Vorna {

class MujocoSceneAsset;
struct MujocoCompileProgress;

// What the model build hands the geom builders for one proxy body. Filled by the build, read (never
// changed) by the builders.
struct GeomContext
{
	mjSpec* Spec = nullptr;   // the specification being built (mesh assets go into it)
	Entity ProxyEntity;       // the collider entity the body stands for
	glm::vec3 WorldScale = { 1.0f, 1.0f, 1.0f }; // scale of the entity's world transform, engine axes (Y up)
	const MujocoSceneAsset* SceneAsset = nullptr; // the asset being built; gives the Z-up to Y-up rotation
	int32_t GeomPriority = 1;
	int32_t DefaultCondim = 3; // contact dimensionality of boxes, cylinders and meshes whose Condim is negative
	std::array<double, 2> SolImp = { double(0.9f), double(0.95f) }; // contact impedance dmin, dmax
	std::array<double, 2> SolRef = { double(0.004f), 1.0 };         // contact time constant (s), damping ratio
	bool IsRuntime = true; // the model belongs to a runtime scene (proxies are built for no other)
	MujocoCompileProgress* CompileProgress = nullptr; // may be null
};

// Adds to `body` one geom per MuJoCo collider component of the context's entity, in the order box,
// sphere, capsule, cylinder, mesh. A primitive sits at the body's origin, sized by the entity's
// world scale, and is named "pindo_geom_<entity UUID>"; when the entity carries more than one kind,
// the second kind's geom gets "_k1" appended, the third "_k2", and so on, so the names stay unique
// and still lead back to the entity. A mesh collider adds one mesh geom per convex piece
// (AddMeshColliderGeoms). A geom MuJoCo does not add is skipped. Values are MuJoCo's to judge when the model compiles. Runs on the
// thread that builds the model.
void TryAddGeoms(mjsBody* body, GeomContext& context);

// The settings every proxy geom shares: density (only when the entity has a joint: a fixed proxy
// adds no mass), contact type and affinity, friction, priority, solver reference and impedance, and
// the contact dimensionality (a negative Condim falls back to the context's default for boxes,
// cylinders and meshes, to 6 for spheres and capsules). Defined for the five collider components.
template<typename TCollider>
void ApplyCommonGeomSettings(mjsGeom* geom, const TCollider& collider, const GeomContext& context);

} // namespace Vorna
