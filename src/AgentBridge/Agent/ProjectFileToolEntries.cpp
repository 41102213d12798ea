#include "AgentBridge/Agent/ToolCatalogue.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/SimdjsonBridge/Parser.h"

namespace Vorna::ToolCatalogue {

namespace {

using SimdjsonBridge::Object;

// The registry refuses a missing path, or one outside the project, before these handlers run.
ToolDefinition FileTool(const char* name, const char* description, std::vector<ToolParam> params, ToolDefinition::HandlerFn handler)
{
	ToolDefinition definition;
	definition.Name = name;
	definition.Description = description;
	definition.Params = std::move(params);
	definition.Handler = std::move(handler);
	definition.PathArgName = "filePath";
	definition.PathBase = ToolPathBase::ProjectDirectory;
	return definition;
}

std::string Text(Object& args, const char* key) { return SimdjsonBridge::GetString(args, key, ""); }

} // namespace

ToolDefinition ReadFile()
{
	return FileTool("read_file",
		"Read the contents of a file in the project directory. Accepts project-relative paths (e.g. \"Assets/Scripts/Source/Player.cs\") or "
		"absolute paths. Use search_assets to find script paths. By default returns the first 2000 lines; use offset/lineLimit to read "
		"further into large files.",
		{ TextParam("filePath", "Project-relative or absolute path to the file", true),
			ToolParam{ "offset", ToolParamType::Integer, "1-based line number to start reading from. Defaults to 1 (start of file).", false, "1", {} },
			ToolParam{ "lineLimit", ToolParamType::Integer,
				"Maximum number of lines to return. Defaults to 2000. Pass a large number for effectively-unlimited reads.", false, "2000", {} } },
		[](VornaAgentInterface& agent, Object& args) {
			std::string filePath = Text(args, "filePath");
			const int offset = SimdjsonBridge::GetInt(args, "offset", 1);
			const int lineLimit = SimdjsonBridge::GetInt(args, "lineLimit", 2000);
			return agent.ReadFile(filePath, offset, lineLimit);
		});
}

ToolDefinition WriteFile()
{
	return FileTool("write_file",
		"Write content to a file in the project directory. Creates parent directories if needed. The 'content' argument must be the literal "
		"file body as a string - not a JSON-serialized structure, not a Python dict, not an array. For multi-line files, use \\n inside the "
		"JSON string (the JSON parser converts it to a real newline; don't double-escape with \\\\n). Example: \"using Vorna;\\n\\nnamespace "
		"Sandbox { public class Foo : Entity {} }\"",
		{ TextParam("filePath", "Path to the file (relative or absolute, must be in project)", true),
			TextParam("content", "Literal file body as a string", true) },
		[](VornaAgentInterface& agent, Object& args) {
			std::string filePath = Text(args, "filePath");
			std::string content = Text(args, "content");
			return agent.WriteFile(filePath, content);
		});
}

ToolDefinition EditFile()
{
	return FileTool("edit_file", "Performs exact string replacement in a file. 'oldString' must match exactly once unless replaceAll=true.",
		{ TextParam("filePath", "Project-relative or absolute path to the file", true),
			TextParam("oldString", "Exact text to find. Must be unique unless replaceAll=true.", true),
			TextParam("newString", "Replacement text. May be empty (to delete oldString).", true),
			ToolParam{ "replaceAll", ToolParamType::Boolean, "Replace all occurrences instead of requiring uniqueness.", false, "false", {} } },
		[](VornaAgentInterface& agent, Object& args) {
			std::string filePath = Text(args, "filePath");
			std::string oldString = Text(args, "oldString");
			std::string newString = Text(args, "newString");
			const bool replaceAll = SimdjsonBridge::GetBool(args, "replaceAll", false);
			return agent.EditFile(filePath, oldString, newString, replaceAll);
		});
}

} // namespace Vorna::ToolCatalogue
