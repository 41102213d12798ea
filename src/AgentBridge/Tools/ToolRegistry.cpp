#include "AgentBridge/Tools/ToolRegistry.h"

#include "AgentBridge/Tools/AgentHelpers.h"
#include "AgentBridge/Tools/ProjectPathConfinement.h"
#include "AgentBridge/Tools/ScenePathConfinement.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <iostream>
#include <sstream>

namespace Vorna {

namespace {

constexpr std::string_view LogTag = "ToolRegistry";
constexpr size_t s_ArgumentsCapacityHint = 1024 * 1024;
constexpr std::string_view s_UnknownToolGuidance =
	"Tool schemas are in the request - use the exact names as given. Do not invent tools; if you can't find what you need, ask the user "
	"or call read_doc(\"\") for the docs index.";

// Registrations run before main, when the core logger does not exist yet: their reports then go
// to standard error, where a developer starting the program sees them.
void Report(Log::Level level, const std::string& message)
{
	if (Log::GetCoreLogger())
		Log::PrintMessageTag(Log::Type::Core, level, LogTag, std::string_view(message));
	else
		std::cerr << "[" << LogTag << "] " << message << '\n';
}

std::string InGraveAccents(std::string_view name)
{
	std::string quoted;
	quoted.reserve(name.size() + 2);
	quoted += '`';
	quoted += name;
	quoted += '`';
	return quoted;
}

// Whether the text is "{}" with optional blanks around and inside the braces.
bool IsEmptyObjectText(std::string_view text)
{
	constexpr std::string_view blanks = " \t\n\v\f\r";
	const size_t open = text.find_first_not_of(blanks);
	if (open == std::string_view::npos || text[open] != '{')
		return false;
	const size_t close = text.find_first_not_of(blanks, open + 1);
	if (close == std::string_view::npos || text[close] != '}')
		return false;
	return text.find_first_not_of(blanks, close + 1) == std::string_view::npos;
}

const char* SchemaTypeName(ToolParamType type)
{
	switch (type)
	{
	case ToolParamType::Number: return "number";
	case ToolParamType::Integer: return "integer";
	case ToolParamType::Boolean: return "boolean";
	case ToolParamType::Array: return "array";
	case ToolParamType::Object: return "object";
	case ToolParamType::String: break;
	}
	return "string";
}

void WriteParamsSchema(std::ostream& out, const std::vector<ToolParam>& params)
{
	out << R"({"type":"object","properties":{)";
	bool anyRequired = false;
	for (size_t index = 0; index < params.size(); ++index)
	{
		const ToolParam& param = params[index];
		anyRequired = anyRequired || param.Required;
		if (index > 0)
			out << ',';
		out << '"';
		AgentHelpers::WriteJsonEscaped(out, param.Name);
		out << R"(":{"type":")" << SchemaTypeName(param.Type) << '"';
		if (!param.Description.empty())
		{
			out << R"(,"description":")";
			AgentHelpers::WriteJsonEscaped(out, param.Description);
			out << '"';
		}
		if (!param.EnumValues.empty())
		{
			out << R"(,"enum":[)";
			for (size_t value = 0; value < param.EnumValues.size(); ++value)
			{
				out << (value > 0 ? ",\"" : "\"");
				AgentHelpers::WriteJsonEscaped(out, param.EnumValues[value]);
				out << '"';
			}
			out << ']';
		}
		out << '}';
	}
	out << '}';
	if (anyRequired)
	{
		out << R"(,"required":[)";
		bool first = true;
		for (const ToolParam& param : params)
		{
			if (!param.Required)
				continue;
			out << (first ? "\"" : ",\"");
			AgentHelpers::WriteJsonEscaped(out, param.Name);
			out << '"';
			first = false;
		}
		out << ']';
	}
	out << '}';
}

} // namespace

ToolRegistry& ToolRegistry::Get()
{
	static ToolRegistry s_Registry;
	return s_Registry;
}

void ToolRegistry::Register(ToolDefinition definition)
{
	m_DefinitionsJsonCache.clear();
	if (m_Aliases.erase(definition.Name) > 0)
		Report(Log::Level::Warn, "Tool '" + definition.Name + "' collides with an existing alias; dropping the alias.");
	if (m_PhantomSteers.erase(definition.Name) > 0)
		Report(Log::Level::Warn, "Tool '" + definition.Name + "' collides with an existing phantom-steer; dropping the phantom.");
	std::string name = definition.Name;
	m_Tools.insert_or_assign(std::move(name), std::move(definition));
}

void ToolRegistry::AddAlias(const std::string& canonical, const std::string& alias, const std::string& defaultArgs, const std::string& note)
{
	const std::string names = alias + " -> " + canonical;
	if (!m_Tools.contains(canonical))
	{
		Report(Log::Level::Error, "AddAlias(" + names + "): canonical tool not registered; skipping.");
		return;
	}
	if (m_Tools.contains(alias))
	{
		Report(Log::Level::Error, "AddAlias(" + names + "): alias collides with a registered tool; skipping.");
		return;
	}
	if (m_PhantomSteers.erase(alias) > 0)
		Report(Log::Level::Warn, "AddAlias(" + names + "): alias collides with a phantom-steer; dropping the phantom.");
	m_Aliases.insert_or_assign(alias, AliasEntry{ canonical, defaultArgs, note });
}

void ToolRegistry::AddPhantomSteer(const std::string& name, const std::string& steer)
{
	if (m_Tools.contains(name))
	{
		Report(Log::Level::Error, "AddPhantomSteer('" + name + "'): name collides with a registered tool; skipping.");
		return;
	}
	if (m_Aliases.contains(name))
	{
		Report(Log::Level::Error, "AddPhantomSteer('" + name + "'): name collides with a registered alias; skipping.");
		return;
	}
	m_PhantomSteers.insert_or_assign(name, steer);
}

ToolRegistry::LookupResult ToolRegistry::FindDefinition(const std::string& name) const
{
	const std::string stripped = StripLenientPrefix(name);
	if (const auto tool = m_Tools.find(name); tool != m_Tools.end())
		return { &tool->second, false, {}, {} };
	if (!stripped.empty())
	{
		if (const auto tool = m_Tools.find(stripped); tool != m_Tools.end())
			return { &tool->second, true, {}, {} };
	}

	bool autoCorrected = false;
	auto alias = m_Aliases.find(name);
	if (alias == m_Aliases.end() && !stripped.empty())
	{
		alias = m_Aliases.find(stripped);
		autoCorrected = true;
	}
	if (alias == m_Aliases.end())
		return {};
	const auto tool = m_Tools.find(alias->second.Canonical);
	if (tool == m_Tools.end())
		return {};
	return { &tool->second, autoCorrected, alias->second.Note, alias->second.DefaultArgs };
}

ToolRegistry::UnknownToolMessage ToolRegistry::BuildUnknownToolMessage(const std::string& name) const
{
	UnknownToolMessage reply;
	reply.Message = "ERROR: Unknown tool '" + name + "'.";
	reply.Steer = InGraveAccents(name) + " is not a registered tool. ";

	const std::string stripped = StripLenientPrefix(name);
	auto phantom = m_PhantomSteers.find(name);
	if (phantom == m_PhantomSteers.end() && !stripped.empty())
		phantom = m_PhantomSteers.find(stripped);
	if (phantom != m_PhantomSteers.end() && !phantom->second.empty())
	{
		reply.Steer += phantom->second;
		return reply;
	}

	const std::vector<std::string> suggestions = FindSimilarTools(stripped.empty() ? name : stripped, m_Tools);
	if (!suggestions.empty())
	{
		reply.Steer += "Closest matches: ";
		for (size_t index = 0; index < suggestions.size(); ++index)
		{
			if (index > 0)
				reply.Steer += index + 1 == suggestions.size() ? ", or " : ", ";
			reply.Steer += InGraveAccents(suggestions[index]);
		}
		reply.Steer += ". ";
	}
	reply.Steer += s_UnknownToolGuidance;
	return reply;
}

std::string ToolRegistry::Execute(VornaAgentInterface& agent, const std::string& name, const std::string& argumentsJson)
{
	const LookupResult lookup = FindDefinition(name);
	if (!lookup.Definition)
	{
		const UnknownToolMessage unknown = BuildUnknownToolMessage(name);
		return unknown.Message + " " + unknown.Steer;
	}
	const ToolDefinition& definition = *lookup.Definition;
	const std::string& arguments = !lookup.DefaultArgs.empty() && IsEmptyObjectText(argumentsJson) ? lookup.DefaultArgs : argumentsJson;

	// The forward reader finds faults only where it reads; the whole text is checked first so a
	// malformed call never reaches a handler half-read.
	{
		SimdjsonBridge::DomParser validator;
		const SimdjsonBridge::DomElement root = validator.Parse(arguments);
		if (!root.IsValid())
			return "ERROR: Failed to parse tool arguments";
		if (!root.IsObject())
			return "ERROR: Tool arguments must be a JSON object";
	}

	SimdjsonBridge::Parser parser(s_ArgumentsCapacityHint);
	SimdjsonBridge::Document document = parser.Parse(arguments);
	SimdjsonBridge::Object object = document.AsObject();
	if (!document.IsValid() || !object.IsValid())
		return "ERROR: Failed to parse tool arguments";

	if (!definition.PathArgName.empty())
	{
		const std::string path = SimdjsonBridge::GetString(object, definition.PathArgName, "");
		// The check reads a relative path from the folder the tool reads it from, so what it
		// passes is what the tool opens.
		const bool inside = definition.PathBase == ToolPathBase::AssetDirectory
			? Project::GetActive() && ConfineScenePath(Project::GetProjectDirectory(), Project::GetActiveAssetDirectory(), path).has_value()
			: IsPathInsideActiveProject(path);
		if (!inside)
			return "ERROR: Path outside project directory";
		// The reader only moves forward and has read the path: the handler gets a fresh object.
		document = parser.Parse(arguments);
		object = document.AsObject();
		if (!document.IsValid() || !object.IsValid())
			return "ERROR: Failed to re-parse tool arguments";
	}
	return definition.Handler(agent, object);
}

std::string ToolRegistry::BuildToolDefinitionsJson() const
{
	if (!m_DefinitionsJsonCache.empty())
		return m_DefinitionsJsonCache;

	std::ostringstream out;
	out << '[';
	bool first = true;
	for (const auto& [name, definition] : m_Tools)
	{
		if (!first)
			out << ',';
		first = false;
		out << R"({"type":"function","function":{"name":")";
		AgentHelpers::WriteJsonEscaped(out, definition.Name);
		out << R"(","description":")";
		AgentHelpers::WriteJsonEscaped(out, definition.Description);
		out << R"(","parameters":)";
		if (definition.SchemaWriter)
			definition.SchemaWriter(out);
		else
			WriteParamsSchema(out, definition.Params);
		out << "}}";
	}
	out << ']';
	m_DefinitionsJsonCache = out.str();
	return m_DefinitionsJsonCache;
}

ToolAutoRegister::ToolAutoRegister(ToolDefinition definition)
{
	ToolRegistry::Get().Register(std::move(definition));
}

ToolAliasAutoRegister::ToolAliasAutoRegister(const char* canonical, const char* alias, const char* defaultArgs, const char* note)
{
	ToolRegistry::Get().AddAlias(canonical, alias, defaultArgs ? defaultArgs : "", note ? note : "");
}

ToolPhantomSteerAutoRegister::ToolPhantomSteerAutoRegister(const char* name, const char* steer)
{
	ToolRegistry::Get().AddPhantomSteer(name, steer ? steer : "");
}

} // namespace Vorna
