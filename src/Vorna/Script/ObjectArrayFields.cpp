#include "Vorna/Script/ObjectArrayFields.h"

#include "Tessel/Array.h"
#include "Tessel/ManagedObject.h"
#include "Tessel/String.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <cstring>
#include <string>

namespace Vorna {

const char* ReferenceClassName(DataType type)
{
	switch (type)
	{
		case DataType::Entity: return "Vorna.Entity";
		case DataType::Prefab: return "Vorna.Prefab";
		case DataType::Mesh: return "Vorna.Mesh";
		case DataType::StaticMesh: return "Vorna.StaticMesh";
		case DataType::Material: return "Vorna.Material";
		case DataType::Texture2D: return "Vorna.Texture2D";
		case DataType::Scene: return "Vorna.Scene";
		default: return "";
	}
}

const char* ReferenceHandleField(DataType type)
{
	return type == DataType::Entity ? "ID" : "Handle";
}

std::vector<std::byte> ReadReferenceArray(const Tessel::ManagedObject& object, std::string_view field, DataType type)
{
	Tessel::Array<Tessel::ManagedObject> array;
	object.GetFieldValueRaw(field, &array);
	std::vector<std::byte> bytes(static_cast<size_t>(array.m_Length) * sizeof(uint64_t), std::byte { 0 });
	for (int32_t index = 0; index < array.m_Length; ++index)
	{
		const uint64_t id = array[index].IsValid() ? array[index].GetFieldValue<uint64_t>(ReferenceHandleField(type)) : 0;
		std::memcpy(bytes.data() + static_cast<size_t>(index) * sizeof(id), &id, sizeof(id));
	}
	Tessel::Array<Tessel::ManagedObject>::Free(array);
	return bytes;
}

std::vector<std::byte> ReadTextArray(const Tessel::ManagedObject& object, std::string_view field)
{
	Tessel::Array<Tessel::String> array;
	object.GetFieldValueRaw(field, &array);
	const std::vector<std::string> texts(array.begin(), array.end());
	Tessel::Array<Tessel::String>::Free(array);
	return JoinTexts(texts);
}

void WriteReferenceArray(const Tessel::ManagedObject& object, std::string_view field, DataType type, std::span<const std::byte> value,
                         const std::function<bool(uint64_t)>& keep)
{
	Tessel::Type* referenceClass = Tessel::TypeCache::Get().GetTypeByName(ReferenceClassName(type));
	if (!referenceClass)
		return;
	auto array = Tessel::Array<Tessel::ManagedObject>::New(static_cast<int32_t>(value.size() / sizeof(uint64_t)));
	for (int32_t index = 0; index < array.m_Length; ++index)
	{
		uint64_t id = 0;
		std::memcpy(&id, value.data() + static_cast<size_t>(index) * sizeof(id), sizeof(id));
		if (keep(id))
			array[index] = referenceClass->CreateInstance(id);
	}
	object.SetFieldValueRaw(field, &array);
	Tessel::Array<Tessel::ManagedObject>::Free(array);
}

void WriteTextArray(const Tessel::ManagedObject& object, std::string_view field, std::span<const std::byte> value)
{
	const std::vector<std::string> texts = SplitTexts(value);
	auto array = Tessel::Array<Tessel::String>::New(static_cast<int32_t>(texts.size()));
	for (int32_t index = 0; index < array.m_Length; ++index)
		array[index].Assign(texts[static_cast<size_t>(index)]);
	object.SetFieldValueRaw(field, &array);
	Tessel::Array<Tessel::String>::Free(array);
}

} // namespace Vorna
