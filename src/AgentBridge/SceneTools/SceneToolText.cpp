#include "AgentBridge/SceneTools/SceneToolText.h"

#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace Vorna::SceneToolText {

namespace {

constexpr size_t MaxListedEntities = 20;

bool IsAllDigits(const std::string& text)
{
	return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ResolvedEntity Failure(std::string error) { return { Entity(), std::move(error) }; }

} // namespace

ResolvedEntity ResolveEntity(const Ref<Scene>& scene, const std::string& reference)
{
	if (!scene)
		return Failure(NoActiveScene);
	if (reference.empty())
	{
		return Failure("ERROR: Required entity-ID argument was empty. This is NOT a 'tool does not exist' error - the tool "
					   "exists, you just forgot to pass an entity UUID. Pass the UUID returned by a previous create_entity / "
					   "create_game_object / duplicate_entity call, or run get_entity_list to discover one.\n"
			+ FormatEntityList(scene));
	}

	if (IsAllDigits(reference))
	{
		uint64_t id = 0;
		const auto [end, error] = std::from_chars(reference.data(), reference.data() + reference.size(), id);
		// A number too large for a UUID can only be a tag.
		if (error == std::errc())
		{
			if (Entity entity = scene->TryGetEntityWithUUID(UUID(id)))
				return { entity, {} };
			return Failure("ERROR: Entity not found with UUID: " + reference + ".\n" + FormatEntityList(scene)
				+ "\nPick one of these UUIDs, or pass an entity name as the id.");
		}
	}

	if (Entity entity = scene->TryGetEntityWithTag(reference))
		return { entity, {} };
	return Failure("ERROR: Entity '" + reference + "' not found.\n" + FormatEntityList(scene)
		+ "\nPass a UUID (preferred) or an exact name from the list above.");
}

std::string FormatEntityList(const Ref<Scene>& scene)
{
	if (!scene)
		return {};
	std::ostringstream out;
	out << "Available entities:";
	size_t listed = 0;
	for (ECS::EntityHandle handle : scene->GetAllEntitiesWith<TagComponent, IDComponent>())
	{
		if (listed == MaxListedEntities)
		{
			out << ", ...";
			return out.str();
		}
		const Entity entity(handle, scene.Raw());
		out << (listed == 0 ? " " : ", ") << entity.GetComponent<TagComponent>().Tag << " (" << entity.GetUUID() << ")";
		++listed;
	}
	if (listed == 0)
		out << " (none)";
	return out.str();
}

bool ParseVec2(const std::string& text, glm::vec2& out)
{
	std::istringstream stream(text);
	stream.imbue(std::locale::classic());
	glm::vec2 value;
	if (!(stream >> value.x >> value.y) || !std::isfinite(value.x) || !std::isfinite(value.y))
		return false;
	out = value;
	return true;
}

std::string FormatVec2(const glm::vec2& value) { return fmt::format("({}, {})", FormatFloat(value.x), FormatFloat(value.y)); }

bool ParseVec3(const std::string& text, glm::vec3& out)
{
	std::istringstream stream(text);
	stream.imbue(std::locale::classic());
	glm::vec3 value;
	if (!(stream >> value.x >> value.y >> value.z))
		return false;
	// A NaN or infinity would spread through every world transform below the entity.
	if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
		return false;
	out = value;
	return true;
}

// std::to_string follows the C locale's decimal point; replies must read the same everywhere.
std::string FormatFloat(float value) { return AgentHelpers::FormatFixed(value); }

std::string FormatVec3(const glm::vec3& value)
{
	return fmt::format("({}, {}, {})", FormatFloat(value.x), FormatFloat(value.y), FormatFloat(value.z));
}

bool ParseVec4(const std::string& text, glm::vec4& out)
{
	std::istringstream stream(text);
	stream.imbue(std::locale::classic());
	glm::vec4 value;
	if (!(stream >> value.x >> value.y >> value.z >> value.w))
		return false;
	if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w))
		return false;
	out = value;
	return true;
}

std::string FormatVec4(const glm::vec4& value)
{
	return fmt::format("({}, {}, {}, {})", FormatFloat(value.x), FormatFloat(value.y), FormatFloat(value.z), FormatFloat(value.w));
}

std::string SetFloatField(std::string_view name, const std::string& value, float& field)
{
	float parsed = 0.0f;
	if (!AgentHelpers::ParseFloat(value, parsed))
		return "ERROR: Invalid float format for " + std::string(name);
	field = parsed;
	return "SUCCESS: Set " + std::string(name) + " to " + FormatFloat(parsed);
}

std::string SetIntField(std::string_view name, const std::string& value, int& field)
{
	int parsed = 0;
	if (!AgentHelpers::ParseInt(value, parsed))
		return "ERROR: Invalid int format for " + std::string(name);
	field = parsed;
	return "SUCCESS: Set " + std::string(name) + " to " + std::to_string(parsed);
}

std::string SetBoolField(std::string_view name, const std::string& value, bool& field)
{
	bool parsed = false;
	if (!AgentHelpers::ParseBool(value, parsed))
		return "ERROR: Invalid bool format for " + std::string(name) + ". Expected: 'true' or 'false'";
	field = parsed;
	return "SUCCESS: Set " + std::string(name) + " to " + FormatBool(parsed);
}

std::string SetVec3Field(std::string_view name, const std::string& value, glm::vec3& field, std::string_view expected)
{
	glm::vec3 parsed;
	if (!ParseVec3(value, parsed))
		return "ERROR: Invalid vec3 format for " + std::string(name) + ". Expected: " + std::string(expected);
	field = parsed;
	return "SUCCESS: Set " + std::string(name) + " to " + FormatVec3(parsed);
}

std::string SetVec4Field(std::string_view name, const std::string& value, glm::vec4& field, std::string_view expected)
{
	glm::vec4 parsed;
	if (!ParseVec4(value, parsed))
		return "ERROR: Invalid vec4 format for " + std::string(name) + ". Expected: " + std::string(expected);
	field = parsed;
	return "SUCCESS: Set " + std::string(name) + " to " + FormatVec4(parsed);
}

bool IsComponentName(std::string_view componentName, std::string_view shortName)
{
	if (!componentName.starts_with(shortName))
		return false;
	componentName.remove_prefix(shortName.size());
	return componentName.empty() || componentName == "Component";
}

std::string UnknownProperty(const std::string& property, std::string_view available)
{
	return "ERROR: Unknown property '" + property + std::string(available);
}

std::string OneLine(std::string_view text)
{
	constexpr char Hex[] = "0123456789abcdef";
	std::string line;
	line.reserve(text.size());
	for (const char c : text)
	{
		const auto byte = static_cast<unsigned char>(c);
		if (byte >= 0x20 && byte != 0x7f)
			line += c;
		else if (c == '\n')
			line += "\\n";
		else if (c == '\r')
			line += "\\r";
		else if (c == '\t')
			line += "\\t";
		else
			line += { '\\', 'x', Hex[byte >> 4], Hex[byte & 0xf] };
	}
	return line;
}

bool ParseAssetHandle(const std::string& text, uint64_t& out, bool* consumedAll)
{
	const size_t start = text.find_first_not_of(" \t\n\v\f\r");
	if (start == std::string::npos)
		return false;
	std::string_view rest = std::string_view(text).substr(start);
	const bool negative = rest.front() == '-';
	if (negative || rest.front() == '+')
		rest.remove_prefix(1);
	// from_chars would take a second sign here; the standard conversion does not.
	if (rest.empty() || rest.front() < '0' || rest.front() > '9')
		return false;
	uint64_t value = 0;
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
	if (error != std::errc())
		return false;
	out = negative ? uint64_t(0) - value : value;
	if (consumedAll)
		*consumedAll = end == rest.data() + rest.size();
	return true;
}

} // namespace Vorna::SceneToolText
