#include "AgentBridge/Tools/AgentHelpers.h"

#include "AgentBridge/Json/WriteEscaped.h"
#include "AgentBridge/Tools/EntityList.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace Vorna::AgentHelpers {

namespace {

// The blanks the standard conversions skip before a number ("C" locale isspace).
constexpr std::string_view s_LeadingBlanks = " \t\n\v\f\r";

// Reads one finite float at the front of `text` (after blanks, with an optional "+"), as the
// standard conversions do but without the locale; advances `text` past it.
bool ReadFloat(std::string_view& text, float& out)
{
	const size_t start = text.find_first_not_of(s_LeadingBlanks);
	if (start == std::string_view::npos)
		return false;
	std::string_view rest = text.substr(start);
	// from_chars takes no plus sign; a second sign after it is no number.
	if (rest.front() == '+' && (rest.size() < 2 || (rest[1] != '-' && rest[1] != '+')))
		rest.remove_prefix(1);
	float value = 0.0f;
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
	if (error != std::errc() || !std::isfinite(value))
		return false;
	out = value;
	text = rest.substr(size_t(end - rest.data()));
	return true;
}

} // namespace

bool ParseVec3(const std::string& text, glm::vec3& out)
{
	std::string_view rest = text;
	glm::vec3 value;
	if (!ReadFloat(rest, value.x) || !ReadFloat(rest, value.y) || !ReadFloat(rest, value.z))
		return false;
	out = value;
	return true;
}

bool ParseFloat(const std::string& text, float& out)
{
	std::string_view rest = text;
	return ReadFloat(rest, out);
}

bool ParseInt(const std::string& text, int& out)
{
	const size_t start = text.find_first_not_of(s_LeadingBlanks);
	if (start == std::string::npos)
		return false;
	std::string_view rest = std::string_view(text).substr(start);
	// from_chars takes no plus sign; a second sign after it is no number.
	if (rest.front() == '+')
	{
		rest.remove_prefix(1);
		if (rest.empty() || rest.front() == '+' || rest.front() == '-')
			return false;
	}
	int64_t value = 0;
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
	if (error != std::errc() || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
		return false;
	out = int(value);
	return true;
}

bool ParseBool(const std::string& text, bool& out)
{
	std::string word;
	word.reserve(text.size());
	for (const char c : text)
	{
		if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
			continue;
		word += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
	}
	if (word == "true" || word == "1" || word == "yes" || word == "on" || word == "t")
	{
		out = true;
		return true;
	}
	if (word == "false" || word == "0" || word == "no" || word == "off" || word == "f")
	{
		out = false;
		return true;
	}
	return false;
}

std::string FormatFixed(float value)
{
	return fmt::format("{:.6f}", value);
}

void WriteJsonEscaped(std::ostream& out, const std::string& text)
{
	Json::WriteEscaped(out, text);
}

std::string SanitizeName(const std::string& name)
{
	constexpr std::string_view blanks = " \t\n\r";
	const size_t first = name.find_first_not_of(blanks);
	if (first == std::string::npos)
		return {};
	const size_t last = name.find_last_not_of(blanks);
	std::string trimmed = name.substr(first, last - first + 1);
	if (trimmed.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos || trimmed.find("..") != std::string::npos)
		return {};
	return trimmed;
}

ResolveEntityResult ResolveEntity(Ref<Scene> scene, const std::string& id)
{
	if (!scene)
		return { {}, "ERROR: No active scene" };
	if (id.empty())
	{
		return { {}, "ERROR: Required entity-ID argument was empty. This is NOT a 'tool does not exist' error - the tool exists, you just forgot to "
					 "pass an entity UUID. Pass the UUID returned by a previous create_entity / create_game_object / duplicate_entity call, or "
					 "run get_entity_list to discover one.\n" +
						 FormatEntityList(scene) };
	}

	if (id.find_first_not_of("0123456789") == std::string::npos)
	{
		uint64_t uuid = 0;
		const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), uuid);
		// A number too large for a UUID can still be a tag made of digits.
		if (error == std::errc())
		{
			if (Entity entity = scene->TryGetEntityWithUUID(UUID(uuid)))
				return { entity, {} };
			return { {}, "ERROR: Entity not found with UUID: " + id + ".\n" + FormatEntityList(scene) + "\nPick one of these UUIDs, or pass an entity name as the id." };
		}
	}

	if (Entity entity = scene->TryGetEntityWithTag(id))
		return { entity, {} };
	return { {}, "ERROR: Entity '" + id + "' not found.\n" + FormatEntityList(scene) + "\nPass a UUID (preferred) or an exact name from the list above." };
}

} // namespace Vorna::AgentHelpers
