#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A scenario of agent tool calls written once as a table of steps (a YAML file) and run over any
// transport: the runner only needs a function that calls one tool and returns the tool's own reply
// text (for a registry tool the "result" text inside the MCP reply; for a harness tool its JSON).
//
// A step calls `tool` with `arguments` (the JSON text sent as the call's arguments); the reply must
// begin with `expect` and hold each text of `contains`. `capture` takes the decimal UUID that
// follows a marker text into a name; `captureList` takes the comma-separated UUIDs after a marker
// into name[0], name[1], ... A `{name}` in a later step's arguments, expect or contains stands for
// the captured value. `store` keeps the whole reply under a name; `same` requires the reply to equal
// the reply stored under that name exactly (a scene's YAML before an edit and after its undo).
namespace Vorna::TestSupport {

struct ScenarioStep
{
	std::string Tool;
	std::string Arguments;
	std::string Expect;
	std::vector<std::string> Contains;
	std::vector<std::pair<std::string, std::string>> Capture;     // name, marker
	std::vector<std::pair<std::string, std::string>> CaptureList; // name, marker
	std::string Store; // name the whole reply is kept under; empty for none
	std::string Same;  // name of a stored reply this reply must equal; empty for none
};

struct ScenarioTable
{
	std::filesystem::path Fixture; // the project file the table runs against, relative to the table's folder
	std::vector<ScenarioStep> Steps;
};

// Reads a table; throws std::runtime_error naming the fault when the file is missing or malformed.
ScenarioTable LoadScenarioTable(const std::filesystem::path& file);

// Calls one tool with its JSON argument text and returns the tool's reply text.
using ScenarioToolCall = std::function<std::string(const std::string& tool, const std::string& argumentsJson)>;

// Runs every step in order and returns one message per failed check, each naming its step, the
// tool and the reply; empty when the whole scenario passed. A step whose capture finds nothing
// leaves the name unset, so later steps that use it fail visibly.
std::vector<std::string> RunScenario(const ScenarioTable& table, const ScenarioToolCall& call);

// `text` with each `{name}` or `{name[i]}` whose name was captured replaced by its value; other
// braces (JSON objects) are left alone.
std::string SubstituteCaptures(const std::string& text, const std::map<std::string, std::string>& captures);

} // namespace Vorna::TestSupport
