#pragma once

// The value forms of scene and prefab files, shared by their writers and readers. This is the one
// header that brings yaml-cpp into the scene code: include it from .cpp files only.
//
// yaml-cpp formats and parses numbers through streams that follow the process's global C++
// locale, so a German locale would write "1,5" and "12.345" and read them back wrong. Every number
// of a scene file therefore goes through the number text functions (NumberText.h, brought in here
// under this namespace), which never look at the locale.

#include "Vorna/Core/UUID.h"
#include "Vorna/Utilities/NumberText.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <yaml-cpp/yaml.h>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

namespace Vorna::SceneYaml {

// --- Number text (any thread) ---

using NumberText::FileInteger;
using NumberText::FormatDouble;
using NumberText::FormatFloat;
using NumberText::FormatInteger;
using NumberText::ParseDouble;
using NumberText::ParseFloat;
using NumberText::ParseInteger;

// --- Reading nodes (any thread) ---

// The node's value when it is a scalar that converts; empty otherwise (undefined, null, sequence,
// map or other text). T: bool, std::string, an integer type, float or double.
template<typename T>
std::optional<T> TryAs(const YAML::Node& node);
// The node's value; throws YAML::BadConversion ("bad conversion") when it does not convert.
template<typename T>
T As(const YAML::Node& node);
// The node's value, or `fallback` when the node is undefined or does not convert.
template<typename T>
T As(const YAML::Node& node, const T& fallback);

// The node's decimal integer brought into T's range: a value past either end of the range becomes
// that end, and `clamped` is set. Throws YAML::BadConversion for anything else, a number beyond
// 64 bits included. For values a reader keeps rather than refuses when they are too large.
template<FileInteger T>
T AsClampedInteger(const YAML::Node& node, bool& clamped);

// A one-byte value in character form: the code of the scalar's first character (0 to 255),
// followed by nothing but white space. Empty for anything else (not a scalar, empty, more text, a
// character above 255). The digit 3 reads as 51.
std::optional<uint8_t> TryAsByteCharacter(const YAML::Node& node);
// The same; throws YAML::BadConversion when it does not convert.
uint8_t AsByteCharacter(const YAML::Node& node);

// --- Writing (the thread that owns the emitter) ---

// Emit one value at the emitter's current position in its scene-file form.
void Emit(YAML::Emitter& out, float value);
void Emit(YAML::Emitter& out, double value);
void Emit(YAML::Emitter& out, bool value);
void Emit(YAML::Emitter& out, std::string_view value);
inline void Emit(YAML::Emitter& out, const std::string& value) { Emit(out, std::string_view(value)); }
inline void Emit(YAML::Emitter& out, const char* value) { Emit(out, std::string_view(value)); }
// Through the file encoder: 0 for the handle of a memory-only asset (see YAML::convert<UUID>).
void Emit(YAML::Emitter& out, UUID value);
// Flow sequences [x, y], [x, y, z], [x, y, z, w].
void Emit(YAML::Emitter& out, const glm::vec2& value);
void Emit(YAML::Emitter& out, const glm::vec3& value);
void Emit(YAML::Emitter& out, const glm::vec4& value);
// Flow sequence [w, x, y, z].
void Emit(YAML::Emitter& out, const glm::quat& value);
template<FileInteger T>
void Emit(YAML::Emitter& out, T value)
{
	out << FormatInteger(value);
}

// "key: value" inside an open block map.
template<typename T>
void EmitKeyValue(YAML::Emitter& out, std::string_view key, const T& value)
{
	out << YAML::Key << std::string(key) << YAML::Value;
	Emit(out, value);
}

// "key:" and a block sequence with one map per item, filled by `writeItem(item)`.
template<typename Range, typename WriteItem>
void EmitMapSequence(YAML::Emitter& out, std::string_view key, const Range& items, WriteItem&& writeItem)
{
	out << YAML::Key << std::string(key) << YAML::Value << YAML::BeginSeq;
	for (const auto& item : items)
	{
		out << YAML::BeginMap;
		writeItem(item);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;
}

// A one-byte enumeration in its character form: a letter bare; a double quote, backslash, tab,
// newline or backspace as a backslash escape in double quotes; another printable character in
// double quotes; any other byte as "\xNN" (lower-case hexadecimal) in double quotes.
void EmitByteCharacter(YAML::Emitter& out, uint8_t value);

} // namespace Vorna::SceneYaml

namespace YAML {

// Scene-file identifiers and asset handles. Encoding writes the unsigned decimal value, or 0 when
// the active project's asset manager holds the handle as a memory-only asset (such assets have no
// file and must never be referenced from one); without an active asset manager the value is
// written as it is. Decoding takes a defined scalar holding an unsigned 64-bit integer; another
// kind of node does not convert, a scalar with other text throws BadConversion.
template<>
struct convert<Vorna::UUID>
{
	static Node encode(const Vorna::UUID& value);
	static bool decode(const Node& node, Vorna::UUID& value);
};

// Float vectors as flow sequences of exactly 2, 3 or 4 numbers. A node of another kind or length
// does not convert; an element that is not a number throws BadConversion.
template<>
struct convert<glm::vec2>
{
	static Node encode(const glm::vec2& value);
	static bool decode(const Node& node, glm::vec2& value);
};

template<>
struct convert<glm::vec3>
{
	static Node encode(const glm::vec3& value);
	static bool decode(const Node& node, glm::vec3& value);
};

template<>
struct convert<glm::vec4>
{
	static Node encode(const glm::vec4& value);
	static bool decode(const Node& node, glm::vec4& value);
};

// Quaternions as flow sequences [w, x, y, z], with the same outcomes as the vectors.
template<>
struct convert<glm::quat>
{
	static Node encode(const glm::quat& value);
	static bool decode(const Node& node, glm::quat& value);
};

// A set of 64-bit values as a block sequence; reading collapses duplicates. A node that is not a
// sequence does not convert; an element that is not an unsigned 64-bit integer throws.
template<>
struct convert<std::unordered_set<uint64_t>>
{
	static Node encode(const std::unordered_set<uint64_t>& value);
	static bool decode(const Node& node, std::unordered_set<uint64_t>& value);
};

} // namespace YAML

// --- Template definitions ---

namespace Vorna::SceneYaml {

namespace Detail {
std::optional<bool> ParseBool(std::string_view text);
[[noreturn]] void ThrowBadConversion(const YAML::Node& node);
} // namespace Detail

template<typename T>
std::optional<T> TryAs(const YAML::Node& node)
{
	if (!node.IsDefined() || !node.IsScalar())
		return std::nullopt;
	const std::string& text = node.Scalar();
	if constexpr (std::same_as<T, std::string>)
		return text;
	else if constexpr (std::same_as<T, bool>)
		return Detail::ParseBool(text);
	else if constexpr (std::same_as<T, float>)
		return ParseFloat(text);
	else if constexpr (std::same_as<T, double>)
		return ParseDouble(text);
	else
	{
		static_assert(FileInteger<T>, "TryAs reads bool, std::string, integers, float and double");
		return ParseInteger<T>(text);
	}
}

template<typename T>
T As(const YAML::Node& node)
{
	std::optional<T> value = TryAs<T>(node);
	if (!value)
		Detail::ThrowBadConversion(node);
	return *value;
}

template<typename T>
T As(const YAML::Node& node, const T& fallback)
{
	return TryAs<T>(node).value_or(fallback);
}

template<FileInteger T>
T AsClampedInteger(const YAML::Node& node, bool& clamped)
{
	// Every decimal integer that fits 64 bits is one of these two.
	const std::optional<int64_t> signedValue = TryAs<int64_t>(node);
	const std::optional<uint64_t> largeValue = signedValue ? std::nullopt : TryAs<uint64_t>(node);
	if (!signedValue && !largeValue)
		Detail::ThrowBadConversion(node);

	constexpr T Lowest = std::numeric_limits<T>::min();
	constexpr T Highest = std::numeric_limits<T>::max();
	clamped = true;
	if (largeValue || (*signedValue > 0 && uint64_t(*signedValue) > uint64_t(Highest)))
		return Highest;
	if (*signedValue < 0 && (std::is_unsigned_v<T> || *signedValue < int64_t(Lowest)))
		return Lowest;
	clamped = false;
	return T(*signedValue);
}

} // namespace Vorna::SceneYaml
