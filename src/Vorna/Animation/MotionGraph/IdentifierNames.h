#pragma once

#include "Vorna/Core/Identifier.h"

#include <string>
#include <string_view>

// The display names of motion graph identifiers. An identifier keeps only its hash once it has
// crossed into a running graph or a script; panels and reports that list a graph's inputs look
// the names up here. Filled when a graph is compiled. Any thread.
namespace Vorna::MotionGraph {

// Stores `name` under the identifier's hash, replacing an earlier name of the same hash.
void RegisterIdentifier(const Identifier& id, std::string_view name);
// Stores the name the identifier was made from; an identifier made from a hash adds nothing.
void RegisterIdentifier(const Identifier& id);
// The stored name, or an empty text when none is stored.
std::string GetName(const Identifier& id);

} // namespace Vorna::MotionGraph
