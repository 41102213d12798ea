#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Script/ManagedObject.h"
#include "Vorna/Script/ScriptArgument.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

class Project;
class Scene;
class ScriptHost;
class ScriptStorage;

// The single entry to C# scripting. The .NET runtime comes with the script host subsystem, which
// installs a ScriptHost here; until one is installed no script class is valid, so scenes create no
// script objects and call no script methods, and the project calls only track whether scripting
// serves a project.
class ScriptEngine
{
public:
	// The script engine singleton. Main thread.
	static ScriptEngine& GetMutable()
	{
		static ScriptEngine s_Instance;
		return s_Instance;
	}
	static const ScriptEngine& GetInstance() { return GetMutable(); }

	// Starts the .NET host once. Start-up thread.
	static void InitializeHost() {}
	// Clears the type cache and shuts the .NET host down. Main thread.
	static void ShutdownHost() {}

	// Prepares scripting for a project: load context, core assembly, type cache, bindings. Main thread.
	void Initialize(const Ref<Project>&) { m_Initialized = true; }
	// Loads the project's client and server assemblies and rebuilds the script metadata. Main thread.
	void LoadProjectAssembly() {}
	// Drops the script metadata and assemblies and unloads the load context. Main thread.
	void Shutdown();

	// True between Initialize and Shutdown. Main thread.
	bool IsInitialized() const { return m_Initialized; }

	// Installs the managed runtime (null removes it); returns the one it replaces. Main thread.
	std::unique_ptr<ScriptHost> SetHost(std::unique_ptr<ScriptHost> host);
	ScriptHost* GetHost() const { return m_Host.get(); }

	// Client: a class of the client assembly; Server: of the server assembly; Both: either.
	// False without a host.
	static bool IsValidScript(EntityDomain domain, UUID scriptClass);
	// The full name of the class; empty for an unknown class or without a host.
	static std::string GetScriptClassName(UUID scriptClass);
	// Whether the id names a class of either assembly. False without a host.
	static bool IsKnownScript(UUID scriptClass);

	// Creates the entity's script object from its storage entry, with `constructorArgument`, and
	// links the entry to it. Fatal when the entry is missing or the class is unknown.
	ManagedObject Instantiate(UUID entityID, ScriptStorage& storage, uint64_t constructorArgument);
	// Unlinks the entry's fields, destroys the script object and clears the entry's instance.
	// Fatal unless the storage has the entry, the entity is in the current scene and its class is
	// valid for its domain.
	void DestroyInstance(UUID entityID, ScriptStorage& storage);
	// Calls a method of a live script object with no argument, or one float or identifier; an
	// object that is not live is fatal.
	void InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument = {}) const;
	// Calls a static method of a managed type with one float; false when the type does not exist.
	bool InvokeStaticMethod(std::string_view type, std::string_view method, float argument) const;
	// Whether the loaded assemblies define the managed type; false without a host.
	bool HasManagedType(std::string_view type) const;
	// Calls a static method of a managed type with no argument that returns a bool; nullopt when it
	// does not exist or without a host. May throw what the managed call throws.
	std::optional<bool> InvokeStaticBoolMethod(std::string_view type, std::string_view method) const;
	// Calls a static method of a managed type with no argument; false when it does not exist or
	// without a host. May throw what the managed call throws.
	bool InvokeStaticMethod(std::string_view type, std::string_view method) const;

	// The scene scripts act on: the one that started play last, until it stops. Main thread; a
	// replaced scene is released outside the lock that VisitSceneContext takes.
	void SetSceneContext(const Ref<Scene>& scene);
	const Ref<Scene>& GetSceneContext() const { return m_SceneContext; }
	// Runs `visit` with the current scene (null when none); the scene is neither replaced nor
	// released while `visit` runs. For threads other than the main thread; `visit` must not set
	// the scene context.
	void VisitSceneContext(const std::function<void(Scene*)>& visit) const;

private:
	ScriptEngine();
	~ScriptEngine();

	std::unique_ptr<ScriptHost> m_Host;
	mutable std::mutex m_SceneContextMutex; // guards m_SceneContext against readers on other threads
	Ref<Scene> m_SceneContext;
	bool m_Initialized = false;
};

} // namespace Vorna
