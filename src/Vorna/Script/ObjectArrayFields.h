#pragma once

#include "Vorna/Script/ScriptStorage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Tessel {
class ManagedObject;
}

namespace Vorna {

// The managed class of a reference field's objects ("Vorna.Entity", "Vorna.Prefab", ...); empty
// for a type that is no reference.
const char* ReferenceClassName(DataType type);
// The field of a reference object that holds its UUID ("ID" of an entity) or handle ("Handle").
const char* ReferenceHandleField(DataType type);

// Array fields whose elements are managed objects, converted from and to the field buffer's
// layout: a reference array as one 64-bit UUID or handle per element (0 for a null element), a
// String array as its texts (a null element reads as ""). Main thread.
std::vector<std::byte> ReadReferenceArray(const Tessel::ManagedObject& object, std::string_view field, DataType type);
std::vector<std::byte> ReadTextArray(const Tessel::ManagedObject& object, std::string_view field);
// Each element becomes a new reference object around its handle; one that `keep` refuses stays
// null. Nothing is written when the reference class is not loaded.
void WriteReferenceArray(const Tessel::ManagedObject& object, std::string_view field, DataType type, std::span<const std::byte> value,
                         const std::function<bool(uint64_t)>& keep);
void WriteTextArray(const Tessel::ManagedObject& object, std::string_view field, std::span<const std::byte> value);

} // namespace Vorna
