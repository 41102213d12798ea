#include "Vorna/Script/ScriptAssemblies.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/String.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

namespace Vorna {

namespace {

constexpr int32_t s_LoadSuccess = 0;

std::string FullNameOf(Tessel::Type& type)
{
	Tessel::String name = type.GetFullName();
	std::string text = name;
	Tessel::String::Free(name);
	return text;
}

const ScriptMetadata& EmptyMetadata()
{
	static const ScriptMetadata s_Empty;
	return s_Empty;
}

} // namespace

ScriptAssemblies::ScriptAssemblies(Tessel::HostInstance& host) : m_Host(host)
{
}

ScriptAssemblies::~ScriptAssemblies()
{
	Shutdown();
}

bool ScriptAssemblies::Initialize(const std::filesystem::path& corePath, const std::filesystem::path& contextDirectory)
{
	// A second start would otherwise leave the old context loaded and stale entries in the tables.
	if (m_LoadContext)
		Shutdown();
	m_LoadContext = std::make_unique<Tessel::AssemblyLoadContext>(
		m_Host.CreateAssemblyLoadContext("VornaLoadContext", contextDirectory.string()));

	m_Core = std::make_unique<AssemblyData>();
	m_Core->Assembly = &m_LoadContext->LoadAssembly(corePath.string());
	if (m_Core->Assembly->m_LoadStatus != s_LoadSuccess)
	{
		VN_CORE_ERROR_TAG("Scripting", "Failed to load core assembly: {}", corePath.string());
		m_Core.reset();
		return false;
	}
	BuildAssemblyCache(*m_Core, m_ClientScripts);
	ScriptGlue::RegisterGlue(*m_Core->Assembly);
	return true;
}

void ScriptAssemblies::Shutdown()
{
	m_ClientScripts.clear();
	m_ServerScripts.clear();
	m_ClientOrder.clear();
	m_Client.reset();
	m_Server.reset();
	m_Core.reset();
	if (m_LoadContext)
	{
		ScriptGlue::ClearComponentTypes();
		m_Host.UnloadAssemblyLoadContext(*m_LoadContext);
		m_LoadContext.reset();
	}
	Tessel::TypeCache::Get().Clear();
}

bool ScriptAssemblies::LoadProjectAssembly(EntityDomain domain, const std::filesystem::path& path)
{
	VN_CORE_VERIFY(domain != EntityDomain::Both && m_LoadContext);
	std::unique_ptr<AssemblyData>& slot = domain == EntityDomain::Client ? m_Client : m_Server;
	ScriptTable& table = domain == EntityDomain::Client ? m_ClientScripts : m_ServerScripts;
	slot.reset();

	std::error_code error;
	const std::filesystem::path absolute = std::filesystem::absolute(path, error);
	const bool loaded = !error && std::filesystem::exists(absolute, error) && [&] {
		slot = std::make_unique<AssemblyData>();
		slot->FilePath = absolute;
		slot->Assembly = &m_LoadContext->LoadAssembly(absolute.string());
		if (slot->Assembly->m_LoadStatus != s_LoadSuccess)
			return false;
		BuildAssemblyCache(*slot, table);
		return true;
	}();
	if (loaded)
		VN_CORE_INFO_TAG("Scripting", "Loaded {} assembly successfully!", absolute.string());
	else
		VN_CORE_WARN_TAG("Scripting", "Could not load {} assembly.", path.string());
	return loaded;
}

bool ScriptAssemblies::LoadProjectAssemblyFromMemory(EntityDomain domain, std::span<const std::byte> image)
{
	VN_CORE_VERIFY(domain != EntityDomain::Both && m_LoadContext);
	std::unique_ptr<AssemblyData>& slot = domain == EntityDomain::Client ? m_Client : m_Server;
	slot = std::make_unique<AssemblyData>();
	slot->Assembly = &m_LoadContext->LoadAssemblyFromMemory(image.data(), static_cast<int64_t>(image.size()));
	if (slot->Assembly->m_LoadStatus != s_LoadSuccess)
		return false;
	BuildAssemblyCache(*slot, domain == EntityDomain::Client ? m_ClientScripts : m_ServerScripts);
	return true;
}

void ScriptAssemblies::BuildAssemblyCache(AssemblyData& data, ScriptTable& table)
{
	Tessel::Type* entityType = Tessel::TypeCache::Get().GetTypeByName("Vorna.Entity");
	for (Tessel::Type* type : data.Assembly->GetTypes())
	{
		if (!type)
			continue;
		const std::string fullName = FullNameOf(*type);
		const UUID id = ScriptNameHash(fullName);
		const auto [cached, inserted] = data.CachedTypes.try_emplace(id, type);
		if (!entityType || !type->IsSubclassOf(*entityType))
			continue;
		// Ids are name hashes: a second class whose name collides must not take over the first's
		// entry (scene files would silently switch classes).
		const auto existing = table.find(id);
		if (!inserted || (existing != table.end() && existing->second.FullName != fullName))
		{
			const std::string other = existing != table.end() ? existing->second.FullName : FullNameOf(*cached->second);
			VN_CORE_ERROR_TAG("Scripting", "Script class '{}' has the same id {} as '{}'; it is left out.", fullName, static_cast<uint64_t>(id), other);
			continue;
		}
		if (&table == &m_ClientScripts && existing == table.end())
			m_ClientOrder.push_back(id);
		ScriptMetadata& metadata = table[id] = BuildScriptMetadata(*type);
		metadata.SourceAsset = LocateSource(data, fullName);
	}
}

uint64_t ScriptAssemblies::LocateSource(const AssemblyData& data, const std::string& classFullName) const
{
	// Without a file, a core assembly or an asset manager there is nothing to find the source in.
	Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	if (data.FilePath.empty() || !m_Core || !m_Core->Assembly || !assets)
		return 0;
	Tessel::Type& locator = m_Core->Assembly->GetLocalType("Vorna.Internal.ScriptSourceLocator");
	if (locator.GetTypeId() < 0)
		return 0;
	Tessel::String assemblyPath = Tessel::String::New(data.FilePath.string());
	Tessel::String className = Tessel::String::New(classFullName);
	Tessel::String found = locator.InvokeStaticMethod<Tessel::String>("GetSourceFile", assemblyPath, className);
	const std::string source = found;
	Tessel::String::Free(found);
	Tessel::String::Free(className);
	Tessel::String::Free(assemblyPath);
	if (source.empty())
		return 0;
	const AssetHandle handle = assets->GetAssetHandleFromFilePath(source);
	if (handle == 0)
		VN_CORE_WARN_TAG("Scripting", "Script '{0}' source '{1}' is not registered as a project asset.", classFullName, source);
	return uint64_t(handle);
}

bool ScriptAssemblies::IsValidIn(const std::unique_ptr<AssemblyData>& data, const ScriptTable& table, UUID scriptID) const
{
	return data && data->CachedTypes.contains(scriptID) && table.contains(scriptID);
}

std::vector<UUID> ScriptAssemblies::GetServerScriptClasses() const
{
	std::vector<UUID> classes;
	classes.reserve(m_ServerScripts.size());
	for (const auto& [id, metadata] : m_ServerScripts)
		classes.push_back(id);
	return classes;
}

bool ScriptAssemblies::IsValidScript(EntityDomain domain, UUID scriptID) const
{
	switch (domain)
	{
		case EntityDomain::Client: return IsValidIn(m_Client, m_ClientScripts, scriptID);
		case EntityDomain::Server: return IsValidIn(m_Server, m_ServerScripts, scriptID);
		default: return IsValidIn(m_Client, m_ClientScripts, scriptID) || IsValidIn(m_Server, m_ServerScripts, scriptID);
	}
}

const AssemblyData* ScriptAssemblies::GetAssemblyData(EntityDomain domain, UUID scriptID) const
{
	if (domain != EntityDomain::Server && IsValidIn(m_Client, m_ClientScripts, scriptID))
		return m_Client.get();
	if (domain != EntityDomain::Client && IsValidIn(m_Server, m_ServerScripts, scriptID))
		return m_Server.get();
	VN_CORE_ERROR_TAG("Scripting", "No loaded assembly defines script {}.", static_cast<uint64_t>(scriptID));
	return nullptr;
}

const ScriptMetadata& ScriptAssemblies::GetScriptMetadata(UUID scriptID) const
{
	if (const auto found = m_ClientScripts.find(scriptID); found != m_ClientScripts.end())
		return found->second;
	if (const auto found = m_ServerScripts.find(scriptID); found != m_ServerScripts.end())
		return found->second;
	VN_CORE_ERROR_TAG("Scripting", "No script metadata for id {}.", static_cast<uint64_t>(scriptID));
	return EmptyMetadata();
}

const ScriptMetadata* ScriptAssemblies::FindScriptMetadata(UUID scriptID) const
{
	if (const ScriptMetadata* client = FindInTable(EntityDomain::Client, scriptID))
		return client;
	return FindInTable(EntityDomain::Server, scriptID);
}

const ScriptMetadata* ScriptAssemblies::FindInTable(EntityDomain domain, UUID scriptID) const
{
	const ScriptTable& table = domain == EntityDomain::Server ? m_ServerScripts : m_ClientScripts;
	const auto found = table.find(scriptID);
	return found != table.end() ? &found->second : nullptr;
}

std::vector<Tessel::Type*> ScriptAssemblies::GetAllLoadedTypes() const
{
	std::vector<Tessel::Type*> types;
	for (const AssemblyData* data : { m_Core.get(), m_Client.get() })
		if (data && data->Assembly)
			for (Tessel::Type* type : data->Assembly->GetTypes())
				if (type)
					types.push_back(type);
	return types;
}

} // namespace Vorna
