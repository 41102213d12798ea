#include "AgentBridge/ScenarioTable.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <fstream>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string_view>
#include <thread>
#include <stdexcept>

namespace Vorna::TestSupport {

namespace {

std::vector<std::pair<std::string, std::string>> ReadMarkers(const YAML::Node& node)
{
	std::vector<std::pair<std::string, std::string>> markers;
	if (!node)
		return markers;
	for (const auto& entry : node)
		markers.emplace_back(entry.first.as<std::string>(), entry.second.as<std::string>());
	return markers;
}

// The decimal number that starts `text` at `at`; empty when none does.
std::string DigitsAt(const std::string& text, size_t at)
{
	size_t end = at;
	while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
		++end;
	return text.substr(at, end - at);
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the number that starts `text` at `at`, or 0; `integer` tells whether it has neither
// fraction nor exponent.
size_t NumberLength(const std::string& text, size_t at, bool& integer)
{
	if (at > 0)
	{
		const char before = text[at - 1];
		if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '.')
			return 0;
	}
	size_t end = at;
	if (end < text.size() && (text[end] == '-' || text[end] == '+'))
		++end;
	const size_t digitsStart = end;
	while (end < text.size() && IsDigit(text[end]))
		++end;
	integer = true;
	if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1]))
	{
		integer = false;
		for (++end; end < text.size() && IsDigit(text[end]);)
			++end;
	}
	if (end == digitsStart)
		return 0;
	if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
	{
		size_t exponent = end + 1;
		if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
			++exponent;
		if (exponent < text.size() && IsDigit(text[exponent]))
		{
			integer = false;
			for (end = exponent; end < text.size() && IsDigit(text[end]);)
				++end;
		}
	}
	return end - at;
}

// An integer's text without its plus sign and leading zeros; zero has no sign.
std::string CanonicalInteger(std::string_view text)
{
	bool negative = false;
	if (!text.empty() && (text[0] == '-' || text[0] == '+'))
	{
		negative = text[0] == '-';
		text.remove_prefix(1);
	}
	while (text.size() > 1 && text[0] == '0')
		text.remove_prefix(1);
	return (negative && text != "0" ? "-" : "") + std::string(text);
}

bool NumbersMatch(std::string_view expected, bool expectedInteger, std::string_view actual, bool actualInteger, double tolerance)
{
	if (expectedInteger && actualInteger)
		return CanonicalInteger(expected) == CanonicalInteger(actual);
	const double a = std::strtod(std::string(expected).c_str(), nullptr);
	const double b = std::strtod(std::string(actual).c_str(), nullptr);
	return std::abs(a - b) <= tolerance * std::max({ 1.0, std::abs(a), std::abs(b) });
}

std::string Around(const std::string& text, size_t at)
{
	const size_t from = at > 40 ? at - 40 : 0;
	return text.substr(from, 80);
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw std::runtime_error("scenario table names a file it cannot read: " + path.string());
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string Describe(size_t index, const ScenarioStep& step, const std::string& reply)
{
	return "step " + std::to_string(index + 1) + " (" + step.Tool + "): reply was\n" + reply + "\n";
}

} // namespace

ScenarioTable LoadScenarioTable(const std::filesystem::path& file)
{
	YAML::Node root;
	try
	{
		root = YAML::LoadFile(file.string());
	}
	catch (const YAML::Exception& exception)
	{
		throw std::runtime_error("cannot read scenario table " + file.string() + ": " + exception.what());
	}
	if (!root["steps"] || !root["steps"].IsSequence())
		throw std::runtime_error("scenario table " + file.string() + " has no steps");

	ScenarioTable table;
	if (root["fixture"])
		table.Fixture = root["fixture"].as<std::string>();
	for (const YAML::Node& node : root["steps"])
	{
		ScenarioStep step;
		if (!node["tool"] || !(node["expect"] || node["equals"] || node["equalsFile"]))
			throw std::runtime_error("scenario table " + file.string() + ": a step lacks its tool or expect");
		step.Tool = node["tool"].as<std::string>();
		step.Arguments = node["arguments"] ? node["arguments"].as<std::string>() : "{}";
		if (node["expect"])
			step.Expect = node["expect"].as<std::string>();
		if (node["equals"])
			step.Equals = node["equals"].as<std::string>();
		if (node["equalsFile"])
		{
			step.Equals = ReadWholeFile(file.parent_path() / node["equalsFile"].as<std::string>());
			step.EqualsIsLiteral = true;
		}
		if (node["contains"])
			step.Contains = node["contains"].as<std::vector<std::string>>();
		step.Capture = ReadMarkers(node["capture"]);
		step.CaptureList = ReadMarkers(node["captureList"]);
		step.Store = node["store"] ? node["store"].as<std::string>() : "";
		step.Same = node["same"] ? node["same"].as<std::string>() : "";
		step.Matches = node["matches"] ? node["matches"].as<std::string>() : "";
		if (node["retrySeconds"])
			step.RetrySeconds = node["retrySeconds"].as<double>();
		if (node["tolerance"])
			step.Tolerance = node["tolerance"].as<double>();
		table.Steps.push_back(std::move(step));
	}
	return table;
}

std::string CompareWithinTolerance(const std::string& expected, const std::string& actual, double tolerance)
{
	size_t e = 0;
	size_t a = 0;
	while (e < expected.size() && a < actual.size())
	{
		bool expectedInteger = false;
		bool actualInteger = false;
		const size_t expectedLength = NumberLength(expected, e, expectedInteger);
		const size_t actualLength = NumberLength(actual, a, actualInteger);
		if (expectedLength > 0 && actualLength > 0)
		{
			if (!NumbersMatch(std::string_view(expected).substr(e, expectedLength), expectedInteger, std::string_view(actual).substr(a, actualLength),
					actualInteger, tolerance))
				break;
			e += expectedLength;
			a += actualLength;
			continue;
		}
		if (expected[e] != actual[a])
			break;
		++e;
		++a;
	}
	if (e == expected.size() && a == actual.size())
		return {};
	return "they differ at byte " + std::to_string(a) + ": expected ..." + Around(expected, e) + "... but found ..." + Around(actual, a) + "...";
}

std::string SubstituteCaptures(const std::string& text, const std::map<std::string, std::string>& captures)
{
	static const std::regex placeholder(R"(\{([A-Za-z_][A-Za-z0-9_]*(\[[0-9]+\])?)\})");
	std::string out;
	auto last = text.cbegin();
	for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
	{
		const auto value = captures.find((*it)[1].str());
		if (value == captures.end())
			continue;
		out.append(last, (*it)[0].first);
		out += value->second;
		last = (*it)[0].second;
	}
	out.append(last, text.cend());
	return out;
}

namespace {

// The failed checks of one reply: its beginning, its fragments and the stored reply it must match.
std::vector<std::string> CheckReply(size_t index, const ScenarioStep& step, const std::string& reply, const std::map<std::string, std::string>& captures,
	const std::map<std::string, std::string>& stored)
{
	std::vector<std::string> failures;
	const std::string expect = SubstituteCaptures(step.Expect, captures);
		if (!reply.starts_with(expect))
			failures.push_back(Describe(index, step, reply) + "which does not begin with\n" + expect);
		if (step.Equals)
		{
			const std::string wanted = step.EqualsIsLiteral ? *step.Equals : SubstituteCaptures(*step.Equals, captures);
			if (reply != wanted)
				failures.push_back(Describe(index, step, reply) + "which is not exactly\n" + wanted);
		}
		for (const std::string& fragment : step.Contains)
		{
			const std::string wanted = SubstituteCaptures(fragment, captures);
			if (reply.find(wanted) == std::string::npos)
				failures.push_back(Describe(index, step, reply) + "which does not hold\n" + wanted);
		}
		if (!step.Same.empty())
		{
			const auto kept = stored.find(step.Same);
			if (kept == stored.end())
				failures.push_back(Describe(index, step, reply) + "with no reply stored as " + step.Same);
			else if (reply != kept->second)
				failures.push_back(Describe(index, step, reply) + "which differs from the reply stored as " + step.Same + ":\n" + kept->second);
		}
		if (!step.Matches.empty())
		{
			const auto kept = stored.find(step.Matches);
			if (kept == stored.end())
				failures.push_back("step " + std::to_string(index + 1) + " (" + step.Tool + "): no reply was stored as " + step.Matches);
			else if (const std::string difference = CompareWithinTolerance(kept->second, reply, step.Tolerance); !difference.empty())
				failures.push_back("step " + std::to_string(index + 1) + " (" + step.Tool + "): the reply does not match " + step.Matches + ": " + difference);
		}
	return failures;
}

} // namespace

std::vector<std::string> RunScenario(const ScenarioTable& table, const ScenarioToolCall& call, std::map<std::string, std::string> presets)
{
	std::vector<std::string> failures;
	std::map<std::string, std::string> captures = std::move(presets);
	std::map<std::string, std::string> stored; // whole replies, apart from captures: never substituted
	for (size_t index = 0; index < table.Steps.size(); ++index)
	{
		const ScenarioStep& step = table.Steps[index];
		const std::string arguments = SubstituteCaptures(step.Arguments, captures);
		std::string reply = call(step.Tool, arguments);
		std::vector<std::string> failed = CheckReply(index, step, reply, captures, stored);
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.RetrySeconds);
		while (!failed.empty() && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
			reply = call(step.Tool, arguments);
			failed = CheckReply(index, step, reply, captures, stored);
		}
		failures.insert(failures.end(), failed.begin(), failed.end());

		if (!step.Store.empty())
			stored[step.Store] = reply;

		for (const auto& [name, marker] : step.Capture)
		{
			const size_t at = reply.find(marker);
			const std::string value = at == std::string::npos ? std::string() : DigitsAt(reply, at + marker.size());
			if (value.empty())
				failures.push_back(Describe(index, step, reply) + "with no UUID after '" + marker + "' for " + name);
			else
				captures[name] = value;
		}
		for (const auto& [name, marker] : step.CaptureList)
		{
			size_t at = reply.find(marker);
			if (at == std::string::npos)
			{
				failures.push_back(Describe(index, step, reply) + "without '" + marker + "' for " + name);
				continue;
			}
			at += marker.size();
			for (size_t item = 0;; ++item)
			{
				const std::string value = DigitsAt(reply, at);
				if (value.empty())
					break;
				captures[name + "[" + std::to_string(item) + "]"] = value;
				at += value.size();
				if (reply.compare(at, 2, ", ") != 0)
					break;
				at += 2;
			}
		}
	}
	return failures;
}

} // namespace Vorna::TestSupport
