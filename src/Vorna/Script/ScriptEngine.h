#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"

namespace Vorna {

class Project;

// The single entry to C# scripting, as far as start-up, shut-down and projects need it. The .NET
// host comes with the script host subsystem; until then there is no runtime to start or stop and
// no assembly to load, so these calls only track whether scripting serves a project.
class ScriptEngine
{
public:
	// The script engine singleton, for modification.
	static ScriptEngine& GetMutable()
	{
		static ScriptEngine s_Instance;
		return s_Instance;
	}

	// Starts the .NET host once. Start-up thread.
	static void InitializeHost() {}
	// Clears the type cache and shuts the .NET host down. Main thread.
	static void ShutdownHost() {}

	// Prepares scripting for a project: load context, core assembly, type cache, bindings. Main thread.
	void Initialize(const Ref<Project>&) { m_Initialized = true; }
	// Loads the project's client and server assemblies and rebuilds the script metadata. Main thread.
	void LoadProjectAssembly() {}
	// Drops the script metadata and assemblies and unloads the load context. Main thread.
	void Shutdown() { m_Initialized = false; }

	// True between Initialize and Shutdown. Main thread.
	bool IsInitialized() const { return m_Initialized; }

	// True when `scriptID` names a class of the assembly that serves `domain` (Both: client, else
	// server). No assembly is loaded before the host exists, so every id is unknown. Main thread.
	static bool IsValidScript(EntityDomain, UUID) { return false; }

private:
	bool m_Initialized = false;
};

} // namespace Vorna
