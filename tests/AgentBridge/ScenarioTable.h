#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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
// the reply stored under that name exactly (a scene's YAML before an edit and after its undo);
// `matches` requires it to equal a stored reply with numbers compared within `tolerance` (see
// CompareWithinTolerance), for states reached through transform conversions (re-parenting and its
// undo). `retrySeconds` repeats a step until it passes, for states the editor reaches in its own
// time (a scene that loads in the background). `equals` requires the whole reply (with `{name}`
// replaced); `equalsFile` requires a file's bytes exactly (a path relative to the table's folder,
// read with the table). Either may replace `expect`.
namespace Vorna::TestSupport {

struct ScenarioStep
{
	std::string Tool;
	std::string Arguments;
	std::string Expect;
	std::vector<std::string> Contains;
	std::vector<std::pair<std::string, std::string>> Capture;     // name, marker
	std::vector<std::pair<std::string, std::string>> CaptureList; // name, marker
	std::string Store;   // name the whole reply is kept under; empty for none
	std::string Same;    // name of a stored reply this reply must equal; empty for none
	std::string Matches; // name of a stored reply this reply must match within Tolerance; empty for none
	double Tolerance = 1e-5;
	double RetrySeconds = 0.0; // the call is repeated until its checks pass or this time has passed
	std::optional<std::string> Equals; // the whole reply
	bool EqualsIsLiteral = false;      // Equals holds a file's bytes: no `{name}` in it is replaced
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
// leaves the name unset, so later steps that use it fail visibly. `presets` are names known before
// the first step (the folder the fixture was copied to, say).
std::vector<std::string> RunScenario(const ScenarioTable& table, const ScenarioToolCall& call, std::map<std::string, std::string> presets = {});

// Empty when `actual` equals `expected` byte for byte except for numbers, which may differ by
// `tolerance` times the larger of 1 and their magnitude; otherwise where and how they first differ.
// Two integers (UUIDs, counts) must be equal, "-0" being 0. A number is a run of an optional sign,
// digits, a fraction and an exponent that does not continue a word ("Crate_01" is text).
std::string CompareWithinTolerance(const std::string& expected, const std::string& actual, double tolerance);

// `text` with each `{name}` or `{name[i]}` whose name was captured replaced by its value; other
// braces (JSON objects) are left alone.
std::string SubstituteCaptures(const std::string& text, const std::map<std::string, std::string>& captures);

} // namespace Vorna::TestSupport
