// The entity reader's script section: the ScriptComponent and the stored values of its fields.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Scene/Serialization/ScriptFieldCodec.h"
#include "Vorna/Script/ScriptEngine.h"

namespace Vorna {

namespace {

// "ScriptID", or the older "ClassHandle" when that is missing, not a number or 0; 0 for none.
UUID ReadScriptClass(const YAML::Node& node)
{
	const uint64_t id = SceneYaml::As<uint64_t>(node["ScriptID"], 0);
	return id != 0 ? id : SceneYaml::As<uint64_t>(node["ClassHandle"], 0);
}

// The fields as they stand in the file, for a class that cannot take them now.
std::string EmitUnresolved(const YAML::Node& fields)
{
	YAML::Emitter out;
	out << fields;
	return out.c_str();
}

} // namespace

void SceneEntityReader::ReadScriptComponent(const YAML::Node& node, Entity entity)
{
	const UUID entityID = entity.GetUUID();
	try
	{
		const UUID scriptClass = ReadScriptClass(node);
		// A script component whose class is not chosen yet is written without "ScriptID"; it stays.
		if (scriptClass == 0 && (node["ScriptID"] || node["ClassHandle"]))
			VN_CORE_ERROR_TAG("Scripting", "Failed to deserialize ScriptComponent on entity '{}', script id of 0 is not valid.", entityID);

		ScriptComponent* script = AddComponentOrSkip<ScriptComponent>(entity, "ScriptComponent");
		if (!script)
			return;
		script->ScriptID = scriptClass;

		const YAML::Node current = node["Fields"];
		const bool legacyForm = !current.IsDefined();
		const YAML::Node fields = legacyForm ? node["StoredFields"] : current;

		const ScriptEngine& engine = ScriptEngine::GetInstance();
		if (scriptClass != 0 && engine.GetHost() && engine.IsValidScript(entity.Domain(), scriptClass))
		{
			ScriptStorage& storage = m_Scene->GetScriptStorage();
			storage.InitializeEntityStorage(scriptClass, entityID);
			const std::vector<ScriptFieldInfo> classFields = engine.GetHost()->GetFields(scriptClass);
			script->PendingFieldsYaml = ScriptFieldCodec::DecodeFieldsInto(fields, *storage.TryGetEntityStorage(entityID), classFields, legacyForm, entityID);
		}
		else if (fields.IsDefined() && !fields.IsNull())
			script->PendingFieldsYaml = EmitUnresolved(fields);
	}
	catch (const YAML::Exception& error)
	{
		VN_CORE_ERROR_TAG("ScriptEngine", "Failed to deserialize ScriptComponent on entity '{}' : {}", entityID, error.what());
	}
}

void SceneSerializer::ResolveOrphanScriptFields(Scene& scene)
{
	ScriptFieldCodec::ResolveOrphanScriptFields(scene);
}

} // namespace Vorna
