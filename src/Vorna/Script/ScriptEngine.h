#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Script/ManagedObject.h"
#include "Vorna/Script/ScriptArgument.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {
class HostInstance;
class Type;
} // namespace Tessel

namespace Vorna {

class Project;
class Scene;
class SceneRenderer;
class ScriptHost;
class ScriptStorage;
class TesselScriptHost;
struct AssemblyData;
struct ScriptMetadata;

// Where the embedded runtime finds its files, and whether the editor checks for the C# compiler.
struct ScriptHostOptions
{
	std::filesystem::path EngineRoot;       // holds Resources/Scripts (core assembly, Tessel.Managed.dll) and an optional private Mono
	bool CheckCompiler = true;               // the editor builds scripts itself and needs mcs
};

// The single entry to C# scripting. The application asks for the embedded runtime at start-up
// (InitializeHost); the runtime then starts with the first project activation, so programs that
// never open a project never pay for it, and installs the Tessel-backed ScriptHost. Tests may
// install recording hosts instead; with no host no script class is valid, so scenes create no
// script objects and call no script methods.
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

	// Asks for the embedded runtime under the engine root (FileSystem's); it starts with the first
	// project activation. With the compiler check on, a missing C# compiler is shown to the user
	// and ends the process with status -1. Start-up thread.
	static void InitializeHost();
	static void InitializeHost(const ScriptHostOptions& options);
	// Drops the project's scripting and the runtime host; nothing without one. Main thread.
	static void ShutdownHost();

	// Prepares scripting for a project: starts the runtime if asked for and not yet running (a
	// failed start is shown to the user and leaves scripting off), then load context, core assembly,
	// type cache, bindings. A second call shuts the first state down. Main thread.
	void Initialize(const Ref<Project>&);
	// Loads the active project's client and then server assembly, logging each outcome. Main thread.
	void LoadProjectAssembly();
	// Loads one assembly file into the domain's slot (Client or Server) and rebuilds its script
	// table; false (logged) when it is missing or does not load, or without a started runtime.
	bool LoadProjectAssembly(EntityDomain domain, const std::filesystem::path& path);
	// Destroys the live script objects, drops the script metadata and assemblies and unloads the
	// load context. Main thread.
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
	// The client assembly's script classes in their fixed order; none without a host.
	static std::vector<UUID> GetClientScriptClasses();
	// The script classes an entity of the domain may use: the server table's for Server, the
	// client table's for Client and Both; none without a host.
	static std::vector<UUID> GetScriptClasses(EntityDomain domain);

	// The metadata of a class; a shared empty record (and an error logged) for an unknown id, since
	// ids come from files and go stale after a rename.
	const ScriptMetadata& GetScriptMetadata(UUID scriptClass) const;
	// The loaded assembly defining the class in the domain; null (logged) when none does or the
	// runtime is not running.
	const AssemblyData* GetAssemblyData(EntityDomain domain, UUID scriptClass) const;
	// The C# source file of a class; empty when unknown, not located or without an asset manager.
	std::filesystem::path GetScriptSourcePath(UUID scriptClass) const;
	// A loaded managed type by full name; null when absent or the runtime is not running.
	Tessel::Type* GetTypeByName(std::string_view fullName) const;
	// Every type of the core assembly, then of the client assembly.
	std::vector<Tessel::Type*> GetAllLoadedTypes() const;
	// Script objects made and not yet destroyed.
	uint64_t GetLiveObjectCount() const;
	// The runtime-backed host while the runtime runs, else null.
	TesselScriptHost* GetTesselHost() const { return m_TesselHost; }

	// Creates the entity's script object from its storage entry, with `constructorArgument`, writes
	// the stored values in and binds the entry and its fields to it. An empty object when the class
	// is not valid for the entity's domain or cannot be made. Fatal when the entry is missing or the
	// entity is not in the current scene (callers check both).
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
	void SetCurrentScene(const Ref<Scene>& scene);
	const Ref<Scene>& GetCurrentScene() const { return m_SceneContext; }
	// The same as SetCurrentScene / GetCurrentScene, under the names older callers use.
	void SetSceneContext(const Ref<Scene>& scene) { SetCurrentScene(scene); }
	const Ref<Scene>& GetSceneContext() const { return m_SceneContext; }
	// Runs `visit` with the current scene (null when none); the scene is neither replaced nor
	// released while `visit` runs. For threads other than the main thread; `visit` must not set
	// the scene context.
	void VisitSceneContext(const std::function<void(Scene*)>& visit) const;

	// The renderer of the view scripts draw into and read the GPU time of (the editor sets its
	// viewport's); null when none is set. Main thread.
	void SetSceneRenderer(const Ref<SceneRenderer>& renderer);
	const Ref<SceneRenderer>& GetSceneRenderer() const { return m_SceneRenderer; }

private:
	ScriptEngine();
	~ScriptEngine();

	// Starts the runtime and installs its host when asked for and not yet running; false when
	// scripting stays off.
	bool StartRuntime();

	std::unique_ptr<Tessel::HostInstance> m_Runtime;
	std::optional<ScriptHostOptions> m_RuntimeOptions; // set by InitializeHost until ShutdownHost
	std::unique_ptr<ScriptHost> m_Host;
	TesselScriptHost* m_TesselHost = nullptr; // m_Host when the runtime's host is installed
	mutable std::mutex m_SceneContextMutex; // guards m_SceneContext against readers on other threads
	Ref<Scene> m_SceneContext;
	Ref<SceneRenderer> m_SceneRenderer;
	bool m_Initialized = false;
};

} // namespace Vorna
