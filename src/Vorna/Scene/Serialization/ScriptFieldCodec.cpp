#include "Vorna/Scene/Serialization/ScriptFieldCodec.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneFileEnums.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"

#include <algorithm>

namespace Vorna {

namespace {

template<typename T>
void AppendRaw(std::vector<std::byte>& bytes, const T& value)
{
	const auto* first = reinterpret_cast<const std::byte*>(&value);
	bytes.insert(bytes.end(), first, first + sizeof(T));
}

// Appends the bytes of one value of `type` read from `node`; throws YAML::BadConversion when the
// node does not hold such a value.
void AppendValue(const YAML::Node& node, DataType type, std::vector<std::byte>& bytes)
{
	switch (type)
	{
		case DataType::SByte: AppendRaw(bytes, SceneYaml::As<int8_t>(node)); break;
		case DataType::Byte: AppendRaw(bytes, SceneYaml::AsByteCharacter(node)); break;
		case DataType::Short: AppendRaw(bytes, SceneYaml::As<int16_t>(node)); break;
		case DataType::UShort: AppendRaw(bytes, SceneYaml::As<uint16_t>(node)); break;
		case DataType::Int: AppendRaw(bytes, SceneYaml::As<int32_t>(node)); break;
		case DataType::UInt: AppendRaw(bytes, SceneYaml::As<uint32_t>(node)); break;
		case DataType::Long: AppendRaw(bytes, SceneYaml::As<int64_t>(node)); break;
		case DataType::ULong: AppendRaw(bytes, SceneYaml::As<uint64_t>(node)); break;
		case DataType::Float: AppendRaw(bytes, SceneYaml::As<float>(node)); break;
		case DataType::Double: AppendRaw(bytes, SceneYaml::As<double>(node)); break;
		case DataType::Vector2: AppendRaw(bytes, node.as<glm::vec2>()); break;
		case DataType::Vector3: AppendRaw(bytes, node.as<glm::vec3>()); break;
		case DataType::Vector4: AppendRaw(bytes, node.as<glm::vec4>()); break;
		case DataType::Bool: AppendRaw(bytes, uint32_t(SceneYaml::As<bool>(node))); break;
		case DataType::String:
		{
			const std::string text = SceneYaml::As<std::string>(node);
			const auto* first = reinterpret_cast<const std::byte*>(text.data());
			bytes.insert(bytes.end(), first, first + text.size());
			bytes.push_back(std::byte { 0 });
			break;
		}
		default: AppendRaw(bytes, SceneYaml::As<uint64_t>(node)); break; // entity and asset handles
	}
}

// The bytes an entry's value node gives a field; throws YAML::Exception when it does not convert.
std::vector<std::byte> DecodeValue(const YAML::Node& value, const ScriptFieldInfo& field)
{
	std::vector<std::byte> bytes;
	if (!field.IsArray)
	{
		AppendValue(value, field.Type, bytes);
		return bytes;
	}

	// A field that became an array since the file was written has no list to read; its entry is
	// kept unresolved instead of being taken as an empty array.
	if (!value.IsDefined() || !value.IsSequence())
		throw YAML::RepresentationException(value.Mark(), "the value of an array field is not a sequence");
	if (field.Type == DataType::String && value.size() != 0)
		throw YAML::RepresentationException(value.Mark(), "String array fields not currently supported");
	for (const YAML::Node& element : value)
		AppendValue(element, field.Type, bytes);
	return bytes;
}

const ScriptFieldInfo* FindField(std::span<const ScriptFieldInfo> fields, const YAML::Node& entry, bool legacyForm)
{
	// Older entries are matched by name: their ids were made from the class and field names.
	if (legacyForm)
	{
		const std::string name = SceneYaml::As<std::string>(entry["Name"], "");
		auto field = std::find_if(fields.begin(), fields.end(), [&name](const ScriptFieldInfo& info) { return info.Name == name; });
		return field == fields.end() ? nullptr : &*field;
	}
	const uint32_t id = SceneYaml::As<uint32_t>(entry["ID"], 0);
	auto field = std::find_if(fields.begin(), fields.end(), [id](const ScriptFieldInfo& info) { return info.ID == id; });
	return field == fields.end() ? nullptr : &*field;
}

// An unresolved entry, always in the current form so that it is read back like any other.
void EmitPendingEntry(YAML::Emitter& out, const ScriptFieldInfo& field, const YAML::Node& value)
{
	out << YAML::BeginMap;
	SceneYaml::EmitKeyValue(out, "ID", field.ID);
	SceneYaml::EmitKeyValue(out, "Name", field.Name);
	SceneYaml::EmitKeyValue(out, "Type", SceneFileEnums::DataTypes.NameOf(field.Type).value_or(std::string_view()));
	out << YAML::Key << "Value" << YAML::Value;
	if (value.IsDefined())
		out << value;
	else
		out << YAML::Null;
	out << YAML::EndMap;
}

} // namespace

std::string ScriptFieldCodec::DecodeFieldsInto(const YAML::Node& fields, EntityScriptStorage& storage, std::span<const ScriptFieldInfo> classFields,
                                               bool legacyForm, UUID entityID)
{
	if (!fields.IsDefined() || fields.IsNull())
		return {};

	YAML::Emitter pending;
	pending << YAML::BeginSeq;
	bool hasPending = false;

	if (!fields.IsSequence())
	{
		VN_CORE_ERROR_TAG("Scripting", "The script fields of entity {} are not a list; they are kept unresolved", entityID);
		pending << fields;
		hasPending = true;
	}
	else
	{
		for (const YAML::Node& entry : fields)
		{
			if (!entry.IsMap())
				continue;
			// Entries kept from an older list while their class was missing still have the older form.
			const bool olderEntry = legacyForm || (!entry["Value"] && entry["Data"]);
			const ScriptFieldInfo* field = FindField(classFields, entry, olderEntry);
			// Entries of fields the class no longer has are dropped, as are types this build does not know.
			if (!field || !SceneFileEnums::DataTypes.NameOf(field->Type))
				continue;

			const YAML::Node value = entry[olderEntry ? "Data" : "Value"];
			try
			{
				std::vector<std::byte> bytes = DecodeValue(value, *field);
				FieldStorage& target = storage.Fields[field->ID];
				target.Name = field->Name;
				target.Type = field->Type;
				target.IsArray = field->IsArray;
				target.Value = std::move(bytes);
			}
			catch (const YAML::Exception& error)
			{
				VN_CORE_ERROR_TAG("Scripting", "Script field '{}' of entity {} does not convert to its type ({}); its entry is kept unresolved", field->Name, entityID, error.what());
				EmitPendingEntry(pending, *field, value);
				hasPending = true;
			}
		}
	}

	pending << YAML::EndSeq;
	return hasPending ? std::string(pending.c_str()) : std::string();
}

std::unordered_set<uint32_t> ScriptFieldCodec::GetPendingFieldIDs(const std::string& pendingFieldsYaml)
{
	std::unordered_set<uint32_t> ids;
	try
	{
		for (const YAML::Node& entry : YAML::Load(pendingFieldsYaml))
		{
			if (entry.IsMap())
			{
				if (std::optional<uint32_t> id = SceneYaml::TryAs<uint32_t>(entry["ID"]))
					ids.insert(*id);
			}
		}
	}
	catch (const YAML::Exception&)
	{
		ids.clear();
	}
	return ids;
}

void ScriptFieldCodec::ResolveOrphanScriptFields(Scene& scene)
{
	const ScriptEngine& engine = ScriptEngine::GetInstance();
	const ScriptHost* host = engine.GetHost();
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<IDComponent, ScriptComponent>())
	{
		Entity entity(handle, &scene);
		ScriptComponent& script = entity.GetComponent<ScriptComponent>();
		if (script.PendingFieldsYaml.empty() || !host || !engine.IsValidScript(entity.Domain(), script.ScriptID))
			continue;

		const UUID entityID = entity.GetUUID();
		try
		{
			const YAML::Node fields = YAML::Load(script.PendingFieldsYaml);
			ScriptStorage& storage = scene.GetScriptStorage();
			EntityScriptStorage* entityStorage = storage.TryGetEntityStorage(entityID);
			if (!entityStorage || entityStorage->ScriptID != script.ScriptID)
			{
				storage.InitializeEntityStorage(script.ScriptID, entityID);
				entityStorage = storage.TryGetEntityStorage(entityID);
			}
			const std::vector<ScriptFieldInfo> classFields = host->GetFields(script.ScriptID);
			script.PendingFieldsYaml = DecodeFieldsInto(fields, *entityStorage, classFields, false, entityID);
		}
		catch (const YAML::Exception& error)
		{
			VN_CORE_ERROR_TAG("Scripting", "Failed to resolve orphan script fields on entity '{}': {}", entityID, error.what());
		}
	}
}

} // namespace Vorna
