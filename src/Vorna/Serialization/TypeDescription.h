#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

// A type's static description: its name and its members in order, each with its name, its kind
// and access to it in an object. Generic writers and readers (DescribedTypeSerialization.h) walk
// it, so a described type gets its YAML and binary forms without code of its own. Descriptions
// are constants built with the program; any thread may read them.
namespace Vorna::Type {

enum class MemberKind : uint8_t
{
	Float,  // IEEE single precision, 4 bytes
	Bool,   // one byte, 0 or 1
	Enum32  // a 32-bit enumeration, written in text by its enumerators' names
};

// The name of one value of an enumeration member.
struct EnumeratorName
{
	int32_t Value = 0;
	std::string_view Name;
};

struct Member
{
	std::string_view Name;
	MemberKind Kind = MemberKind::Float;
	void* (*Access)(void* object) = nullptr;     // the member inside an object of the described type
	std::span<const EnumeratorName> Enumerators; // Enum32 only
};

struct Description
{
	std::string_view Name;
	std::span<const Member> Members;
};

// Bytes the binary form gives a member.
constexpr uint32_t GetMemberSize(MemberKind kind)
{
	return kind == MemberKind::Bool ? 1 : 4;
}

namespace Detail {

template<auto Pointer>
struct MemberPointer;

template<typename C, typename M, M C::*Pointer>
struct MemberPointer<Pointer>
{
	using Class = C;
	using Type = M;
};

template<auto Pointer>
void* AccessMember(void* object)
{
	using Class = typename MemberPointer<Pointer>::Class;
	return &(static_cast<Class*>(object)->*Pointer);
}

} // namespace Detail

// The description of a data member of type float, bool or a 32-bit enumeration (which needs its
// enumerators' names).
template<auto Pointer>
constexpr Member MakeMember(std::string_view name, std::span<const EnumeratorName> enumerators = {})
{
	using M = typename Detail::MemberPointer<Pointer>::Type;
	static_assert(std::is_same_v<M, float> || std::is_same_v<M, bool> || (std::is_enum_v<M> && sizeof(M) == 4), "described members are float, bool or 32-bit enumerations");
	MemberKind kind = MemberKind::Enum32;
	if constexpr (std::is_same_v<M, float>)
		kind = MemberKind::Float;
	else if constexpr (std::is_same_v<M, bool>)
		kind = MemberKind::Bool;
	return Member{ name, kind, &Detail::AccessMember<Pointer>, enumerators };
}

} // namespace Vorna::Type
