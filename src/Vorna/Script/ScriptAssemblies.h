#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tessel {
class AssemblyLoadContext;
class HostInstance;
class ManagedAssembly;
class Type;
} // namespace Tessel

namespace Vorna {

// One loaded assembly: every type under the id of its full name.
struct AssemblyData
{
	Tessel::ManagedAssembly* Assembly = nullptr; // inside the load context; not owned
	std::unordered_map<UUID, Tessel::Type*> CachedTypes;
	std::filesystem::path FilePath; // empty for the core assembly and images loaded from memory
};

using ScriptTable = std::unordered_map<UUID, ScriptMetadata>;

// The project's scripting state in the managed runtime: one load context with the engine's core
// assembly (internal calls bound) and the project's client and server assemblies, each with the
// table of the script classes it defines. Main thread.
class ScriptAssemblies
{
public:
	explicit ScriptAssemblies(Tessel::HostInstance& host);
	~ScriptAssemblies();

	// New load context resolving references from `contextDirectory`, the core assembly, its script
	// table and internal calls. Shuts the previous state down first. False when the core assembly
	// does not load (logged; no internal calls then).
	bool Initialize(const std::filesystem::path& coreAssemblyPath, const std::filesystem::path& contextDirectory);
	// Drops the tables and assembly data, unloads the context and clears the type cache.
	void Shutdown();

	// Loads one project assembly into the domain's slot and table (Client or Server); false when the
	// file is missing or does not load.
	bool LoadProjectAssembly(EntityDomain domain, const std::filesystem::path& path);
	bool LoadProjectAssemblyFromMemory(EntityDomain domain, std::span<const std::byte> image);

	bool IsValidScript(EntityDomain domain, UUID scriptID) const;
	// The data of the assembly that defines the script in the domain; null (and an error logged)
	// when no assembly does: ids come from files and go stale.
	const AssemblyData* GetAssemblyData(EntityDomain domain, UUID scriptID) const;
	// The client entry, else the server entry; an empty record (and an error logged) for an unknown id.
	const ScriptMetadata& GetScriptMetadata(UUID scriptID) const;
	// The entry of the client table, else the server table; null (nothing logged) for an unknown id.
	const ScriptMetadata* FindScriptMetadata(UUID scriptID) const;
	// The entry of one domain's table (Client or Server); null when that table lacks the id.
	const ScriptMetadata* FindInTable(EntityDomain domain, UUID scriptID) const;
	// Every type of the core assembly, then of the client assembly.
	std::vector<Tessel::Type*> GetAllLoadedTypes() const;
	// The classes of the client table in the order their assemblies define them (core assembly
	// first); a fixed order, so a short class name shared by two namespaces always picks the same one.
	const std::vector<UUID>& GetClientScriptOrder() const { return m_ClientOrder; }
	// The classes of the server table, in the table's own order.
	std::vector<UUID> GetServerScriptClasses() const;

	const AssemblyData* GetCoreAssemblyData() const { return m_Core.get(); }
	bool HasLoadContext() const { return m_LoadContext != nullptr; }

private:
	bool IsValidIn(const std::unique_ptr<AssemblyData>& data, const ScriptTable& table, UUID scriptID) const;
	void BuildAssemblyCache(AssemblyData& data, ScriptTable& table);
	// The asset handle of the class's C# source as the core assembly's locator finds it beside the
	// assembly file; 0 when not found (a warning when found but not a project asset).
	uint64_t LocateSource(const AssemblyData& data, const std::string& classFullName) const;

	Tessel::HostInstance& m_Host;
	std::unique_ptr<Tessel::AssemblyLoadContext> m_LoadContext;
	std::unique_ptr<AssemblyData> m_Core;
	std::unique_ptr<AssemblyData> m_Client;
	std::unique_ptr<AssemblyData> m_Server;
	ScriptTable m_ClientScripts; // the core assembly's scripts, if any, are entered here too
	ScriptTable m_ServerScripts;
	std::vector<UUID> m_ClientOrder; // the keys of m_ClientScripts, in definition order
};

} // namespace Vorna
