#include "Vorna/Script/TesselScriptHost.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ObjectArrayFields.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Tessel/Array.h"
#include "Tessel/ManagedObject.h"
#include "Tessel/Memory.h"
#include "Tessel/MemberInfo.h"
#include "Tessel/StableVector.h"
#include "Tessel/String.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <algorithm>
#include <cstring>

namespace Vorna {

namespace {

std::string EntityLabel(uint64_t entityID)
{
	std::string label = "Unnamed";
	ScriptEngine::GetInstance().VisitSceneContext([&](Scene* scene) {
		if (Entity entity = scene ? scene->TryGetEntityWithUUID(entityID) : Entity(); entity && !entity.Name().empty())
			label = entity.Name();
	});
	return label;
}

bool CurrentSceneHasEntity(uint64_t entityID)
{
	bool found = false;
	ScriptEngine::GetInstance().VisitSceneContext([&](Scene* scene) { found = scene && scene->TryGetEntityWithUUID(entityID); });
	return found;
}

// Managed bools are one byte; the buffers keep four per value.
std::vector<std::byte> NarrowBools(std::span<const std::byte> wide)
{
	std::vector<std::byte> narrow(wide.size() / 4);
	for (size_t i = 0; i < narrow.size(); ++i)
		narrow[i] = wide[i * 4] != std::byte { 0 } ? std::byte { 1 } : std::byte { 0 };
	return narrow;
}

std::vector<std::byte> WidenBools(std::span<const std::byte> narrow)
{
	std::vector<std::byte> wide(narrow.size() * 4, std::byte { 0 });
	for (size_t i = 0; i < narrow.size(); ++i)
		wide[i * 4] = narrow[i] != std::byte { 0 } ? std::byte { 1 } : std::byte { 0 };
	return wide;
}

} // namespace

TesselScriptHost::TesselScriptHost(Tessel::HostInstance& runtime)
	: m_Assemblies(runtime), m_Objects(std::make_unique<Tessel::StableVector<Tessel::ManagedObject, 256>>())
{
}

TesselScriptHost::~TesselScriptHost()
{
	DestroyAllObjects();
}

void TesselScriptHost::DestroyAllObjects()
{
	// The slots stay: a scene still holding a handle finds an empty object, never freed memory.
	for (uint32_t index = 0; index < m_Objects->GetElementCount(); ++index)
	{
		Tessel::ManagedObject& object = (*m_Objects)[index];
		if (!object.IsValid())
			continue;
		object.Destroy();
		m_FreeSlots.push_back(index);
	}
	m_LiveObjects = 0;
	m_Methods.clear();
}

Tessel::ManagedObject* TesselScriptHost::Pooled(const ManagedObject& object) const
{
	return static_cast<Tessel::ManagedObject*>(object.GetHandle());
}

void* TesselScriptHost::GetGCHandle(const ManagedObject& object) const
{
	const Tessel::ManagedObject* pooled = object ? Pooled(object) : nullptr;
	return pooled ? pooled->GetHandle() : nullptr;
}

bool TesselScriptHost::IsClientScript(UUID scriptClass) const
{
	return m_Assemblies.IsValidScript(EntityDomain::Client, scriptClass);
}

bool TesselScriptHost::IsServerScript(UUID scriptClass) const
{
	return m_Assemblies.IsValidScript(EntityDomain::Server, scriptClass);
}

std::string TesselScriptHost::GetClassName(UUID scriptClass) const
{
	const ScriptMetadata* metadata = m_Assemblies.FindScriptMetadata(scriptClass);
	return metadata ? metadata->FullName : std::string();
}

UUID TesselScriptHost::FindClass(std::string_view fullName) const
{
	const UUID id = ScriptNameHash(fullName);
	const ScriptMetadata* metadata = m_Assemblies.FindScriptMetadata(id);
	return metadata && metadata->FullName == fullName ? id : UUID(0);
}

std::vector<ScriptFieldInfo> TesselScriptHost::GetFields(UUID scriptClass) const
{
	std::vector<ScriptFieldInfo> fields;
	const ScriptMetadata* metadata = m_Assemblies.FindScriptMetadata(scriptClass);
	if (!metadata)
		return fields;
	for (const auto& [id, field] : metadata->Fields)
		fields.push_back({ id, field.Name, field.Type, field.IsArray });
	std::sort(fields.begin(), fields.end(), [&](const ScriptFieldInfo& a, const ScriptFieldInfo& b) {
		const int32_t orderA = metadata->Fields.at(a.ID).Order;
		const int32_t orderB = metadata->Fields.at(b.ID).Order;
		return orderA != orderB ? orderA < orderB : a.ID < b.ID;
	});
	return fields;
}

const ScriptMetadata* TesselScriptHost::FindScriptMetadata(UUID scriptClass) const
{
	return m_Assemblies.FindScriptMetadata(scriptClass);
}

ManagedObject TesselScriptHost::CreateObject(UUID scriptClass, uint64_t constructorArgument, const EntityScriptStorage& storage)
{
	// The editor plays as a client: its objects are made from the client table.
	const ScriptMetadata* metadata = m_Assemblies.FindInTable(EntityDomain::Client, scriptClass);
	const AssemblyData* data = metadata ? m_Assemblies.GetAssemblyData(EntityDomain::Client, scriptClass) : nullptr;
	if (!metadata || !data)
	{
		VN_CORE_ERROR_TAG("Scripting", "Could not instantiate entity {} ({}), script ID {} not found in script metadata.", EntityLabel(constructorArgument),
			constructorArgument, scriptClass);
		return {};
	}
	// Script classes seldom declare the entity constructor themselves, and a base class's is not
	// theirs: those are made without arguments and given their entity's UUID directly.
	Tessel::Type& type = *data->CachedTypes.at(scriptClass);
	Tessel::ManagedObject object = metadata->HasDefaultConstructor ? type.CreateInstance() : type.CreateInstance(constructorArgument);
	if (object.IsValid() && metadata->HasDefaultConstructor)
		object.SetFieldValue("ID", constructorArgument);
	if (!object.IsValid())
		return {}; // the runtime reported why (a throwing constructor)

	Tessel::ManagedObject* slot = nullptr;
	if (!m_FreeSlots.empty())
	{
		slot = &(*m_Objects)[m_FreeSlots.back()];
		m_FreeSlots.pop_back();
		*slot = std::move(object);
	}
	else
	{
		auto [index, element] = m_Objects->Insert(std::move(object));
		slot = &element;
		m_SlotIndices.emplace(slot, index);
	}
	++m_LiveObjects;
	const ManagedObject created(slot);

	for (const auto& [fieldID, field] : storage.Fields)
	{
		if (!metadata->Fields.contains(fieldID))
		{
			VN_CORE_ERROR_TAG("Scripting", "Could not instantiate entity {} ({}), field ID {} not found in script metadata.", EntityLabel(constructorArgument),
				constructorArgument, fieldID);
			continue;
		}
		// A second instantiation takes references from the object the field is still bound to.
		if (field.IsBound() && IsReferenceType(field.Type))
			WriteField(created, field, ReadField(field.Instance, field));
		else
			WriteField(created, field, field.Value);
	}
	return created;
}

void TesselScriptHost::DestroyObject(const ManagedObject& object)
{
	Tessel::ManagedObject* slot = Pooled(object);
	if (!slot || !slot->IsValid())
		return;
	slot->Destroy();
	--m_LiveObjects;
	m_FreeSlots.push_back(m_SlotIndices.at(slot));
}

std::vector<std::byte> TesselScriptHost::ReadField(const ManagedObject& object, const FieldStorage& field) const
{
	std::vector<std::byte> bytes;
	const Tessel::ManagedObject* target = Pooled(object);
	if (!target || !target->IsValid())
		return bytes;

	if (field.IsArray)
	{
		if (field.Type == DataType::String)
			return ReadTextArray(*target, field.Name);
		if (IsReferenceType(field.Type))
			return ReadReferenceArray(*target, field.Name, field.Type);
		Tessel::Array<std::byte> array;
		target->GetFieldValueRaw(field.Name, &array);
		const size_t managedSize = field.Type == DataType::Bool ? 1 : GetDataTypeSize(field.Type);
		if (array.m_Elements && array.m_Length > 0)
		{
			const std::span<const std::byte> elements(array.m_Elements, static_cast<size_t>(array.m_Length) * managedSize);
			bytes = field.Type == DataType::Bool ? WidenBools(elements) : std::vector<std::byte>(elements.begin(), elements.end());
		}
		if (array.m_Elements)
			Tessel::Memory::FreeHGlobal(array.m_Elements);
		return bytes;
	}
	if (field.Type == DataType::String)
	{
		Tessel::String text;
		target->GetFieldValueRaw(field.Name, &text);
		const std::string value = text;
		Tessel::String::Free(text);
		bytes.resize(value.size() + 1);
		std::memcpy(bytes.data(), value.c_str(), value.size() + 1);
		return bytes;
	}
	if (IsReferenceType(field.Type))
	{
		void* handle = nullptr;
		target->GetFieldValueRaw(field.Name, &handle);
		Tessel::ManagedObject reference(handle, nullptr); // owns the handle the read made
		const uint64_t id = reference.IsValid() ? reference.GetFieldValue<uint64_t>(ReferenceHandleField(field.Type)) : 0;
		bytes.resize(sizeof(id));
		std::memcpy(bytes.data(), &id, sizeof(id));
		return bytes;
	}
	bytes.resize(GetDataTypeSize(field.Type));
	target->GetFieldValueRaw(field.Name, bytes.data());
	return bytes;
}

void TesselScriptHost::WriteField(const ManagedObject& object, const FieldStorage& field, std::span<const std::byte> value)
{
	const Tessel::ManagedObject* target = Pooled(object);
	if (!target || !target->IsValid())
		return;

	if (field.IsArray)
	{
		if (field.Type == DataType::String)
			return WriteTextArray(*target, field.Name, value);
		// As for a single entity field, an element naming no entity of the running scene is left
		// null rather than made an entity object that internal calls would not find.
		if (IsReferenceType(field.Type))
			return WriteReferenceArray(*target, field.Name, field.Type, value,
				[&](uint64_t id) { return field.Type != DataType::Entity || CurrentSceneHasEntity(id); });
		const uint64_t elementSize = GetDataTypeSize(field.Type);
		if (elementSize == 0)
			return;
		const uint64_t count = value.size() / elementSize;
		std::vector<std::byte> elements = field.Type == DataType::Bool ? NarrowBools(value) : std::vector<std::byte>(value.begin(), value.begin() + count * elementSize);
		Tessel::Array<std::byte> array;
		array.m_Elements = elements.data();
		array.m_Length = static_cast<int32_t>(count);
		target->SetFieldValueRaw(field.Name, &array);
		return;
	}
	if (field.Type == DataType::String)
	{
		const auto* text = reinterpret_cast<const char*>(value.data());
		Tessel::String managed = Tessel::String::New(std::string(text, strnlen(text, value.size())));
		target->SetFieldValueRaw(field.Name, &managed);
		Tessel::String::Free(managed);
		return;
	}
	if (IsReferenceType(field.Type))
	{
		uint64_t id = 0;
		if (value.size() >= sizeof(id))
			std::memcpy(&id, value.data(), sizeof(id));
		// An entity reference naming no entity of the running scene keeps the script's own value.
		if (field.Type == DataType::Entity && !CurrentSceneHasEntity(id))
			return;
		Tessel::Type* type = Tessel::TypeCache::Get().GetTypeByName(ReferenceClassName(field.Type));
		if (!type)
			return;
		Tessel::ManagedObject reference = type->CreateInstance(id);
		void* handle = reference.GetHandle();
		target->SetFieldValueRaw(field.Name, &handle);
		return;
	}
	const uint64_t size = GetDataTypeSize(field.Type);
	if (value.size() < size)
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' holds {} bytes, fewer than its type's {}; the script keeps its own value", field.Name, value.size(), size);
		return;
	}
	target->SetFieldValueRaw(field.Name, const_cast<std::byte*>(value.data()));
}

int32_t TesselScriptHost::FindMethod(Tessel::Type& type, std::string_view method, size_t argumentCount)
{
	std::vector<CachedMethod>& methods = m_Methods[&type];
	for (const CachedMethod& cached : methods)
		if (cached.ParameterCount == argumentCount && cached.Name == method)
			return cached.Handle;
	const Tessel::MethodInfo found = type.GetMethod(method, static_cast<int32_t>(argumentCount));
	methods.push_back({ std::string(method), argumentCount, found.GetHandle() });
	return found.GetHandle();
}

void TesselScriptHost::InvokeMethod(const ManagedObject& object, std::string_view method, const ScriptArgument& argument)
{
	Tessel::ManagedObject* target = Pooled(object);
	if (!target || !target->IsValid())
		return;
	// Scripts define only the callbacks they need; the others are not called.
	const size_t argumentCount = std::holds_alternative<std::monostate>(argument) ? 0 : 1;
	const int32_t handle = FindMethod(target->GetType(), method, argumentCount);
	if (handle < 0)
		return;
	const Tessel::MethodInfo found(handle);
	std::visit(
		[&](const auto& value) {
			using T = std::decay_t<decltype(value)>;
			if constexpr (std::is_same_v<T, std::monostate>)
				target->InvokeMethod(found);
			else if constexpr (std::is_same_v<T, Identifier>)
				target->InvokeMethod(found, value.GetHash());
			else
				target->InvokeMethod(found, value);
		},
		argument);
}

bool TesselScriptHost::InvokeStaticMethod(std::string_view type, std::string_view method, float argument)
{
	Tessel::Type* managed = Tessel::TypeCache::Get().GetTypeByName(type);
	if (!managed || FindMethod(*managed, method, 1) < 0)
		return false;
	managed->InvokeStaticMethod(method, argument);
	return true;
}

bool TesselScriptHost::HasType(std::string_view type) const
{
	return Tessel::TypeCache::Get().GetTypeByName(type) != nullptr;
}

std::optional<bool> TesselScriptHost::InvokeStaticBoolMethod(std::string_view type, std::string_view method)
{
	Tessel::Type* managed = Tessel::TypeCache::Get().GetTypeByName(type);
	if (!managed || FindMethod(*managed, method, 0) < 0)
		return std::nullopt;
	return managed->InvokeStaticMethod<bool>(method);
}

bool TesselScriptHost::InvokeStaticVoidMethod(std::string_view type, std::string_view method)
{
	Tessel::Type* managed = Tessel::TypeCache::Get().GetTypeByName(type);
	if (!managed || FindMethod(*managed, method, 0) < 0)
		return false;
	managed->InvokeStaticMethod(method);
	return true;
}

} // namespace Vorna
