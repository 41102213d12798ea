#include "AgentBridge/Harness/HarnessArguments.h"

#include "AgentBridge/Mcp/JsonRpc.h"

#include <simdjson.h>

#include <array>
#include <optional>

namespace Vorna::Bridge {

namespace {

constexpr int64_t DefaultIdleTimeoutSeconds = 120;
constexpr int64_t MaxIdleTimeoutSeconds = 600;

// Calls `read` with the first member named `key`, when the text is an object that has one.
template<typename Read>
void WithFirstMember(std::string_view argumentsJson, std::string_view key, Read&& read)
{
	const simdjson::padded_string padded(argumentsJson);
	simdjson::dom::parser parser;
	simdjson::dom::element root;
	if (parser.parse(padded).get(root) != simdjson::SUCCESS)
		return;
	simdjson::dom::object object;
	if (root.get_object().get(object) != simdjson::SUCCESS)
		return;
	for (const simdjson::dom::key_value_pair member : object)
	{
		if (member.key == key)
		{
			read(member.value);
			return;
		}
	}
}

} // namespace

std::string ExtractStringArg(std::string_view argumentsJson, std::string_view key, std::string_view defaultValue)
{
	std::string result(defaultValue);
	WithFirstMember(argumentsJson, key, [&](simdjson::dom::element value) {
		std::string_view text;
		if (value.get_string().get(text) == simdjson::SUCCESS)
			result = text;
	});
	return result;
}

int64_t ReadIdleTimeoutSeconds(std::string_view argumentsJson)
{
	int64_t seconds = DefaultIdleTimeoutSeconds;
	WithFirstMember(argumentsJson, "timeout_s", [&](simdjson::dom::element value) {
		// Only an integer literal: 30.5 and 3e1 are doubles to the parser and fall back.
		if (!value.is_int64())
			return;
		const int64_t given = value.get_int64().value_unsafe();
		if (given >= 1 && given <= MaxIdleTimeoutSeconds)
			seconds = given;
	});
	return seconds;
}

bool ReadAutoApproveFlag(std::string_view argumentsJson)
{
	bool enabled = true;
	WithFirstMember(argumentsJson, "enabled", [&](simdjson::dom::element value) {
		if (value.is_bool() && !value.get_bool().value_unsafe())
			enabled = false;
	});
	return enabled;
}

std::string JsonOk(std::string_view message)
{
	return R"({"ok":true,"message":")" + EscapeJsonString(message) + "\"}";
}

std::string JsonErr(std::string_view text)
{
	return R"({"ok":false,"error":")" + EscapeJsonString(text) + "\"}";
}

std::string_view SceneStateModeName(int32_t mode)
{
	static constexpr std::array<std::string_view, 6> Names = { "Edit", "Play", "Pause", "Simulate", "Preparing", "Loading" };
	if (mode < 0 || mode >= int32_t(Names.size()))
		return "Unknown";
	return Names[size_t(mode)];
}

} // namespace Vorna::Bridge
