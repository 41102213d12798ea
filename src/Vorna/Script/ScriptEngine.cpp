#include "Vorna/Script/ScriptEngine.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptStorage.h"
#include "Vorna/Script/ScriptCompilerCheck.h"
#include "Vorna/Script/ScriptHostStart.h"
#include "Vorna/Script/ScriptMetadata.h"
#include "Vorna/Script/TesselScriptHost.h"
#include "Vorna/Script/TesselTypeSource.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Tessel/HostInstance.h"
#include "Tessel/TypeCache.h"

#include <cstdlib>
#include <stdexcept>

namespace Vorna {

namespace {

std::filesystem::path ScriptsDirectory(const ScriptHostOptions& options)
{
	return options.EngineRoot / "Resources" / "Scripts";
}

} // namespace

ScriptEngine::ScriptEngine() = default;

ScriptEngine::~ScriptEngine()
{
	// At exit without ShutdownHost the runtime's host is left alone: the runtime stays loaded to
	// the end anyway, and the type cache it would clear may already be gone.
	if (m_TesselHost)
		(void)m_Host.release();
	m_TesselHost = nullptr;
}

std::unique_ptr<ScriptHost> ScriptEngine::SetHost(std::unique_ptr<ScriptHost> host)
{
	std::swap(host, m_Host);
	if (host.get() == m_TesselHost)
		m_TesselHost = nullptr;
	return host;
}

void ScriptEngine::InitializeHost()
{
	InitializeHost(ScriptHostOptions { FileSystem::TryGetEngineRoot(), true });
}

void ScriptEngine::InitializeHost(const ScriptHostOptions& options)
{
	GetMutable().m_RuntimeOptions = options;
	// The check is a separate program and needs no runtime: it runs here, behind the splash screen,
	// not inside the first project activation.
	if (options.CheckCompiler && CheckScriptCompiler().Status == ScriptCompilerStatus::Missing)
	{
		Platform::ShowMessageDialog("Pindo Engine - C# Scripting Engine Initialization Failure",
			"Pindo Engine requires the Mono C# compiler (Debian package mono-devel) to build C# scripts.", MessageDialogType::Error);
		std::exit(-1);
	}
}

bool ScriptEngine::StartRuntime()
{
	if (m_TesselHost)
		return true;
	if (!m_RuntimeOptions)
		return false;
	if (!m_Runtime)
	{
		try
		{
			m_Runtime = StartScriptHost(m_RuntimeOptions->EngineRoot, ScriptsDirectory(*m_RuntimeOptions));
		}
		catch (const std::runtime_error& error)
		{
			// The user has seen the dialog; the editor goes on without scripting.
			VN_CORE_ERROR_TAG("Scripting", "{}", error.what());
			m_RuntimeOptions.reset();
			return false;
		}
	}
	auto host = std::make_unique<TesselScriptHost>(*m_Runtime);
	TesselScriptHost* installed = host.get();
	SetHost(std::move(host));
	m_TesselHost = installed;
	return true;
}

void ScriptEngine::ShutdownHost()
{
	ScriptEngine& engine = GetMutable();
	engine.m_RuntimeOptions.reset();
	if (!engine.m_Runtime)
		return;
	engine.Shutdown();
	if (engine.m_TesselHost)
		engine.SetHost(nullptr);
	Tessel::TypeCache::Get().Clear();
	engine.m_Runtime->Shutdown();
	engine.m_Runtime.reset();
}

void ScriptEngine::Initialize(const Ref<Project>&)
{
	if (m_Initialized)
		Shutdown();
	m_Initialized = true;
	if (!StartRuntime())
		return;
	const std::filesystem::path scripts = ScriptsDirectory(*m_RuntimeOptions);
	m_TesselHost->GetAssemblies().Initialize(scripts / "Vorna-ScriptCore.dll", scripts);
	TesselTypeSource::Install();
}

void ScriptEngine::LoadProjectAssembly()
{
	if (!m_TesselHost || !m_TesselHost->GetAssemblies().HasLoadContext())
		return;
	LoadProjectAssembly(EntityDomain::Client, Project::GetScriptModuleFilePath());
	LoadProjectAssembly(EntityDomain::Server, Project::GetServerScriptModuleFilePath());
}

bool ScriptEngine::LoadProjectAssembly(EntityDomain domain, const std::filesystem::path& path)
{
	if (!m_TesselHost || !m_TesselHost->GetAssemblies().HasLoadContext())
	{
		VN_CORE_WARN_TAG("Scripting", "Could not load {} assembly.", path.string());
		return false;
	}
	return m_TesselHost->GetAssemblies().LoadProjectAssembly(domain, path);
}

const ScriptMetadata& ScriptEngine::GetScriptMetadata(UUID scriptClass) const
{
	static const ScriptMetadata s_Empty;
	if (const ScriptMetadata* metadata = m_Host ? m_Host->FindScriptMetadata(scriptClass) : nullptr)
		return *metadata;
	VN_CORE_ERROR_TAG("Scripting", "No script metadata for id {}.", static_cast<uint64_t>(scriptClass));
	return s_Empty;
}

const AssemblyData* ScriptEngine::GetAssemblyData(EntityDomain domain, UUID scriptClass) const
{
	return m_TesselHost ? m_TesselHost->GetAssemblies().GetAssemblyData(domain, scriptClass) : nullptr;
}

std::filesystem::path ScriptEngine::GetScriptSourcePath(UUID scriptClass) const
{
	const ScriptMetadata* metadata = m_Host ? m_Host->FindScriptMetadata(scriptClass) : nullptr;
	if (!metadata || metadata->SourceAsset == 0)
		return {};
	Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	return assets ? assets->GetFileSystemPath(AssetHandle(metadata->SourceAsset)) : std::filesystem::path();
}

Tessel::Type* ScriptEngine::GetTypeByName(std::string_view fullName) const
{
	return m_Runtime ? Tessel::TypeCache::Get().GetTypeByName(fullName) : nullptr;
}

std::vector<Tessel::Type*> ScriptEngine::GetAllLoadedTypes() const
{
	return m_TesselHost ? m_TesselHost->GetAssemblies().GetAllLoadedTypes() : std::vector<Tessel::Type*>();
}

uint64_t ScriptEngine::GetLiveObjectCount() const
{
	return m_Host ? m_Host->GetLiveObjectCount() : 0;
}

std::string ScriptEngine::GetScriptClassName(UUID scriptClass)
{
	const ScriptHost* host = GetInstance().m_Host.get();
	return host ? host->GetClassName(scriptClass) : std::string();
}

bool ScriptEngine::IsValidScript(EntityDomain domain, UUID scriptClass)
{
	const ScriptHost* host = GetInstance().m_Host.get();
	if (!host)
		return false;
	switch (domain)
	{
		case EntityDomain::Client: return host->IsClientScript(scriptClass);
		case EntityDomain::Server: return host->IsServerScript(scriptClass);
		case EntityDomain::Both: return host->IsClientScript(scriptClass) || host->IsServerScript(scriptClass);
	}
	return false;
}

bool ScriptEngine::IsKnownScript(UUID scriptClass)
{
	const ScriptHost* host = GetInstance().m_Host.get();
	return host && (host->IsClientScript(scriptClass) || host->IsServerScript(scriptClass));
}

std::vector<UUID> ScriptEngine::GetClientScriptClasses()
{
	const ScriptHost* host = GetInstance().m_Host.get();
	return host ? host->GetClientScriptClasses() : std::vector<UUID>();
}

std::vector<UUID> ScriptEngine::GetScriptClasses(EntityDomain domain)
{
	const ScriptHost* host = GetInstance().m_Host.get();
	if (!host)
		return {};
	return domain == EntityDomain::Server ? host->GetServerScriptClasses() : host->GetClientScriptClasses();
}

ManagedObject ScriptEngine::Instantiate(UUID entityID, ScriptStorage& storage, uint64_t constructorArgument)
{
	EntityScriptStorage* entry = storage.TryGetEntityStorage(entityID);
	VN_CORE_VERIFY(entry, "Entity {} has no script storage", entityID);
	VN_CORE_VERIFY(m_SceneContext, "No scene is running scripts");
	Entity entity = m_SceneContext->TryGetEntityWithUUID(entityID);
	VN_CORE_VERIFY(entity, "Entity {} is not in the running scene", entityID);
	if (!IsValidScript(entity.Domain(), entry->ScriptID))
		return {};

	const ManagedObject created = m_Host->CreateObject(entry->ScriptID, constructorArgument, *entry);
	if (!created)
		return {};
	entry->Instance = created;
	for (auto& [id, field] : entry->Fields)
		field.Instance = created;
	return created;
}

void ScriptEngine::DestroyInstance(UUID entityID, ScriptStorage& storage)
{
	EntityScriptStorage* entry = storage.TryGetEntityStorage(entityID);
	VN_CORE_VERIFY(entry, "Entity {} has no script storage", entityID);
	VN_CORE_VERIFY(m_SceneContext, "No scene is running scripts");
	Entity entity = m_SceneContext->TryGetEntityWithUUID(entityID);
	VN_CORE_VERIFY(entity, "Entity {} is not in the running scene", entityID);
	VN_CORE_VERIFY(IsValidScript(entity.Domain(), entry->ScriptID), "Entity {} has no valid script class", entityID);

	for (auto& [id, field] : entry->Fields)
		field.Instance = {};
	if (entry->Instance)
		m_Host->DestroyObject(entry->Instance);
	entry->Instance = {};
}

void ScriptEngine::InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument) const
{
	VN_CORE_VERIFY(object && m_Host, "Cannot call {} on a managed object that is not live", method);
	m_Host->InvokeMethod(object, method, argument);
}

bool ScriptEngine::InvokeStaticMethod(std::string_view type, std::string_view method, float argument) const
{
	return m_Host && m_Host->InvokeStaticMethod(type, method, argument);
}

bool ScriptEngine::HasManagedType(std::string_view type) const
{
	return m_Host && m_Host->HasType(type);
}

std::optional<bool> ScriptEngine::InvokeStaticBoolMethod(std::string_view type, std::string_view method) const
{
	if (!m_Host)
		return std::nullopt;
	return m_Host->InvokeStaticBoolMethod(type, method);
}

bool ScriptEngine::InvokeStaticMethod(std::string_view type, std::string_view method) const
{
	return m_Host && m_Host->InvokeStaticVoidMethod(type, method);
}

void ScriptEngine::SetCurrentScene(const Ref<Scene>& scene)
{
	Ref<Scene> previous = scene;
	{
		std::scoped_lock lock(m_SceneContextMutex);
		std::swap(previous, m_SceneContext);
	}
}

void ScriptEngine::SetSceneRenderer(const Ref<SceneRenderer>& renderer)
{
	m_SceneRenderer = renderer;
}

void ScriptEngine::VisitSceneContext(const std::function<void(Scene*)>& visit) const
{
	std::scoped_lock lock(m_SceneContextMutex);
	visit(m_SceneContext.Raw());
}

void ManagedObject::InvokeMethod(std::string_view methodName) const
{
	ScriptEngine::GetInstance().InvokeMethod(*this, methodName);
}

void ManagedObject::InvokeMethod(std::string_view methodName, float argument) const
{
	ScriptEngine::GetInstance().InvokeMethod(*this, methodName, argument);
}

void ManagedObject::InvokeMethod(std::string_view methodName, const Identifier& argument) const
{
	ScriptEngine::GetInstance().InvokeMethod(*this, methodName, argument);
}

void ScriptEngine::Shutdown()
{
	// The component types are keyed by ids of the core assembly being unloaded.
	ScriptGlue::ClearComponentTypes();
	TesselTypeSource::Uninstall();
	if (m_TesselHost)
	{
		// Objects of the context must go before it is unloaded.
		m_TesselHost->DestroyAllObjects();
		m_TesselHost->GetAssemblies().Shutdown();
	}
	m_Initialized = false;
}

} // namespace Vorna
