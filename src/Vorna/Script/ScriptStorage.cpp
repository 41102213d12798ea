#include "Vorna/Script/ScriptStorage.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <algorithm>

namespace Vorna {

namespace {

ScriptHost* Host()
{
	return ScriptEngine::GetInstance().GetHost();
}

const ScriptMetadata* MetadataOf(UUID scriptID)
{
	const ScriptHost* host = Host();
	return host ? host->FindScriptMetadata(scriptID) : nullptr;
}

void RebuildFieldOrder(EntityScriptStorage& storage, const ScriptMetadata& metadata)
{
	storage.FieldOrder = FieldIDsInDeclarationOrder(metadata);
}

} // namespace

uint64_t GetDataTypeSize(DataType type)
{
	switch (type)
	{
		case DataType::SByte: case DataType::Byte: return 1;
		case DataType::Short: case DataType::UShort: return 2;
		case DataType::Int: case DataType::UInt: case DataType::Float: case DataType::Bool: return 4;
		case DataType::Long: case DataType::ULong: case DataType::Double: case DataType::Vector2: return 8;
		case DataType::Vector3: return 12;
		case DataType::Vector4: case DataType::String: return 16;
		case DataType::Entity: case DataType::Prefab: case DataType::Mesh: case DataType::StaticMesh:
		case DataType::Material: case DataType::Texture2D: case DataType::Scene: return 8;
	}
	return 0;
}

std::vector<std::string> SplitTexts(std::span<const std::byte> bytes)
{
	std::vector<std::string> texts;
	const auto* text = reinterpret_cast<const char*>(bytes.data());
	const char* end = text + bytes.size();
	while (text < end)
	{
		const char* stop = std::find(text, end, '\0');
		texts.emplace_back(text, stop);
		text = stop + 1;
	}
	return texts;
}

std::vector<std::byte> JoinTexts(std::span<const std::string> texts)
{
	std::vector<std::byte> bytes;
	for (const std::string& text : texts)
	{
		const size_t length = std::min(text.size(), text.find('\0'));
		const auto* first = reinterpret_cast<const std::byte*>(text.data());
		bytes.insert(bytes.end(), first, first + length);
		bytes.push_back(std::byte { 0 });
	}
	return bytes;
}

// --- FieldStorage ---------------------------------------------------------------------------------

std::string FieldStorage::TextOf(std::span<const std::byte> bytes)
{
	// The text ends at its NUL; a buffer that is only zeros (a new field) reads as empty.
	const auto* text = reinterpret_cast<const char*>(bytes.data());
	const size_t limit = bytes.empty() ? 0 : bytes.size() - (bytes.back() == std::byte { 0 } ? 1 : 0);
	return std::string(text, std::find(text, text + limit, '\0'));
}

std::vector<std::byte> FieldStorage::BytesOfText(const std::string& text)
{
	std::vector<std::byte> bytes(text.size() + 1);
	std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
	return bytes;
}

std::vector<std::byte> FieldStorage::ReadBound() const
{
	ScriptHost* host = Host();
	return host ? host->ReadField(Instance, *this) : std::vector<std::byte>();
}

std::vector<std::byte> FieldStorage::CurrentBytes() const
{
	return IsBound() ? ReadBound() : Value;
}

void FieldStorage::SetBytes(std::vector<std::byte> bytes)
{
	if (!IsBound())
	{
		Value = std::move(bytes);
		return;
	}
	if (ScriptHost* host = Host())
		host->WriteField(Instance, *this, bytes);
}

void FieldStorage::SetRaw(const void* value, uint64_t size)
{
	if (Type == DataType::String || IsArray)
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' holds {}; a single value cannot be written to it", Name, IsArray ? "an array" : "text");
		return;
	}
	const uint64_t fieldSize = GetDataTypeSize(Type);
	if (size > fieldSize)
	{
		VN_CORE_ERROR_TAG("Scripting", "A {}-byte value does not fit script field '{}' ({} bytes)", size, Name, fieldSize);
		return;
	}
	if (!IsBound())
		VN_CORE_VERIFY(Value.size() >= size, "Buffer overflow!");
	std::vector<std::byte> bytes = IsBound() ? ReadBound() : Value;
	bytes.resize(std::max<uint64_t>(bytes.size(), fieldSize));
	std::memcpy(bytes.data(), value, size);
	SetBytes(std::move(bytes));
}

uint64_t FieldStorage::ElementSize() const
{
	return GetDataTypeSize(Type);
}

uint64_t FieldStorage::GetLength() const
{
	if (IsTextArray())
		return SplitTexts(CurrentBytes()).size();
	if (IsArray)
	{
		const uint64_t size = ElementSize();
		return size == 0 ? 0 : CurrentBytes().size() / size;
	}
	if (Type == DataType::String)
		return CurrentBytes().size();
	VN_CORE_ERROR_TAG("Scripting", "Script field '{}' is neither an array nor text; it has no length", Name);
	return 0;
}

void FieldStorage::ReadElement(uint64_t index, void* value, uint64_t size) const
{
	if (!IsArray || Type == DataType::String)
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' has no addressable elements", Name);
		return;
	}
	const uint64_t elementSize = ElementSize();
	const std::vector<std::byte> bytes = CurrentBytes();
	if (size > elementSize || elementSize == 0 || (index + 1) * elementSize > bytes.size())
		return;
	std::memcpy(value, bytes.data() + index * elementSize, size);
}

void FieldStorage::WriteElement(uint64_t index, const void* value, uint64_t size)
{
	if (!IsArray || Type == DataType::String)
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' has no addressable elements", Name);
		return;
	}
	const uint64_t elementSize = ElementSize();
	std::vector<std::byte> bytes = CurrentBytes();
	if (size > elementSize || elementSize == 0 || (index + 1) * elementSize > bytes.size())
	{
		VN_CORE_ERROR_TAG("Scripting", "Element {} of script field '{}' is out of range", index, Name);
		return;
	}
	std::memset(bytes.data() + index * elementSize, 0, elementSize);
	std::memcpy(bytes.data() + index * elementSize, value, size);
	SetBytes(std::move(bytes));
}

std::string FieldStorage::TextAt(uint64_t index) const
{
	if (!IsTextArray())
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' is not an array of texts", Name);
		return {};
	}
	std::vector<std::string> texts = SplitTexts(CurrentBytes());
	return index < texts.size() ? std::move(texts[index]) : std::string();
}

void FieldStorage::SetTextAt(const std::string& text, uint64_t index)
{
	if (!IsTextArray())
	{
		VN_CORE_ERROR_TAG("Scripting", "Script field '{}' is not an array of texts", Name);
		return;
	}
	std::vector<std::string> texts = SplitTexts(CurrentBytes());
	if (index >= texts.size())
	{
		VN_CORE_ERROR_TAG("Scripting", "Element {} of script field '{}' is out of range", index, Name);
		return;
	}
	texts[index] = text;
	SetBytes(JoinTexts(texts));
}

void FieldStorage::Resize(uint64_t count)
{
	if (IsBound() || !IsArray)
		return;
	if (IsTextArray())
	{
		std::vector<std::string> texts = SplitTexts(Value);
		texts.resize(count);
		Value = JoinTexts(texts);
		return;
	}
	Value.resize(count * ElementSize(), std::byte { 0 });
}

bool FieldStorage::EraseElement(std::vector<std::byte>& bytes, bool texts, uint64_t elementSize, uint64_t index)
{
	if (texts)
	{
		std::vector<std::string> split = SplitTexts(bytes);
		if (index >= split.size())
			return false;
		split.erase(split.begin() + static_cast<ptrdiff_t>(index));
		bytes = JoinTexts(split);
		return true;
	}
	if (elementSize == 0 || index >= bytes.size() / elementSize)
		return false;
	const auto first = bytes.begin() + static_cast<ptrdiff_t>(index * elementSize);
	bytes.erase(first, first + static_cast<ptrdiff_t>(elementSize));
	return true;
}

bool FieldStorage::RemoveAt(uint64_t index)
{
	if (!IsArray)
		return false;
	if (!IsBound())
		return EraseElement(Value, IsTextArray(), ElementSize(), index);

	// The live array is what a bound row shows: remove from it, and keep the buffer in step.
	std::vector<std::byte> live = ReadBound();
	const uint64_t liveLength = GetLength();
	if (!EraseElement(live, IsTextArray(), ElementSize(), index))
		return false;
	ScriptHost* host = Host();
	if (!host)
		return false;
	host->WriteField(Instance, *this, live);
	if (GetLength() != liveLength - 1)
	{
		VN_CORE_ERROR_TAG("Scripting", "The live array of script field '{}' could not be shortened", Name);
		return false;
	}
	EraseElement(Value, IsTextArray(), ElementSize(), index);
	return true;
}

void FieldStorage::WriteBufferFrom(std::span<const std::byte> bytes)
{
	Value.assign(bytes.begin(), bytes.end());
	if (IsBound())
		if (ScriptHost* host = Host())
			host->WriteField(Instance, *this, Value);
}

// --- ScriptStorage --------------------------------------------------------------------------------

void ScriptStorage::InitializeFieldStorage(EntityScriptStorage& storage, uint32_t fieldID, const FieldMetadata& metadata)
{
	FieldStorage& field = storage.Fields[fieldID];
	field.Name = metadata.Name;
	field.ManagedType = metadata.ManagedType;
	field.Type = metadata.Type;
	field.IsArray = metadata.IsArray;
	field.Instance = {};
	if (!metadata.DefaultValue.empty())
		field.Value = metadata.DefaultValue;
	else if (metadata.IsArray)
		field.Value.clear();
	else
		field.Value.assign(GetDataTypeSize(metadata.Type), std::byte { 0 });
}

void ScriptStorage::InitializeEntityStorage(UUID scriptClass, UUID entity)
{
	EntityScriptStorage& storage = m_EntityStorage[entity];
	storage.Fields.clear();
	storage.FieldOrder.clear();
	storage.ScriptID = scriptClass;

	const ScriptMetadata* metadata = MetadataOf(scriptClass);
	if (!metadata)
		return;
	for (const auto& [id, field] : metadata->Fields)
		InitializeFieldStorage(storage, id, field);
	RebuildFieldOrder(storage, *metadata);
}

void ScriptStorage::ShutdownEntityStorage(UUID scriptID, UUID entityID)
{
	if (!ScriptEngine::IsKnownScript(scriptID))
		VN_CORE_WARN_TAG("Scripting", "ScriptStorage::ShutdownEntityStorage - script ID {} is invalid", scriptID);
	// The entry goes even for a stale id: a removed script must not leave values behind.
	m_EntityStorage.erase(entityID);
}

void ScriptStorage::SynchronizeStorage()
{
	for (auto& [entityID, storage] : m_EntityStorage)
	{
		const ScriptMetadata* metadata = MetadataOf(storage.ScriptID);
		if (!metadata)
			continue;
		for (const auto& [id, field] : metadata->Fields)
		{
			auto existing = storage.Fields.find(id);
			if (existing == storage.Fields.end())
			{
				InitializeFieldStorage(storage, id, field);
				continue;
			}
			FieldStorage& stored = existing->second;
			// Old bytes under a new type would be read as something they are not.
			if (stored.Type != field.Type || stored.IsArray != field.IsArray)
			{
				VN_CORE_WARN_TAG("Scripting", "Script field '{}' of entity {} changed its type; it is reset to its default", field.Name, entityID);
				const ManagedObject binding = stored.Instance;
				InitializeFieldStorage(storage, id, field);
				storage.Fields[id].Instance = binding;
				continue;
			}
			stored.ManagedType = field.ManagedType;
		}
		RebuildFieldOrder(storage, *metadata);
	}
}

void ScriptStorage::CopyFields(const EntityScriptStorage& source, EntityScriptStorage& target) const
{
	const ScriptMetadata* metadata = MetadataOf(source.ScriptID);
	for (const auto& [id, field] : source.Fields)
	{
		if (!metadata || !metadata->Fields.contains(id))
		{
			VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script data for field {}. The field is no longer contained in the script.", field.Name);
			continue;
		}
		FieldStorage& copy = target.Fields[id];
		copy.Name = field.Name;
		copy.ManagedType = field.ManagedType;
		copy.Type = field.Type;
		copy.IsArray = field.IsArray;
		copy.Value = field.Value;
		copy.Instance = {};
	}
}

void ScriptStorage::CopyTo(ScriptStorage& target, const Scene& scene) const
{
	for (const auto& [entityID, source] : m_EntityStorage)
	{
		Entity entity = scene.TryGetEntityWithUUID(entityID);
		if (!entity)
		{
			VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script data for script ID {}. The script is no longer valid", source.ScriptID);
			continue;
		}
		if (!ScriptEngine::IsValidScript(entity.Domain(), source.ScriptID))
			continue; // scripts of the other domain stay out of this copy
		EntityScriptStorage& copy = target.m_EntityStorage[entityID];
		copy.ScriptID = source.ScriptID;
		if (&target != this)
			copy.FieldOrder = source.FieldOrder;
		copy.Instance = {};
		CopyFields(source, copy);
	}
}

void ScriptStorage::CopyEntityStorage(UUID from, UUID to, ScriptStorage& target, const Scene* scene) const
{
	auto targetEntry = target.m_EntityStorage.find(to);
	if (targetEntry == target.m_EntityStorage.end())
	{
		VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script storage to entity {} because InitializeScriptStorage hasn't been called for it.", to);
		return;
	}
	auto sourceEntry = m_EntityStorage.find(from);
	if (sourceEntry == m_EntityStorage.end())
		return;
	const EntityScriptStorage& source = sourceEntry->second;

	if (scene)
	{
		Entity entity = scene->TryGetEntityWithUUID(from);
		if (!entity)
			entity = scene->TryGetEntityWithUUID(to);
		if (!entity || !ScriptEngine::IsValidScript(entity.Domain(), source.ScriptID))
		{
			VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script data for script ID {}. The script is no longer valid", source.ScriptID);
			return;
		}
	}
	else if (!ScriptEngine::IsKnownScript(source.ScriptID))
	{
		VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script data for script ID {}. The script is no longer valid", source.ScriptID);
		return;
	}
	if (targetEntry->second.ScriptID != source.ScriptID)
	{
		VN_CORE_ERROR_TAG("ScriptStorage", "Cannot copy script storage from entity {} to entity {} because they have different scripts!", from, to);
		return;
	}
	targetEntry->second.Instance = {};
	CopyFields(source, targetEntry->second);
}

std::optional<EntityScriptStorage> ScriptStorage::CopyUnbound(UUID entity) const
{
	const EntityScriptStorage* storage = TryGetEntityStorage(entity);
	if (!storage)
		return std::nullopt;
	EntityScriptStorage copy = *storage;
	copy.Instance = {};
	for (auto& [id, field] : copy.Fields)
		field.Instance = {};
	return copy;
}

void ScriptStorage::Restore(UUID entity, EntityScriptStorage kept)
{
	kept.Instance = {};
	for (auto& [id, field] : kept.Fields)
		field.Instance = {};
	m_EntityStorage[entity] = std::move(kept);
}

EntityScriptStorage* ScriptStorage::TryGetEntityStorage(UUID entity)
{
	auto it = m_EntityStorage.find(entity);
	return it == m_EntityStorage.end() ? nullptr : &it->second;
}

const EntityScriptStorage* ScriptStorage::TryGetEntityStorage(UUID entity) const
{
	auto it = m_EntityStorage.find(entity);
	return it == m_EntityStorage.end() ? nullptr : &it->second;
}

} // namespace Vorna
