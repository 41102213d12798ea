#pragma once

#include <cstdint>
#include <type_traits>

namespace Tessel {

struct String;

// The code given for each argument of a call into managed code. Unknown (0) values are passed by
// address as they lie in memory: structs, arrays and ManagedObject handles.
enum class ManagedType : int32_t
{
	Unknown = 0,
	SByte = 1,
	Byte = 2,
	Short = 3,
	UShort = 4,
	Int = 5,
	UInt = 6,
	Long = 7,
	ULong = 8,
	Float = 9,
	Double = 10,
	Bool = 11,
	String = 12,
	Pointer = 13,
};

template<typename T>
constexpr ManagedType GetManagedType()
{
	using U = std::remove_cvref_t<T>;
	if constexpr (std::is_same_v<U, bool>) return ManagedType::Bool;
	else if constexpr (std::is_same_v<U, int8_t>) return ManagedType::SByte;
	else if constexpr (std::is_same_v<U, uint8_t>) return ManagedType::Byte;
	else if constexpr (std::is_same_v<U, int16_t>) return ManagedType::Short;
	else if constexpr (std::is_same_v<U, uint16_t>) return ManagedType::UShort;
	else if constexpr (std::is_same_v<U, int32_t>) return ManagedType::Int;
	else if constexpr (std::is_same_v<U, uint32_t>) return ManagedType::UInt;
	else if constexpr (std::is_same_v<U, int64_t>) return ManagedType::Long;
	else if constexpr (std::is_same_v<U, uint64_t>) return ManagedType::ULong;
	else if constexpr (std::is_same_v<U, float>) return ManagedType::Float;
	else if constexpr (std::is_same_v<U, double>) return ManagedType::Double;
	else if constexpr (std::is_same_v<U, String>) return ManagedType::String;
	else if constexpr (std::is_pointer_v<U>) return ManagedType::Pointer;
	else return ManagedType::Unknown;
}

// Access codes of members as the accessibility queries return them.
enum class TypeAccessibility : int32_t
{
	Public = 0,
	Private = 1,
	Protected = 2,
	Internal = 3,
	ProtectedPublic = 4,
	PrivateProtected = 5,
};

} // namespace Tessel
