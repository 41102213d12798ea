#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace SimdjsonBridge {
class Object;
}

namespace Vorna {

class VornaAgentInterface;

// The JSON type of an untyped tool's parameter, as its schema names it.
enum class ToolParamType : uint32_t
{
	String = 0,
	Number = 1,
	Integer = 2,
	Boolean = 3,
	Array = 4,
	Object = 5
};

// The folder a relative path argument of a tool is read from.
enum class ToolPathBase : uint8_t
{
	ProjectDirectory,
	AssetDirectory
};

// One parameter of a tool that reads its arguments itself.
struct ToolParam
{
	std::string Name;                    // key in the argument object
	ToolParamType Type = ToolParamType::String;
	std::string Description;             // written into the schema when not empty
	bool Required = false;               // listed under "required"
	std::string Default;                 // JSON text of the default the handler applies; not in the schema
	std::vector<std::string> EnumValues; // written as "enum" when not empty
};

// One agent tool of the registry.
struct ToolDefinition
{
	// Runs the tool on its parsed argument object; returns the reply text, which starts with a
	// status word ("SUCCESS: ", "ERROR: ", ...).
	using HandlerFn = std::function<std::string(VornaAgentInterface&, SimdjsonBridge::Object&)>;
	// Writes the whole JSON Schema object of the parameters.
	using SchemaWriterFn = std::function<void(std::ostream&)>;

	std::string Name;             // the name agents call; the registry's key
	std::string Description;      // told to the model
	std::vector<ToolParam> Params; // the schema's source when SchemaWriter is empty
	HandlerFn Handler;
	std::string PathArgName;      // argument holding a file path, confined to the project; empty: none
	ToolPathBase PathBase = ToolPathBase::ProjectDirectory; // where PathArgName's relative paths start
	bool Heavy = false;           // callers that can run tools off their thread do so for this one
	SchemaWriterFn SchemaWriter;  // typed tools write their schema; empty: built from Params
};

} // namespace Vorna
