#include "AgentBridge/ScenarioTable.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <regex>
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
		if (!node["tool"] || !node["expect"])
			throw std::runtime_error("scenario table " + file.string() + ": a step lacks its tool or expect");
		step.Tool = node["tool"].as<std::string>();
		step.Arguments = node["arguments"] ? node["arguments"].as<std::string>() : "{}";
		step.Expect = node["expect"].as<std::string>();
		if (node["contains"])
			step.Contains = node["contains"].as<std::vector<std::string>>();
		step.Capture = ReadMarkers(node["capture"]);
		step.CaptureList = ReadMarkers(node["captureList"]);
		step.Store = node["store"] ? node["store"].as<std::string>() : "";
		step.Same = node["same"] ? node["same"].as<std::string>() : "";
		table.Steps.push_back(std::move(step));
	}
	return table;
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

std::vector<std::string> RunScenario(const ScenarioTable& table, const ScenarioToolCall& call)
{
	std::vector<std::string> failures;
	std::map<std::string, std::string> captures;
	std::map<std::string, std::string> stored; // whole replies, apart from captures: never substituted
	for (size_t index = 0; index < table.Steps.size(); ++index)
	{
		const ScenarioStep& step = table.Steps[index];
		const std::string reply = call(step.Tool, SubstituteCaptures(step.Arguments, captures));

		const std::string expect = SubstituteCaptures(step.Expect, captures);
		if (!reply.starts_with(expect))
			failures.push_back(Describe(index, step, reply) + "which does not begin with\n" + expect);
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
