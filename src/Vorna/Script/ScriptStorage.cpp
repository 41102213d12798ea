#include "Vorna/Script/ScriptStorage.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"

namespace Vorna {

void ScriptStorage::InitializeEntityStorage(UUID scriptClass, UUID entity)
{
	EntityScriptStorage& storage = m_EntityStorage[entity];
	storage = {};
	storage.ScriptID = scriptClass;

	const ScriptHost* host = ScriptEngine::GetInstance().GetHost();
	if (!host)
		return;
	for (const ScriptFieldInfo& field : host->GetFields(scriptClass))
	{
		storage.FieldIDs.push_back(field.ID);
		storage.Fields[field.ID] = FieldStorage{ field.Name, field.Type, field.IsArray, {}, {} };
	}
}

void ScriptStorage::CopyEntityStorage(UUID from, UUID to, ScriptStorage& target) const
{
	auto it = m_EntityStorage.find(from);
	if (it == m_EntityStorage.end())
		return;

	EntityScriptStorage copy = it->second;
	copy.Instance = {};
	for (auto& [id, field] : copy.Fields)
		field.Instance = {};
	target.m_EntityStorage[to] = std::move(copy);
}

void ScriptStorage::CopyTo(ScriptStorage& target, const Scene& scene) const
{
	const ScriptEngine& engine = ScriptEngine::GetInstance();
	for (const auto& [entityID, storage] : m_EntityStorage)
	{
		Entity entity = scene.TryGetEntityWithUUID(entityID);
		if (entity && engine.IsValidScript(entity.Domain(), storage.ScriptID))
			CopyEntityStorage(entityID, entityID, target);
	}
}

void ScriptStorage::ShutdownEntityStorage(UUID scriptID, UUID entityID)
{
	if (!ScriptEngine::GetInstance().IsKnownScript(scriptID))
	{
		VN_CORE_WARN_TAG("Scripting", "ScriptStorage::ShutdownEntityStorage - script ID {} is invalid", scriptID);
		return;
	}
	m_EntityStorage.erase(entityID);
}

EntityScriptStorage* ScriptStorage::TryGetEntityStorage(UUID entity)
{
	auto it = m_EntityStorage.find(entity);
	return it == m_EntityStorage.end() ? nullptr : &it->second;
}

} // namespace Vorna
