#include "AgentBridge/SceneTools/ScriptFieldValues.h"

#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstring>
#include <ostream>
#include <span>

namespace Vorna::ScriptFieldValues {

namespace {

constexpr std::array<std::string_view, 22> s_TypeNames = { "unknown", "unknown", "unknown", "unknown", "int", "uint", "long", "ulong",
	"float", "double", "Vector2", "Vector3", "Vector4", "bool", "string", "Entity", "Prefab", "Mesh", "StaticMesh", "Material",
	"Texture2D", "Scene" };

bool IsUnsupported(DataType type) { return type < DataType::Int || type > DataType::Scene; }

template<typename T>
T Read(std::span<const std::byte> bytes)
{
	T value {};
	std::memcpy(&value, bytes.data(), sizeof(T));
	return value;
}

// One value of `type` from the first bytes of `bytes`, which hold at least its size.
void WriteOne(std::ostream& out, DataType type, std::span<const std::byte> bytes)
{
	switch (type)
	{
		case DataType::Int: out << Read<int32_t>(bytes); return;
		case DataType::UInt: out << Read<uint32_t>(bytes); return;
		case DataType::Long: out << Read<int64_t>(bytes); return;
		case DataType::ULong: out << Read<uint64_t>(bytes); return;
		case DataType::Float: out << Read<float>(bytes); return;
		case DataType::Double: out << Read<double>(bytes); return;
		case DataType::Vector2:
		{
			const auto v = Read<glm::vec2>(bytes);
			out << '(' << v.x << ", " << v.y << ')';
			return;
		}
		case DataType::Vector3:
		{
			const auto v = Read<glm::vec3>(bytes);
			out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
			return;
		}
		case DataType::Vector4:
		{
			const auto v = Read<glm::vec4>(bytes);
			out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
			return;
		}
		case DataType::Bool: out << (Read<uint32_t>(bytes) != 0 ? "true" : "false"); return;
		default: out << Read<uint64_t>(bytes); return; // the references
	}
}

} // namespace

const ScriptMetadata* FindScriptClass(UUID scriptClass)
{
	return ScriptEngine::IsKnownScript(scriptClass) ? &ScriptEngine::GetInstance().GetScriptMetadata(scriptClass) : nullptr;
}

std::string_view TypeName(DataType type)
{
	const auto index = static_cast<size_t>(type);
	return index < s_TypeNames.size() ? s_TypeNames[index] : "unknown";
}

bool IsRequiredReference(DataType type) { return IsReferenceType(type) && type != DataType::Scene; }

bool StorageFits(const FieldStorage& storage, const FieldMetadata& field)
{
	if (storage.Type != field.Type || storage.IsArray != field.IsArray)
		return false;
	if (storage.IsBound() || field.Type == DataType::String)
		return true;
	const uint64_t size = GetDataTypeSize(field.Type);
	if (field.IsArray)
		return size != 0 && storage.Value.size() % size == 0;
	return storage.Value.size() >= size;
}

void WriteReportValue(std::ostream& out, const FieldStorage& storage, const FieldMetadata& field)
{
	if (IsUnsupported(field.Type) || (field.IsArray && field.Type == DataType::String))
	{
		out << "<unsupported type>";
		return;
	}
	if (!StorageFits(storage, field))
	{
		out << "<type changed>";
		return;
	}
	if (field.Type == DataType::String)
	{
		out << '"' << storage.GetValue<std::string>() << '"';
		return;
	}

	// A live object's field that cannot be read reads as zero, like a new field.
	const uint64_t size = GetDataTypeSize(field.Type);
	std::vector<std::byte> bytes = storage.CurrentBytes();
	if (!field.IsArray)
	{
		bytes.resize(std::max<size_t>(bytes.size(), size));
		WriteOne(out, field.Type, bytes);
		return;
	}
	out << '[';
	for (size_t at = 0; at + size <= bytes.size(); at += size)
	{
		if (at != 0)
			out << ", ";
		WriteOne(out, field.Type, std::span<const std::byte>(bytes).subspan(at, size));
	}
	out << ']';
}

std::optional<uint64_t> ReadReference(const FieldStorage& storage, const FieldMetadata& field)
{
	if (!IsReferenceType(field.Type) || field.IsArray || !StorageFits(storage, field))
		return std::nullopt;
	const std::vector<std::byte> bytes = storage.CurrentBytes();
	if (bytes.size() < sizeof(uint64_t))
		return std::nullopt;
	return Read<uint64_t>(bytes);
}

} // namespace Vorna::ScriptFieldValues
