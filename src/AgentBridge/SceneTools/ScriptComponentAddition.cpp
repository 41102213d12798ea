#include "AgentBridge/SceneTools/ScriptComponentAddition.h"

#include "AgentBridge/SceneTools/ScriptFieldValues.h"
#include "Vorna/Editor/ScriptComponentState.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <string_view>

namespace Vorna {

namespace {

std::string NotFound(const std::string& name, const std::vector<UUID>& classes)
{
	std::string available;
	for (const UUID id : classes)
	{
		if (const ScriptMetadata* metadata = ScriptFieldValues::FindScriptClass(id))
			available += (available.empty() ? "" : ", ") + metadata->FullName;
	}
	return "ERROR: Script '" + name + "' not found. Available scripts: " + available;
}

// "\nPublic fields:" and one line per field, each unset asset reference marked and added to `unset`.
std::string FieldLines(const ScriptMetadata& metadata, const EntityScriptStorage& storage, std::vector<std::string>& unset)
{
	std::string lines = "\nPublic fields:";
	for (const uint32_t id : FieldIDsInDeclarationOrder(metadata))
	{
		const FieldMetadata& field = metadata.Fields.at(id);
		lines += "\n  " + field.Name + " (" + std::string(ScriptFieldValues::TypeName(field.Type)) + (field.IsArray ? "[])" : ")");
		if (field.IsArray || !ScriptFieldValues::IsRequiredReference(field.Type))
			continue;
		const auto stored = storage.Fields.find(id);
		const bool assigned = stored != storage.Fields.end() && ScriptFieldValues::ReadReference(stored->second, field).value_or(0) != 0;
		if (assigned)
		{
			lines += " = assigned";
			continue;
		}
		lines += " = null  [MUST SET]";
		unset.push_back(field.Name);
	}
	return lines;
}

std::string ActionRequired(UUID entity, const std::vector<std::string>& unset)
{
	std::string names;
	for (const std::string& name : unset)
		names += (names.empty() ? "" : ", ") + name;
	return "\n\nACTION REQUIRED: " + std::to_string(unset.size())
		+ " asset-reference field(s) are unset. The script won't work until you assign them. For each, call:\n"
		  "  set_entity_property entityID="
		+ std::to_string(uint64_t(entity)) + " componentName=Script propertyName=<FieldName> value=<asset handle>\nUnset fields: " + names + ".";
}

} // namespace

std::optional<UUID> FindScriptClassByName(const std::string& name, const std::vector<UUID>& classes)
{
	for (const UUID id : classes)
	{
		const ScriptMetadata* metadata = ScriptFieldValues::FindScriptClass(id);
		if (!metadata)
			continue;
		const std::string& fullName = metadata->FullName;
		const size_t dot = fullName.rfind('.');
		if (fullName == name || (dot != std::string::npos && std::string_view(fullName).substr(dot + 1) == name))
			return id;
	}
	return std::nullopt;
}

std::string AddScriptComponent(Entity& entity, const std::string& className)
{
	if (entity.HasComponent<ScriptComponent>())
		return "ALREADY_PRESENT: Entity already has ScriptComponent. Use set_property to change the script class.";
	if (className.empty())
		return "ERROR: Script name is required. Provide the full script class name (e.g., 'Sandbox.PlayerController')";
	const std::vector<UUID> classes = ScriptEngine::GetClientScriptClasses();
	const std::optional<UUID> classID = FindScriptClassByName(className, classes);
	if (!classID)
		return NotFound(className, classes);

	const UUID entityID = entity.GetUUID();
	ScriptStorage& storage = entity.GetScene()->GetScriptStorage();
	ScriptComponent& script = entity.AddComponent<ScriptComponent>();
	script.ScriptID = *classID;
	storage.InitializeEntityStorage(*classID, entityID);
	// The record keeps the field values as well, so redo brings the script back with them.
	EditorStack::Get().Emplace<ScriptComponentState>(entity, script, ComponentStateMode::Added);

	const ScriptMetadata& metadata = *ScriptFieldValues::FindScriptClass(*classID);
	std::string reply = "SUCCESS: Added ScriptComponent with script '" + metadata.FullName + "' to entity '" + entity.Name() + "'";
	if (metadata.Fields.empty())
		return reply;
	std::vector<std::string> unset;
	// InitializeEntityStorage always leaves an entry for the entity.
	reply += FieldLines(metadata, *storage.TryGetEntityStorage(entityID), unset);
	if (!unset.empty())
		reply += ActionRequired(entityID, unset);
	return reply;
}

} // namespace Vorna
