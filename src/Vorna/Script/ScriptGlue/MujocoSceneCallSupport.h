#pragma once

#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <cstdint>
#include <string_view>

namespace Tessel {
struct String;
} // namespace Tessel

namespace Vorna {
class MujocoSceneInstance;
struct MujocoSceneComponent;
} // namespace Vorna

// What the MujocoSceneComponent calls share: finding the entity's simulation and bounding indices.
// Main thread.
namespace Vorna::InternalCalls::MujocoCalls {

// What a call reaches of the entity's MuJoCo simulation; a part that does not exist is null, and
// so is everything after a missing part (no model without an instance, no data without a model).
struct Target
{
	MujocoSceneComponent* Component = nullptr;
	MujocoSceneInstance* Instance = nullptr;
	mjModel* Model = nullptr;
	mjData* Data = nullptr;
};

// The simulation of the entity `entityID` of the current scene. A stale UUID or an entity without a
// MujocoSceneComponent is reported under the call's name (once per call and entity per play run);
// a missing instance, model or data is not: the calls answer their defaults quietly.
Target FindTarget(std::string_view call, uint64_t entityID);

// The id of the object of MuJoCo type `objectType` named exactly `name`; -1 without a model, for
// null text or when no object has the name (MuJoCo finds no unnamed object by the empty name).
int32_t FindNamedId(const mjModel* model, int objectType, const Tessel::String& name);

// True when `index` addresses one of `count` objects. Indices are unsigned 32-bit and compared
// against the low 32 bits of MuJoCo's 64-bit count.
inline bool IsBelow(uint32_t index, int64_t count)
{
	return index < static_cast<uint32_t>(count);
}

} // namespace Vorna::InternalCalls::MujocoCalls
