#pragma once

#include "Tessel/Array.h"
#include "Tessel/String.h"
#include "Tessel/TypeCache.h"

#include <glm/fwd.hpp>

#include <cstdint>

// The values internal calls exchange with managed code. Vectors, quaternions, matrices and records
// travel by pointer; managed code lays out the same structs field by field.
namespace Vorna::InternalCalls {

// A transform as scripts see it: translation, rotation as Euler angles in radians, and scale.
struct Transform
{
	float Translation[3] = { 0.0f, 0.0f, 0.0f };
	float Rotation[3] = { 0.0f, 0.0f, 0.0f }; // radians
	float Scale[3] = { 1.0f, 1.0f, 1.0f };
};
static_assert(sizeof(Transform) == 9 * sizeof(float), "a Transform record is nine floats");

} // namespace Vorna::InternalCalls
