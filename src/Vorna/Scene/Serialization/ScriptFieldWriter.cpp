#include "Vorna/Scene/Serialization/ScriptFieldWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Serialization/SceneFileEnums.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Script/ScriptStorage.h"

#include <cstring>
#include <span>
#include <string>

namespace Vorna {

namespace {

using SceneYaml::Emit;

// The size of one element of the type; 0 for strings, whose size is the text's.
size_t ElementSize(DataType type)
{
	switch (type)
	{
		case DataType::SByte:
		case DataType::Byte: return 1;
		case DataType::Short:
		case DataType::UShort: return 2;
		case DataType::Int:
		case DataType::UInt:
		case DataType::Float:
		case DataType::Bool: return 4; // a bool's first byte, kept in four
		case DataType::Vector2: return 8;
		case DataType::Vector3: return 12;
		case DataType::Vector4: return 16;
		case DataType::String: return 0;
		default: return 8; // Long, ULong, Double and the 8-byte handles
	}
}

template<typename T>
T Load(std::span<const std::byte> bytes)
{
	T value{};
	if (bytes.size() >= sizeof(T))
		std::memcpy(&value, bytes.data(), sizeof(T));
	return value;
}

void EmitElement(YAML::Emitter& out, DataType type, std::span<const std::byte> bytes)
{
	switch (type)
	{
		case DataType::SByte: Emit(out, Load<int8_t>(bytes)); break;
		case DataType::Byte: SceneYaml::EmitByteCharacter(out, Load<uint8_t>(bytes)); break;
		case DataType::Short: Emit(out, Load<int16_t>(bytes)); break;
		case DataType::UShort: Emit(out, Load<uint16_t>(bytes)); break;
		case DataType::Int: Emit(out, Load<int32_t>(bytes)); break;
		case DataType::UInt: Emit(out, Load<uint32_t>(bytes)); break;
		case DataType::Long: Emit(out, Load<int64_t>(bytes)); break;
		case DataType::ULong: Emit(out, Load<uint64_t>(bytes)); break;
		case DataType::Float: Emit(out, Load<float>(bytes)); break;
		case DataType::Double: Emit(out, Load<double>(bytes)); break;
		case DataType::Vector2: Emit(out, Load<glm::vec2>(bytes)); break;
		case DataType::Vector3: Emit(out, Load<glm::vec3>(bytes)); break;
		case DataType::Vector4: Emit(out, Load<glm::vec4>(bytes)); break;
		case DataType::Bool: Emit(out, Load<uint8_t>(bytes) != 0); break;
		case DataType::String: // the text ends at its NUL
		{
			const auto* text = reinterpret_cast<const char*>(bytes.data());
			Emit(out, std::string(text, strnlen(text, bytes.size())));
			break;
		}
		default: Emit(out, UUID(Load<uint64_t>(bytes))); break; // Entity to Scene
	}
}

void EmitArray(YAML::Emitter& out, const FieldStorage& field)
{
	out << YAML::BeginSeq;
	const size_t size = ElementSize(field.Type);
	if (size == 0)
		VN_CORE_ERROR_TAG("SceneSerializer", "Script field '{}' is an array of strings, which scene files cannot store; it is written without elements", field.Name);
	else
	{
		const std::span<const std::byte> bytes(field.Value);
		for (size_t offset = 0; offset + size <= bytes.size(); offset += size)
			EmitElement(out, field.Type, bytes.subspan(offset, size));
	}
	out << YAML::EndSeq;
}

} // namespace

void EmitFieldEntry(YAML::Emitter& out, uint32_t fieldId, const FieldStorage& field)
{
	out << YAML::BeginMap;
	SceneYaml::EmitKeyValue(out, "ID", fieldId);
	SceneYaml::EmitKeyValue(out, "Name", field.Name);
	SceneYaml::EmitKeyValue(out, "Type", SceneFileEnums::DataTypes.NameOf(field.Type).value_or(std::string_view()));
	out << YAML::Key << "Value" << YAML::Value;
	if (field.IsArray)
		EmitArray(out, field);
	else
		EmitElement(out, field.Type, field.Value);
	out << YAML::EndMap;
}

} // namespace Vorna
