#include "Vorna/Script/ScriptEngine.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptStorage.h"

namespace Vorna {

ScriptEngine::ScriptEngine() = default;
ScriptEngine::~ScriptEngine() = default;

std::unique_ptr<ScriptHost> ScriptEngine::SetHost(std::unique_ptr<ScriptHost> host)
{
	std::swap(host, m_Host);
	return host;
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

ManagedObject ScriptEngine::Instantiate(UUID entityID, ScriptStorage& storage, uint64_t constructorArgument)
{
	EntityScriptStorage* entry = storage.TryGetEntityStorage(entityID);
	VN_CORE_VERIFY(entry, "Entity {} has no script storage", entityID);
	VN_CORE_VERIFY(IsKnownScript(entry->ScriptID), "Could not instantiate entity {} ({}), script ID {} not found in script metadata.",
		entityID, constructorArgument, entry->ScriptID);

	entry->Instance = m_Host->CreateObject(entry->ScriptID, constructorArgument, *entry);
	for (auto& [id, field] : entry->Fields)
		field.Instance = entry->Instance;
	return entry->Instance;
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

void ScriptEngine::SetSceneContext(const Ref<Scene>& scene)
{
	Ref<Scene> previous = scene;
	{
		std::scoped_lock lock(m_SceneContextMutex);
		std::swap(previous, m_SceneContext);
	}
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
	m_Initialized = false;
}

} // namespace Vorna
