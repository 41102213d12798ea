#pragma once

#include "Vorna/Serialization/TypeDescription.h"

#include <cstdint>

namespace YAML {
class Emitter;
class Node;
} // namespace YAML

// Generic YAML and binary forms of described types (TypeDescription.h): one writer and one reader
// walk a type's members in description order. A described type T provides
// `static const Type::Description& GetTypeDescription()`. Any thread, one object at a time.
namespace Vorna {

class StreamReader;
class StreamWriter;

namespace Serialization {

// Bits of the writer's options.
enum EYAMLOptions : uint32_t
{
	EYAMLOptions_None = 0,
	EYAMLOptions_WrapInMap = 1u << 0 // open and close the enclosing document map around the type's key
};

// A set of members by their index in the description (bit i: member i).
using MemberSet = uint64_t;

// Writes the object as a map of its members under the key of the type's name; an enumeration
// value without a name is written as an empty string. Returns true.
bool SerializeDescribed(const Type::Description& description, const void* object, YAML::Emitter& out, uint32_t options);
// Reads the object from a map holding the type's name as a key, or from a node tagged with the
// type's name. Members missing from the node keep their values; a value that does not convert is
// logged and keeps its value too. False when there is no data to read or a present member did not
// convert. `storedMembers`, when given, receives the members that were stored.
bool DeserializeDescribed(const Type::Description& description, void* object, const YAML::Node& node, MemberSet* storedMembers = nullptr);
// Copies the chosen members from `source` to `target`, both of the described type.
void CopyMembers(const Type::Description& description, void* target, const void* source, MemberSet members);

template<typename T>
bool Serialize(const T& object, YAML::Emitter& out, uint32_t options)
{
	return SerializeDescribed(T::GetTypeDescription(), &object, out, options);
}

template<typename T>
bool Deserialize(T& object, const YAML::Node& node, MemberSet* storedMembers = nullptr)
{
	return DeserializeDescribed(T::GetTypeDescription(), &object, node, storedMembers);
}

namespace Impl {

// The binary record: each member's little-endian bytes in description order, no padding, no
// length and no version. False when the stream failed.
bool SerializeDescribedBinary(const Type::Description& description, StreamWriter& stream, const void* object);
bool DeserializeDescribedBinary(const Type::Description& description, StreamReader& stream, void* object);
// Bytes of the binary record.
uint64_t GetDescribedBinarySize(const Type::Description& description);

template<typename T>
bool SerializeByType(StreamWriter* stream, const T& object)
{
	return SerializeDescribedBinary(T::GetTypeDescription(), *stream, &object);
}

template<typename T>
bool DeserializeByType(StreamReader* stream, T& object)
{
	return DeserializeDescribedBinary(T::GetTypeDescription(), *stream, &object);
}

} // namespace Impl

} // namespace Serialization

} // namespace Vorna
