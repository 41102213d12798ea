#include "AgentBridge/SceneTools/ScriptPropertySetter.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/SceneTools/ScriptFieldValues.h"
#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

namespace Vorna {

namespace {

using namespace SceneToolText;

// The blanks the standard conversions skip before a number.
constexpr std::string_view s_LeadingBlanks = " \t\n\v\f\r";

// A value text read as a field's type: the value stored and shown, or the complete error reply.
struct Conversion
{
	std::string Shown; // the value as the success reply shows it
	std::string Error; // the whole reply of a refusal; empty on success
};

std::string FailedToSet(std::string_view why) { return "ERROR: Failed to set script field: " + std::string(why); }

std::string NotANumber(const std::string& value) { return FailedToSet("'" + OneLine(value) + "' is not a number"); }

std::string OutOfRange(DataType type) { return FailedToSet("value out of range for " + std::string(GetManagedTypeName(type))); }

enum class NumberRead { Ok, NoNumber, OutOfRange };

// A base-10 integer after optional blanks and one sign; text after the digits is ignored ("12abc"
// is 12). A value outside T, a minus sign on a non-zero value included for unsigned T, is out of
// range: a -1 stored as 4294967295 would be a different value than the one asked for.
template<typename T>
NumberRead ReadInteger(const std::string& text, T& out)
{
	const size_t start = text.find_first_not_of(s_LeadingBlanks);
	if (start == std::string::npos)
		return NumberRead::NoNumber;
	std::string_view rest = std::string_view(text).substr(start);
	const bool negative = rest.front() == '-';
	if (negative || rest.front() == '+')
		rest.remove_prefix(1);
	uint64_t magnitude = 0;
	// from_chars takes no sign of its own for unsigned numbers, so "+-1" stays no number.
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
	if (error == std::errc::invalid_argument)
		return NumberRead::NoNumber;
	if (error == std::errc::result_out_of_range)
		return NumberRead::OutOfRange;

	if constexpr (std::is_unsigned_v<T>)
	{
		if ((negative && magnitude != 0) || magnitude > std::numeric_limits<T>::max())
			return NumberRead::OutOfRange;
		out = T(magnitude);
	}
	else
	{
		const uint64_t limit = negative ? uint64_t(std::numeric_limits<T>::max()) + 1 : uint64_t(std::numeric_limits<T>::max());
		if (magnitude > limit)
			return NumberRead::OutOfRange;
		out = negative ? T(int64_t(0 - magnitude)) : T(magnitude);
	}
	return NumberRead::Ok;
}

// A leading decimal floating-point number, the rest ignored, refusing NaN and infinity.
NumberRead ReadDouble(const std::string& text, double& out)
{
	const size_t start = text.find_first_not_of(s_LeadingBlanks);
	if (start == std::string::npos)
		return NumberRead::NoNumber;
	std::string_view rest = std::string_view(text).substr(start);
	if (rest.front() == '+' && rest.size() > 1 && rest[1] != '-' && rest[1] != '+')
		rest.remove_prefix(1);
	double value = 0.0;
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
	if (error == std::errc::result_out_of_range)
		return NumberRead::OutOfRange;
	if (error != std::errc() || !std::isfinite(value))
		return NumberRead::NoNumber;
	out = value;
	return NumberRead::Ok;
}

template<typename T>
Conversion SetInteger(FieldStorage& storage, DataType type, const std::string& value)
{
	T parsed {};
	switch (ReadInteger(value, parsed))
	{
		case NumberRead::NoNumber: return { {}, NotANumber(value) };
		case NumberRead::OutOfRange: return { {}, OutOfRange(type) };
		case NumberRead::Ok: break;
	}
	storage.SetValue(parsed);
	return { std::to_string(parsed), {} };
}

Conversion SetDouble(FieldStorage& storage, const std::string& value)
{
	double parsed = 0.0;
	switch (ReadDouble(value, parsed))
	{
		case NumberRead::NoNumber: return { {}, NotANumber(value) };
		case NumberRead::OutOfRange: return { {}, OutOfRange(DataType::Double) };
		case NumberRead::Ok: break;
	}
	storage.SetValue(parsed);
	return { fmt::format("{:.6f}", parsed), {} };
}

template<typename Vec, bool (*Parse)(const std::string&, Vec&), std::string (*Format)(const Vec&)>
Conversion SetVector(FieldStorage& storage, const std::string& property, const std::string& value, std::string_view form, std::string_view expected)
{
	Vec parsed {};
	if (!Parse(value, parsed))
		return { {}, "ERROR: Invalid " + std::string(form) + " format for " + property + ". Expected: '" + std::string(expected) + "'" };
	storage.SetValue(parsed);
	return { Format(parsed), {} };
}

// Reads `value` as the field's type and writes it; the field's type is one the tools can set.
Conversion Convert(FieldStorage& storage, DataType type, const std::string& property, const std::string& value)
{
	switch (type)
	{
		case DataType::Int: return SetInteger<int32_t>(storage, type, value);
		case DataType::UInt: return SetInteger<uint32_t>(storage, type, value);
		case DataType::Long: return SetInteger<int64_t>(storage, type, value);
		case DataType::ULong: return SetInteger<uint64_t>(storage, type, value);
		case DataType::Float:
		{
			float parsed = 0.0f;
			if (!AgentHelpers::ParseFloat(value, parsed))
				return { {}, "ERROR: Invalid float format for " + property };
			storage.SetValue(parsed);
			return { FormatFloat(parsed), {} };
		}
		case DataType::Double: return SetDouble(storage, value);
		case DataType::Vector2: return SetVector<glm::vec2, &ParseVec2, &FormatVec2>(storage, property, value, "vec2", "x y");
		case DataType::Vector3: return SetVector<glm::vec3, &ParseVec3, &FormatVec3>(storage, property, value, "vec3", "x y z");
		case DataType::Vector4: return SetVector<glm::vec4, &ParseVec4, &FormatVec4>(storage, property, value, "vec4", "x y z w");
		case DataType::Bool:
		{
			bool parsed = false;
			if (!AgentHelpers::ParseBool(value, parsed))
				return { {}, "ERROR: Invalid bool format for " + property + ". Expected: 'true' or 'false'" };
			storage.SetValue(parsed);
			return { FormatBool(parsed), {} };
		}
		case DataType::String:
			storage.SetValue(value);
			return { "\"" + value + "\"", {} };
		default:
		{
			// Entity and asset references: whether the entity or asset exists is the script's concern.
			uint64_t parsed = 0;
			switch (ReadInteger(value, parsed))
			{
				case NumberRead::NoNumber: return { {}, NotANumber(value) };
				case NumberRead::OutOfRange: return { {}, OutOfRange(type) };
				case NumberRead::Ok: break;
			}
			storage.SetValue(UUID(parsed));
			return { "UUID " + std::to_string(parsed), {} };
		}
	}
}

bool IsSettable(const FieldMetadata& field) { return !field.IsArray && field.Type >= DataType::Int && field.Type <= DataType::Scene; }

} // namespace

std::string ScriptPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entityID, const std::string& property, const std::string& value)
{
	if (!scene)
		return NoActiveScene;
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;
	if (!entity.HasComponent<ScriptComponent>())
		return "ERROR: Entity does not have ScriptComponent";
	EntityScriptStorage* storage = scene->GetScriptStorage().TryGetEntityStorage(entity.GetUUID());
	if (!storage)
		return "ERROR: Entity script storage not found";

	const ScriptMetadata* metadata = ScriptFieldValues::FindScriptClass(storage->ScriptID);
	if (!metadata)
		return FailedToSet("no loaded script class has ID " + std::to_string(uint64_t(storage->ScriptID)));
	const auto named = std::find_if(metadata->Fields.begin(), metadata->Fields.end(), [&](const auto& entry) { return entry.second.Name == property; });
	if (named == metadata->Fields.end())
		return "ERROR: Field '" + property + "' not found in script " + metadata->FullName;
	const auto [fieldID, field] = *named;
	const auto stored = storage->Fields.find(fieldID);
	if (stored == storage->Fields.end())
		return "ERROR: Field storage not found for '" + property + "'";
	if (!IsSettable(field))
		return "ERROR: Unsupported field type for " + property;
	if (!ScriptFieldValues::StorageFits(stored->second, field))
		return "ERROR: Field storage for '" + property + "' does not match the script class; rebuild and reload scripts";

	const Conversion conversion = Convert(stored->second, field.Type, property, value);
	if (!conversion.Error.empty())
		return conversion.Error;
	return "SUCCESS: Set " + property + " to " + conversion.Shown;
}

} // namespace Vorna
