#pragma once

#include "AgentBridge/Tools/Field.h"
#include "AgentBridge/Tools/ToolDefinition.h"

#include <concepts>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Typed tool arguments: from a record's `schema` (a tuple of Field) come both the JSON Schema that
// tells a model how to call the tool and the strict parser of a call's argument object. Parsing
// reports the first fault as "<path>: <problem>", the path naming the argument as the caller wrote
// it ("operations[0].value"). Any thread; nothing here keeps state.

namespace SimdjsonBridge {
class Object;
class Value;
} // namespace SimdjsonBridge

namespace Vorna {

class VornaAgentInterface;

// A record that lists its fields in `schema`.
template<typename T>
concept TypedArgsRecord = requires { std::tuple_size<std::remove_cvref_t<decltype(T::schema)>>::value; };

// The JSON readers behind the templates below, kept out of this header with the JSON library.
namespace TypedArgsDetail {
using ValueParser = std::function<std::optional<std::string>(SimdjsonBridge::Value&)>;
using ElementParser = std::function<std::optional<std::string>(SimdjsonBridge::Value&, const std::string& elementPath)>;
using ObjectParser = std::function<std::optional<std::string>(SimdjsonBridge::Object&)>;

// Runs `parse` on the member `key` when the object has it (`present` tells); its message or none.
std::optional<std::string> ParseFieldIfPresent(SimdjsonBridge::Object& object, std::string_view key, bool& present, const ValueParser& parse);
std::optional<std::string> ParseString(SimdjsonBridge::Value& value, std::string& out, std::string_view path);
std::optional<std::string> ParseInt(SimdjsonBridge::Value& value, int& out, std::string_view path);
std::optional<std::string> ParseBool(SimdjsonBridge::Value& value, bool& out, std::string_view path);
// Runs `parse` on each element of an array, or of an array held in a string, until one fails.
std::optional<std::string> ForEachElement(SimdjsonBridge::Value& value, std::string_view path, const ElementParser& parse);
// Runs `parse` on the value as an object; "<path>: expected object" when it is none.
std::optional<std::string> ParseAsObject(SimdjsonBridge::Value& value, std::string_view path, const ObjectParser& parse);

// Writes `text` between double quotes, escaped.
void WriteQuoted(std::ostream& out, std::string_view text);
// Writes ,"description":"…" when not empty, then ,"enum":[…] when there are values.
void WriteDescriptionAndEnum(std::ostream& out, std::string_view description, std::span<const std::string_view> enumValues);

template<typename T>
struct IsVector : std::false_type
{
};
template<typename T>
struct IsVector<std::vector<T>> : std::true_type
{
	using Element = T;
};
} // namespace TypedArgsDetail

// Parses one value into `out`; the message on failure, `out` then unspecified.
template<typename T>
std::optional<std::string> ParseValue(SimdjsonBridge::Value& value, T& out, std::string_view path);

// Fills the record from the object, field by field in `schema` order: present keys are parsed,
// absent ones take their default, stay empty (optionals) or are reported missing. Keys no field
// names are ignored. Empty on success, else the first message (without "ERROR: ").
template<TypedArgsRecord Args>
std::optional<std::string> ParseObjectFields(SimdjsonBridge::Object& object, Args& out, std::string_view path)
{
	std::optional<std::string> message;
	const auto parseField = [&](const auto& field) {
		if (message)
			return;
		using FieldType = std::remove_cvref_t<decltype(field)>;
		auto& member = out.*FieldType::Pointer;
		const std::string fieldPath = path.empty() ? std::string(field.Name) : std::string(path) + "." + std::string(field.Name);
		bool present = false;
		message = TypedArgsDetail::ParseFieldIfPresent(object, field.Name, present,
			[&](SimdjsonBridge::Value& value) { return ParseValue(value, member, fieldPath); });
		if (present)
			return;
		if (field.Default)
			member = *field.Default;
		else if (field.IsRequired())
			message = fieldPath + ": missing required field";
	};
	std::apply([&](const auto&... fields) { (parseField(fields), ...); }, Args::schema);
	return message;
}

template<typename T>
std::optional<std::string> ParseValue(SimdjsonBridge::Value& value, T& out, std::string_view path)
{
	if constexpr (std::same_as<T, std::string>)
		return TypedArgsDetail::ParseString(value, out, path);
	else if constexpr (std::same_as<T, int>)
		return TypedArgsDetail::ParseInt(value, out, path);
	else if constexpr (std::same_as<T, bool>)
		return TypedArgsDetail::ParseBool(value, out, path);
	else if constexpr (FieldDetail::IsOptional<T>::value)
	{
		typename T::value_type inner{};
		std::optional<std::string> message = ParseValue(value, inner, path);
		if (!message)
			out = std::move(inner);
		return message;
	}
	else if constexpr (TypedArgsDetail::IsVector<T>::value)
	{
		return TypedArgsDetail::ForEachElement(value, path, [&](SimdjsonBridge::Value& element, const std::string& elementPath) {
			typename TypedArgsDetail::IsVector<T>::Element item{};
			std::optional<std::string> message = ParseValue(element, item, elementPath);
			if (!message)
				out.push_back(std::move(item));
			return message;
		});
	}
	else
	{
		static_assert(TypedArgsRecord<T>, "no parser for this member type");
		return TypedArgsDetail::ParseAsObject(value, path,
			[&](SimdjsonBridge::Object& object) { return ParseObjectFields(object, out, path); });
	}
}

// Writes the compact JSON Schema of T with the given description and allowed values.
template<typename T>
void EmitJsonSchema(std::ostream& out, std::string_view description, std::span<const std::string_view> enumValues)
{
	if constexpr (std::same_as<T, std::string> || std::same_as<T, int> || std::same_as<T, bool>)
	{
		out << R"({"type":")" << (std::same_as<T, std::string> ? "string" : std::same_as<T, int> ? "integer" : "boolean") << '"';
		TypedArgsDetail::WriteDescriptionAndEnum(out, description, enumValues);
		out << '}';
	}
	else if constexpr (FieldDetail::IsOptional<T>::value)
	{
		EmitJsonSchema<typename T::value_type>(out, description, enumValues);
	}
	else if constexpr (TypedArgsDetail::IsVector<T>::value)
	{
		// The allowed values of a list constrain its items.
		out << R"({"type":"array","items":)";
		EmitJsonSchema<typename TypedArgsDetail::IsVector<T>::Element>(out, {}, enumValues);
		TypedArgsDetail::WriteDescriptionAndEnum(out, description, {});
		out << '}';
	}
	else
	{
		static_assert(TypedArgsRecord<T>, "no schema for this member type");
		out << R"({"type":"object","properties":{)";
		bool first = true;
		std::apply([&](const auto&... fields) {
			((out << (first ? "" : ","), first = false, TypedArgsDetail::WriteQuoted(out, fields.Name), out << ':',
				 EmitJsonSchema<typename std::remove_cvref_t<decltype(fields)>::Member>(out, fields.Description, fields.EnumValues)),
				...);
		},
			T::schema);
		out << '}';
		bool anyRequired = false;
		std::apply([&](const auto&... fields) {
			((fields.IsRequired() ? (out << (anyRequired ? "," : R"(,"required":[)"), TypedArgsDetail::WriteQuoted(out, fields.Name), anyRequired = true) : false), ...);
		},
			T::schema);
		if (anyRequired)
			out << ']';
		TypedArgsDetail::WriteDescriptionAndEnum(out, description, enumValues);
		out << '}';
	}
}

// A registry tool whose handler parses the arguments into a fresh Args and calls
// handler(agent, args), or answers "ERROR: <message>" without calling it; its schema is Args'.
template<TypedArgsRecord Args, typename F>
	requires std::is_invocable_r_v<std::string, const F&, VornaAgentInterface&, const Args&>
ToolDefinition MakeTypedToolDefinition(std::string name, std::string description, F handler, std::string pathArgName, bool heavy)
{
	ToolDefinition definition;
	definition.Name = std::move(name);
	definition.Description = std::move(description);
	definition.PathArgName = std::move(pathArgName);
	definition.Heavy = heavy;
	definition.Handler = [handler = std::move(handler)](VornaAgentInterface& agent, SimdjsonBridge::Object& object) -> std::string {
		Args args{};
		if (std::optional<std::string> message = ParseObjectFields(object, args, ""))
			return "ERROR: " + *message;
		return handler(agent, args);
	};
	definition.SchemaWriter = [](std::ostream& out) { EmitJsonSchema<Args>(out, {}, {}); };
	return definition;
}

} // namespace Vorna
