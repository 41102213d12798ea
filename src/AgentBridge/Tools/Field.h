#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vorna {

namespace FieldDetail {
template<typename>
struct MemberPointer;
template<typename Record, typename Type>
struct MemberPointer<Type Record::*>
{
	using RecordType = Record;
	using MemberType = Type;
};

template<typename T>
struct IsOptional : std::false_type
{
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};
} // namespace FieldDetail

// One argument of a typed tool's record: the member it fills (`&Args::member`), its JSON key, the
// description and allowed values its schema shows, and the value it takes when the key is absent.
// A record lists its fields as the tuple `schema`, in member order; the schema and the parser are
// both derived from that one list, so they can never disagree.
template<auto MemberPtr, size_t N = 0>
struct Field
{
	using Member = typename FieldDetail::MemberPointer<decltype(MemberPtr)>::MemberType;
	static constexpr auto Pointer = MemberPtr;

	std::string_view Name;                        // the JSON key; equals the member's name
	std::string_view Description;                 // empty writes no "description"
	std::array<std::string_view, N> EnumValues{}; // written as "enum"; never checked by the parser
	std::optional<Member> Default{};              // assigned when the key is absent; never in the schema

	// Required exactly when neither an optional member nor given a default.
	bool IsRequired() const { return !FieldDetail::IsOptional<Member>::value && !Default.has_value(); }
};

} // namespace Vorna
