#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace Vorna {

class Entity;

using CreateComponentFunction = std::function<void(Entity&)>;
using HasComponentFunction = std::function<bool(Entity&)>;
using RemoveComponentFunction = std::function<void(Entity&)>;

// What managed code can do with a component by its managed type, keyed by the type's id in the
// core assembly that is loaded. The three maps always hold the same keys. Written only while the
// scripting API is bound; read by internal calls on the thread that runs managed code.
extern std::unordered_map<int32_t, CreateComponentFunction> s_CreateComponentFuncs;
extern std::unordered_map<int32_t, HasComponentFunction> s_HasComponentFuncs;
extern std::unordered_map<int32_t, RemoveComponentFunction> s_RemoveComponentFuncs;

} // namespace Vorna
