#pragma once

#include "Vorna/Core/UUID.h"

#include "Tessel/Array.h"

#include <cstdint>
#include <span>

namespace Vorna::InternalCalls {

// The IDs as an array handed over to managed code (its block is the managed side's to free); an
// empty list, or a block the allocator refuses, gives the empty array. Any thread.
Tessel::Array<uint64_t> MakeIdArray(std::span<const UUID> ids);

} // namespace Vorna::InternalCalls
