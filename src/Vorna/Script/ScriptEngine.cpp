#include "Vorna/Script/ScriptEngine.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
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

bool ScriptEngine::IsValidScript(EntityDomain domain, UUID scriptClass) const
{
	if (!m_Host)
		return false;
	switch (domain)
	{
		case EntityDomain::Client: return m_Host->IsClientScript(scriptClass);
		case EntityDomain::Server: return m_Host->IsServerScript(scriptClass);
		case EntityDomain::Both: return m_Host->IsClientScript(scriptClass) || m_Host->IsServerScript(scriptClass);
	}
	return false;
}

bool ScriptEngine::IsKnownScript(UUID scriptClass) const
{
	return m_Host && (m_Host->IsClientScript(scriptClass) || m_Host->IsServerScript(scriptClass));
}

CSharpObject ScriptEngine::Instantiate(UUID entityID, ScriptStorage& storage, uint64_t constructorArgument)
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

void ScriptEngine::InvokeMethod(const CSharpObject& object, std::string_view method) const
{
	VN_CORE_VERIFY(object && m_Host, "Invoking '{}' on a script object that is not live", method);
	m_Host->InvokeMethod(object, method, std::nullopt);
}

void ScriptEngine::InvokeMethod(const CSharpObject& object, std::string_view method, float argument) const
{
	VN_CORE_VERIFY(object && m_Host, "Invoking '{}' on a script object that is not live", method);
	m_Host->InvokeMethod(object, method, argument);
}

bool ScriptEngine::InvokeStaticMethod(std::string_view type, std::string_view method, float argument) const
{
	return m_Host && m_Host->InvokeStaticMethod(type, method, argument);
}

void ScriptEngine::SetSceneContext(const Ref<Scene>& scene)
{
	m_SceneContext = scene;
}

void CSharpObject::InvokeMethod(std::string_view method) const
{
	ScriptEngine::GetInstance().InvokeMethod(*this, method);
}

void CSharpObject::InvokeMethod(std::string_view method, float argument) const
{
	ScriptEngine::GetInstance().InvokeMethod(*this, method, argument);
}

} // namespace Vorna
