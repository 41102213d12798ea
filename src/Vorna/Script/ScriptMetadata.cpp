#include "Vorna/Script/ScriptMetadata.h"

#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Script/ObjectArrayFields.h"

#include "Tessel/Array.h"
#include "Tessel/ManagedObject.h"
#include "Tessel/Memory.h"
#include "Tessel/MemberInfo.h"
#include "Tessel/String.h"
#include "Tessel/Type.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace Vorna {

namespace {

struct DataTypeEntry
{
	std::string_view ManagedName;
	DataType Type;
	size_t ValueBytes; // bytes of one value in a default-value buffer; 0 for none
};

constexpr DataTypeEntry s_DataTypeMap[] = {
	{ "System.SByte", DataType::SByte, 1 },     { "System.Byte", DataType::Byte, 1 },
	{ "System.Int16", DataType::Short, 2 },     { "System.UInt16", DataType::UShort, 2 },
	{ "System.Int32", DataType::Int, 4 },       { "System.UInt32", DataType::UInt, 4 },
	{ "System.Int64", DataType::Long, 8 },      { "System.UInt64", DataType::ULong, 8 },
	{ "System.Single", DataType::Float, 4 },    { "System.Double", DataType::Double, 8 },
	{ "Vorna.Vector2", DataType::Vector2, 8 },  { "Vorna.Vector3", DataType::Vector3, 12 },
	{ "Vorna.Vector4", DataType::Vector4, 16 }, { "System.Boolean", DataType::Bool, 4 },
	{ "System.String", DataType::String, 0 },   { "Vorna.Entity", DataType::Entity, 0 },
	{ "Vorna.Prefab", DataType::Prefab, 0 },    { "Vorna.Mesh", DataType::Mesh, 0 },
	{ "Vorna.StaticMesh", DataType::StaticMesh, 0 }, { "Vorna.Material", DataType::Material, 0 },
	{ "Vorna.Texture2D", DataType::Texture2D, 0 },   { "Vorna.Scene", DataType::Scene, 0 },
};

size_t ValueBytes(DataType type)
{
	for (const DataTypeEntry& entry : s_DataTypeMap)
		if (entry.Type == type)
			return entry.ValueBytes;
	return 0;
}

std::string TakeText(Tessel::String text)
{
	std::string result = text;
	Tessel::String::Free(text);
	return result;
}

std::string FullNameOf(const Tessel::Type& type)
{
	if (type.GetTypeId() < 0)
		return {};
	return TakeText(type.GetFullName());
}

template<typename T>
T ReadAttributeValue(const Tessel::Attribute& attribute, std::string_view field)
{
	if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>)
		return attribute.GetFieldValue<T>(field);
	else
	{
		T value{};
		attribute.GetFieldValueInternal(field, &value);
		return value;
	}
}

// The first attribute whose type has this full name.
const Tessel::Attribute* FindAttribute(std::vector<Tessel::Attribute>& attributes, std::string_view fullName)
{
	for (Tessel::Attribute& attribute : attributes)
		if (FullNameOf(attribute.GetType()) == fullName)
			return &attribute;
	return nullptr;
}

// .NET binding flags: DeclaredOnly | Instance | Static | Public | NonPublic. Flags 0 would also list
// the bases' fields, which each class of the chain adds itself.
constexpr uint32_t s_DeclaredFields = 2 | 4 | 8 | 16 | 32;

constexpr float s_LargestFloat = std::numeric_limits<float>::max();

// Applied in this order, so a later attribute overrides an earlier one that sets the same member.
void ApplyFieldAttributes(FieldMetadata& field, std::vector<Tessel::Attribute>& attributes)
{
	using Applier = void (*)(FieldMetadata&, const Tessel::Attribute&);
	struct Row
	{
		std::string_view Name;
		Applier Apply;
	};
	static const Row s_Rows[] = {
		{ "Vorna.ShowInEditorAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 if (auto name = ReadAttributeValue<std::string>(a, "DisplayName"); !name.empty())
				 f.DisplayName = name;
			 f.ReadOnly = ReadAttributeValue<bool>(a, "IsReadOnly");
		 } },
		{ "Vorna.HeaderAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.Header = ReadAttributeValue<std::string>(a, "Text"); } },
		{ "Vorna.GroupAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.Group = ReadAttributeValue<std::string>(a, "Name");
			 f.GroupDefaultOpen = ReadAttributeValue<bool>(a, "DefaultOpen");
		 } },
		{ "Vorna.DividerAttribute", [](FieldMetadata& f, const Tessel::Attribute&) { f.Divider = true; } },
		{ "Vorna.ClampValueAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.ClampRange = std::pair(ReadAttributeValue<float>(a, "Min"), ReadAttributeValue<float>(a, "Max"));
		 } },
		{ "Vorna.SliderAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.ClampRange = std::pair(ReadAttributeValue<float>(a, "Min"), ReadAttributeValue<float>(a, "Max"));
			 f.IsSlider = true;
		 } },
		{ "Vorna.ReadOnlyAttribute", [](FieldMetadata& f, const Tessel::Attribute&) { f.ReadOnly = true; } },
		{ "Vorna.HideFromEditorAttribute", [](FieldMetadata& f, const Tessel::Attribute&) { f.HideFromEditor = true; } },
		{ "Vorna.TooltipAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.Tooltip = ReadAttributeValue<std::string>(a, "Text"); } },
		{ "Vorna.UnitsAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.Units = ReadAttributeValue<std::string>(a, "Suffix"); } },
		{ "Vorna.SpaceAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.SpaceHeight = ReadAttributeValue<float>(a, "Height"); } },
		{ "Vorna.DisplayNameAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 if (auto name = ReadAttributeValue<std::string>(a, "Name"); !name.empty())
				 f.DisplayName = name;
		 } },
		{ "Vorna.DisplayPriorityAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.DisplayPriority = ReadAttributeValue<int32_t>(a, "Priority"); } },
		{ "Vorna.MinAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 const float maximum = f.ClampRange ? f.ClampRange->second : s_LargestFloat;
			 f.ClampRange = std::pair(ReadAttributeValue<float>(a, "Value"), maximum);
		 } },
		{ "Vorna.MaxAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 const float minimum = f.ClampRange ? f.ClampRange->first : -s_LargestFloat;
			 f.ClampRange = std::pair(minimum, ReadAttributeValue<float>(a, "Value"));
		 } },
		{ "Vorna.EditConditionAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.EditConditionField = ReadAttributeValue<std::string>(a, "FieldName");
			 f.EditConditionInvert = ReadAttributeValue<bool>(a, "Invert");
		 } },
		{ "Vorna.HideConditionAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.HideConditionField = ReadAttributeValue<std::string>(a, "FieldName");
			 f.HideConditionInvert = ReadAttributeValue<bool>(a, "Invert");
		 } },
		{ "Vorna.MultilineAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.MultilineRows = ReadAttributeValue<int32_t>(a, "Rows"); } },
		{ "Vorna.DropdownAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.DropdownLabels = SplitJoinedLabels(ReadAttributeValue<std::string>(a, "LabelsJoined")); } },
		{ "Vorna.BitmaskAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.BitmaskLabels = SplitJoinedLabels(ReadAttributeValue<std::string>(a, "LabelsJoined")); } },
		{ "Vorna.AllowedAssetTypesAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) { f.AllowedAssetTypes = SplitJoinedLabels(ReadAttributeValue<std::string>(a, "TypeNamesJoined")); } },
		{ "Vorna.NoClearAttribute", [](FieldMetadata& f, const Tessel::Attribute&) { f.NoClear = true; } },
		{ "Vorna.ColorPreviewAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.ColorPreview = true;
			 f.ColorHDR = ReadAttributeValue<bool>(a, "HDR");
			 f.ColorAlpha = ReadAttributeValue<bool>(a, "Alpha");
		 } },
		{ "Vorna.ToggleButtonAttribute", [](FieldMetadata& f, const Tessel::Attribute& a) {
			 f.ToggleOnLabel = ReadAttributeValue<std::string>(a, "OnLabel");
			 f.ToggleOffLabel = ReadAttributeValue<std::string>(a, "OffLabel");
		 } },
	};
	for (const Row& row : s_Rows)
		if (const Tessel::Attribute* attribute = FindAttribute(attributes, row.Name))
			row.Apply(field, *attribute);
}

// Reads the field's value from a fresh object. Arrays copy exactly what the managed array holds,
// element by element at the managed element size; a bool element (one byte) widens to four, a
// reference element becomes its UUID or handle and a text element its text and NUL.
void ReadDefaultValue(FieldMetadata& field, const Tessel::ManagedObject& instance)
{
	field.DefaultValue.clear();
	const size_t valueBytes = ValueBytes(field.Type);
	if (field.IsArray)
	{
		// Elements that are objects: texts, and references as their UUIDs or handles.
		if (field.Type == DataType::String)
		{
			field.DefaultValue = ReadTextArray(instance, field.Name);
			return;
		}
		if (valueBytes == 0)
		{
			field.DefaultValue = ReadReferenceArray(instance, field.Name, field.Type);
			return;
		}
		Tessel::Array<std::byte> array;
		instance.GetFieldValueRaw(field.Name, &array);
		if (array.m_Length > 0 && array.m_Elements)
		{
			const size_t managedBytes = field.Type == DataType::Bool ? 1 : valueBytes;
			field.DefaultValue.resize(static_cast<size_t>(array.m_Length) * valueBytes);
			for (int32_t i = 0; i < array.m_Length; ++i)
			{
				const std::byte* source = array.m_Elements + static_cast<size_t>(i) * managedBytes;
				if (field.Type == DataType::Bool)
				{
					const uint32_t widened = source[0] != std::byte{ 0 } ? 1u : 0u;
					std::memcpy(field.DefaultValue.data() + static_cast<size_t>(i) * 4, &widened, 4);
				}
				else
					std::memcpy(field.DefaultValue.data() + static_cast<size_t>(i) * valueBytes, source, valueBytes);
			}
		}
		if (array.m_Elements)
			Tessel::Memory::FreeHGlobal(array.m_Elements);
		return;
	}
	if (field.Type == DataType::String)
	{
		Tessel::String text;
		instance.GetFieldValueRaw(field.Name, &text);
		const std::string value = TakeText(text);
		field.DefaultValue.resize(value.size() + 1);
		std::memcpy(field.DefaultValue.data(), value.c_str(), value.size() + 1);
		return;
	}
	if (valueBytes == 0)
		return;
	// A bool arrives in its 32-bit form, the size the buffer keeps.
	field.DefaultValue.resize(valueBytes);
	instance.GetFieldValueRaw(field.Name, field.DefaultValue.data());
}

// Field names in declaration order, the most basic user class first.
std::unordered_map<std::string, int32_t> DeclarationOrder(Tessel::Type& scriptClass)
{
	std::vector<Tessel::Type*> chain;
	for (Tessel::Type* type = &scriptClass; type && type->GetTypeId() >= 0; type = &type->GetBaseType())
	{
		const std::string name = FullNameOf(*type);
		if (name.empty() || name == "Vorna.Entity" || name == "System.Object")
			break;
		chain.push_back(type);
	}
	std::unordered_map<std::string, int32_t> order;
	for (auto it = chain.rbegin(); it != chain.rend(); ++it)
		for (const Tessel::FieldInfo& info : (*it)->GetFields(s_DeclaredFields))
			order.try_emplace(TakeText(info.GetName()), static_cast<int32_t>(order.size()));
	return order;
}

void AddField(ScriptMetadata& metadata, Tessel::FieldInfo& info, const std::unordered_map<std::string, int32_t>& order)
{
	if (info.IsStatic() || info.IsLiteral())
		return;
	std::string name = TakeText(info.GetName());
	if (name.find("k__BackingField") != std::string::npos || name == "ID")
		return;
	Tessel::Type& ownType = info.GetType();
	const bool isArray = ownType.IsSZArray();
	const std::optional<DataType> type = FindDataType(FullNameOf(isArray ? ownType.GetElementType() : ownType));
	if (!type)
		return;
	std::vector<Tessel::Attribute> attributes = info.GetAttributes();
	if (info.GetAccessibility() != Tessel::TypeAccessibility::Public && !FindAttribute(attributes, "Vorna.ShowInEditorAttribute"))
		return;

	FieldMetadata& field = metadata.Fields[ScriptFieldID(metadata.FullName, name)];
	field.Name = std::move(name);
	field.Type = *type;
	field.IsArray = isArray;
	field.ManagedType = &ownType;
	const auto found = order.find(field.Name);
	field.Order = found != order.end() ? found->second : -1;
	ApplyFieldAttributes(field, attributes);
}

void ResolveConditions(ScriptMetadata& metadata)
{
	std::unordered_map<std::string, uint32_t> ids;
	for (const auto& [id, field] : metadata.Fields)
		ids.emplace(field.Name, id);
	const auto resolve = [&](const std::optional<std::string>& name, std::optional<uint32_t>& id) {
		if (!name)
			return;
		if (const auto found = ids.find(*name); found != ids.end())
			id = found->second;
	};
	for (auto& [id, field] : metadata.Fields)
	{
		resolve(field.EditConditionField, field.EditConditionFieldID);
		resolve(field.HideConditionField, field.HideConditionFieldID);
	}
}

void AddButtons(ScriptMetadata& metadata, Tessel::Type& scriptClass)
{
	for (const Tessel::MethodInfo& info : scriptClass.GetMethods(0))
	{
		std::vector<Tessel::Attribute> attributes = info.GetAttributes();
		const Tessel::Attribute* button = FindAttribute(attributes, "Vorna.ButtonAttribute");
		if (!button)
			continue;
		MethodMetadata& method = metadata.Methods.emplace_back();
		method.Name = TakeText(info.GetName());
		const std::string label = ReadAttributeValue<std::string>(*button, "Label");
		method.DisplayName = label.empty() ? method.Name : label;
		method.RuntimeOnly = ReadAttributeValue<bool>(*button, "RuntimeOnly");
		method.Order = static_cast<int32_t>(metadata.Methods.size() - 1);
		if (const auto* a = FindAttribute(attributes, "Vorna.TooltipAttribute"))
			method.Tooltip = ReadAttributeValue<std::string>(*a, "Text");
		if (const auto* a = FindAttribute(attributes, "Vorna.DisplayNameAttribute"))
			if (auto name = ReadAttributeValue<std::string>(*a, "Name"); !name.empty())
				method.DisplayName = name;
		if (const auto* a = FindAttribute(attributes, "Vorna.DisplayPriorityAttribute"))
			method.DisplayPriority = ReadAttributeValue<int32_t>(*a, "Priority");
		if (const auto* a = FindAttribute(attributes, "Vorna.HeaderAttribute"))
			method.Header = ReadAttributeValue<std::string>(*a, "Text");
		if (const auto* a = FindAttribute(attributes, "Vorna.GroupAttribute"))
			method.Group = ReadAttributeValue<std::string>(*a, "Name");
	}
}

} // namespace

uint32_t ScriptNameHash(std::string_view name)
{
	return Identifier::Hash(name);
}

uint32_t ScriptFieldID(std::string_view classFullName, std::string_view fieldName)
{
	return ScriptNameHash(fmt::format("{}.{}", classFullName, fieldName));
}

std::vector<uint32_t> FieldIDsInDeclarationOrder(const ScriptMetadata& metadata)
{
	std::vector<uint32_t> ids;
	ids.reserve(metadata.Fields.size());
	for (const auto& [id, field] : metadata.Fields)
		ids.push_back(id);
	std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
		const int32_t orderA = metadata.Fields.at(a).Order;
		const int32_t orderB = metadata.Fields.at(b).Order;
		return orderA != orderB ? orderA < orderB : a < b;
	});
	return ids;
}

std::string_view GetManagedTypeName(DataType type)
{
	for (const DataTypeEntry& entry : s_DataTypeMap)
		if (entry.Type == type)
			return entry.ManagedName;
	return {};
}

std::optional<DataType> FindDataType(std::string_view managedTypeName)
{
	for (const DataTypeEntry& entry : s_DataTypeMap)
		if (entry.ManagedName == managedTypeName)
			return entry.Type;
	return std::nullopt;
}

std::vector<std::string> SplitJoinedLabels(std::string_view joined)
{
	std::vector<std::string> pieces;
	size_t start = 0;
	while (start <= joined.size())
	{
		const size_t end = std::min(joined.find('|', start), joined.size());
		if (end > start)
			pieces.emplace_back(joined.substr(start, end - start));
		start = end + 1;
	}
	return pieces;
}

ScriptMetadata BuildScriptMetadata(Tessel::Type& scriptClass)
{
	ScriptMetadata metadata;
	metadata.FullName = FullNameOf(scriptClass);
	const std::unordered_map<std::string, int32_t> order = DeclarationOrder(scriptClass);
	for (Tessel::FieldInfo& info : scriptClass.GetFields(0))
		AddField(metadata, info, order);

	Tessel::ManagedObject instance = scriptClass.CreateInstance();
	metadata.HasDefaultConstructor = instance.IsValid();
	if (instance.IsValid())
	{
		for (auto& [id, field] : metadata.Fields)
			ReadDefaultValue(field, instance);
		instance.Destroy();
	}
	else
		VN_CORE_WARN_TAG("Scripting", "Script '{}' cannot be created without arguments; its fields have no default values.", metadata.FullName);

	ResolveConditions(metadata);
	AddButtons(metadata, scriptClass);
	return metadata;
}

} // namespace Vorna
