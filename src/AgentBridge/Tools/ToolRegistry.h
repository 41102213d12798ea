#pragma once

#include "AgentBridge/Tools/ToolDefinition.h"
#include "AgentBridge/Tools/ToolNameMatching.h"

#include <map>
#include <string>

namespace Vorna {

class VornaAgentInterface;

// The one process-wide table of agent tools, with aliases (other names that run a tool, with
// default arguments and a note for the model) and phantom steers (names that are no tool and are
// answered with guidance). A name is in at most one of the three tables; names compare exactly.
//
// Threads: filled by the registrars during static initialisation only; from main on it is only
// read, by the MCP bridge on the main thread and by the chat on the main thread or its workers.
// BuildToolDefinitionsJson fills its cache without a lock (start-up and the main thread).
class ToolRegistry
{
public:
	struct AliasEntry
	{
		std::string Canonical;   // the tool the alias runs
		std::string DefaultArgs; // JSON object text used when a call's arguments are an empty object; may be empty
		std::string Note;        // guidance for the model; may be empty
	};

	struct LookupResult
	{
		const ToolDefinition* Definition = nullptr; // into the registry; null when nothing was found
		bool AutoCorrected = false;                 // found only after a client prefix was removed
		std::string Note;                           // the alias's note when found through an alias
		std::string DefaultArgs;                    // the alias's default arguments when found through an alias
	};

	struct UnknownToolMessage
	{
		std::string Message; // the short error line
		std::string Steer;   // the guidance after it
	};

	// The process-wide registry, created empty on first use.
	static ToolRegistry& Get();

	// Adds or replaces a tool; an alias or phantom of the same name is dropped with a warning.
	void Register(ToolDefinition definition);
	// Adds an alias of a registered tool; refused with an error when `canonical` is no tool or
	// `alias` is one. A phantom of the same name is dropped with a warning.
	void AddAlias(const std::string& canonical, const std::string& alias, const std::string& defaultArgs, const std::string& note);
	// Adds a phantom steer; refused with an error when the name is a tool or an alias.
	void AddPhantomSteer(const std::string& name, const std::string& steer);

	// The tool a name calls: by name, by name without its client prefix, then through an alias
	// (each also without the prefix). Empty result when none; phantoms are never found.
	LookupResult FindDefinition(const std::string& name) const;
	// The reply for a name that is no tool: a phantom's steer, or the closest tool names.
	UnknownToolMessage BuildUnknownToolMessage(const std::string& name) const;

	// Runs the named tool on its JSON argument text and returns its reply, or an "ERROR: " text for
	// an unknown name, arguments that are not a JSON object, or a path argument outside the active
	// project. The handler's exceptions pass to the caller. The thread the tool's work needs.
	std::string Execute(VornaAgentInterface& agent, const std::string& name, const std::string& argumentsJson);

	// Every tool in the chat-completions "function" form, as one JSON array; built once and then
	// served from a cache until the next Register.
	std::string BuildToolDefinitionsJson() const;

	const ToolMap& GetTools() const { return m_Tools; }

private:
	ToolMap m_Tools;
	std::map<std::string, AliasEntry, std::less<>> m_Aliases;
	std::map<std::string, std::string, std::less<>> m_PhantomSteers;
	mutable std::string m_DefinitionsJsonCache; // empty when stale
};

// Static registrars: one object at namespace scope registers one entry before main. A tool's
// registrar must run before its aliases' (same file, earlier).
struct ToolAutoRegister
{
	explicit ToolAutoRegister(ToolDefinition definition);
};

struct ToolAliasAutoRegister
{
	// Null texts count as empty.
	ToolAliasAutoRegister(const char* canonical, const char* alias, const char* defaultArgs, const char* note);
};

struct ToolPhantomSteerAutoRegister
{
	// A null steer counts as empty.
	ToolPhantomSteerAutoRegister(const char* name, const char* steer);
};

} // namespace Vorna
