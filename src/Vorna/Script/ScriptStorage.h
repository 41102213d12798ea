#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/ManagedObject.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Tessel {
class Type;
}

namespace Vorna {

class Scene;
struct FieldMetadata;

// The data types of script fields; the values are stored in scene files.
enum class DataType : uint32_t
{
	SByte = 0, Byte, Short, UShort, Int, UInt, Long, ULong, Float, Double,
	Vector2, Vector3, Vector4, Bool, String, Entity, Prefab, Mesh, StaticMesh, Material, Texture2D, Scene
};

// Bytes of one value of the type in a field buffer: 1, 2, 4 or 8 for numbers (a Bool keeps 4), the
// floats of a vector, 8 for an entity or asset reference, 16 for a String's empty buffer; 0 for a
// value outside the enumeration.
uint64_t GetDataTypeSize(DataType type);
// Entity and asset references: fields whose value is a 64-bit UUID or handle.
constexpr bool IsReferenceType(DataType type) { return type >= DataType::Entity && type <= DataType::Scene; }

// The buffer of a String array: each text followed by a NUL, back to back. Splitting reads a last
// text without its NUL too; a text's own NULs would end it early, so joining cuts each at its first.
std::vector<std::string> SplitTexts(std::span<const std::byte> bytes);
std::vector<std::byte> JoinTexts(std::span<const std::string> texts);

// The value of one script field: its bytes while no script object exists, the live object's field
// while one does (bound). Layout: a scalar or vector as its bytes, a Bool in 4 bytes (first byte 0
// or 1), a reference as its 8-byte UUID, a String as its text and a NUL, an array as its elements
// back to back (a String array as its texts, each with its NUL). Misuse (a value that does not fit, element access on a scalar) logs an error under
// "Scripting" and answers a default. Main thread.
struct FieldStorage
{
	std::string Name;                     // addresses the field on the managed object
	Tessel::Type* ManagedType = nullptr;  // the field's own type (the array type for an array); not owned
	DataType Type = DataType::Int;        // of the value, or of the elements of an array
	bool IsArray = false;
	std::vector<std::byte> Value;         // the value buffer; what the field holds while unbound
	ManagedObject Instance;               // the script object the field is bound to; none outside play

	bool IsBound() const { return Instance.IsValid(); }

	// The current value: the live object's field while bound, else the buffer.
	template<typename T>
	T GetValue() const
	{
		if constexpr (std::is_same_v<T, std::string>)
			return TextOf(CurrentBytes());
		else if (!IsBound())
			return GetBufferValue<T>();
		else
			return ValueOf<T>(ReadBound());
	}

	// The first bytes of the buffer as a T; a default T (for a UUID: 0, no reference) when the
	// buffer holds fewer bytes.
	template<typename T>
	T GetBufferValue() const
	{
		if constexpr (std::is_same_v<T, std::string>)
			return TextOf(Value);
		else
			return ValueOf<T>(Value);
	}

	// Writes the value to the live object while bound, else into the buffer. A String field takes
	// the text; any other field must hold at least the bytes of T. An unbound buffer shorter than T
	// is a broken invariant ("Buffer overflow!"): the storage made it at the field type's size.
	template<typename T>
	void SetValue(const T& value)
	{
		if constexpr (std::is_same_v<T, std::string>)
			SetBytes(BytesOfText(value));
		else
			SetRaw(&value, sizeof(T));
	}

	// Element access of an array field (std::string for a String array); an index at or past
	// GetLength() reads a default T and writes nothing.
	template<typename T>
	T GetValue(uint64_t index) const
	{
		if constexpr (std::is_same_v<T, std::string>)
			return TextAt(index);
		else
		{
			T value = MakeDefault<T>();
			ReadElement(index, &value, sizeof(T));
			return value;
		}
	}
	template<typename T>
	void SetValue(const T& value, uint64_t index)
	{
		if constexpr (std::is_same_v<T, std::string>)
			SetTextAt(value, index);
		else
			WriteElement(index, &value, sizeof(T));
	}

	// Elements of an array field (texts of a String array), bytes of a String field's buffer (text
	// and NUL); 0 with an error for any other field.
	uint64_t GetLength() const;
	// Unbound arrays only: `count` elements, the first ones kept and new ones zero (empty texts).
	void Resize(uint64_t count);
	// Removes one element, moving the later ones down: from the buffer, and while bound from the live
	// array as well. True when an element was removed; an index past the end (of the live array while
	// bound), or a live array that could not be shortened, changes nothing and answers false.
	bool RemoveAt(uint64_t index);
	// Replaces the buffer with a copy of `bytes`, and writes it to the live object while bound.
	void WriteBufferFrom(std::span<const std::byte> bytes);

	// The value in the buffer layout: the live object's while bound, else a copy of the buffer.
	std::vector<std::byte> CurrentBytes() const;

private:
	template<typename T>
	static T MakeDefault()
	{
		if constexpr (std::is_same_v<T, UUID>)
			return UUID(0);
		else
			return T {};
	}
	template<typename T>
	static T ValueOf(std::span<const std::byte> bytes)
	{
		// A UUID's default constructor draws a new one; a missing reference must read as none.
		T value = MakeDefault<T>();
		if constexpr (std::is_same_v<T, bool>)
		{
			if (!bytes.empty())
				value = bytes[0] != std::byte { 0 };
		}
		else if (bytes.size() >= sizeof(T))
			std::memcpy(&value, bytes.data(), sizeof(T));
		return value;
	}
	static std::string TextOf(std::span<const std::byte> bytes);
	static std::vector<std::byte> BytesOfText(const std::string& text);

	std::vector<std::byte> ReadBound() const;
	void SetBytes(std::vector<std::byte> bytes);
	void SetRaw(const void* value, uint64_t size);
	void ReadElement(uint64_t index, void* value, uint64_t size) const;
	void WriteElement(uint64_t index, const void* value, uint64_t size);
	bool IsTextArray() const { return IsArray && Type == DataType::String; }
	std::string TextAt(uint64_t index) const;
	static bool EraseElement(std::vector<std::byte>& bytes, bool texts, uint64_t elementSize, uint64_t index);
	void SetTextAt(const std::string& text, uint64_t index);
	uint64_t ElementSize() const;
};

// Bool travels as 4 bytes in buffers, so SetValue<bool> writes the 32-bit form.
template<>
inline void FieldStorage::SetValue<bool>(const bool& value)
{
	const uint32_t word = value ? 1u : 0u;
	SetRaw(&word, sizeof(word));
}
template<>
inline void FieldStorage::SetValue<bool>(const bool& value, uint64_t index)
{
	const uint32_t word = value ? 1u : 0u;
	WriteElement(index, &word, sizeof(word));
}
template<>
inline bool FieldStorage::GetValue<bool>(uint64_t index) const
{
	uint32_t word = 0;
	ReadElement(index, &word, sizeof(word));
	return word != 0;
}

// The script class and field values of one entity.
struct EntityScriptStorage
{
	UUID ScriptID = 0;                  // the script class
	std::unordered_map<uint32_t, FieldStorage> Fields;
	std::vector<uint32_t> FieldOrder;   // the fields the class has now, in declaration order
	ManagedObject Instance;             // the live script object; none outside play
};

// The script field values of a scene's entities, by entity UUID. The values outlive the script
// objects: they are what a scene file stores and what a play copy starts from. Main thread.
class ScriptStorage
{
public:
	// Creates (or empties and reuses) the entity's storage for the class, every field of the
	// class's metadata at its default. An unknown class gets an entry without fields.
	void InitializeEntityStorage(UUID scriptClass, UUID entity);
	// (Re)initialises one field from its metadata: the default value, else an empty array, else
	// zeros of the type's size.
	static void InitializeFieldStorage(EntityScriptStorage& storage, uint32_t fieldID, const FieldMetadata& metadata);
	// Frees the entity's stored values and removes its entry (nothing when it has none). An
	// unknown script id is warned about under "Scripting".
	void ShutdownEntityStorage(UUID scriptID, UUID entityID);
	// Brings every entity's fields in line with the current script metadata after a rebuild: new
	// fields get their default, a field whose type or array-ness changed is re-initialised with a
	// warning, removed fields stay stored but leave the field order.
	void SynchronizeStorage();
	// Copies into `target` the storage of every entity of `scene` (the scene owning this storage)
	// whose script is valid for the entity's domain; fields the class no longer has are left out
	// with an error under "ScriptStorage". Target fields the source lacks stay.
	void CopyTo(ScriptStorage& target, const Scene& scene) const;
	// Copies the stored values of entity `from` onto entity `to` of `target`, whose storage must
	// exist for the same script. `scene` owns this storage; `from` is looked for there, else `to`
	// is (a prefab's source entity lives in another scene). Errors under "ScriptStorage".
	void CopyEntityStorage(UUID from, UUID to, ScriptStorage& target, const Scene* scene = nullptr) const;
	// A copy of the entity's storage without bindings (undo records keep it); nullopt without storage.
	std::optional<EntityScriptStorage> CopyUnbound(UUID entity) const;
	// Puts a kept copy back as the entity's storage, bindings dropped.
	void Restore(UUID entity, EntityScriptStorage kept);
	// Releases everything.
	void Clear() { m_EntityStorage.clear(); }

	bool HasEntityStorage(UUID entity) const { return m_EntityStorage.contains(entity); }
	// The entity's storage, or null.
	EntityScriptStorage* TryGetEntityStorage(UUID entity);
	const EntityScriptStorage* TryGetEntityStorage(UUID entity) const;
	const std::unordered_map<UUID, EntityScriptStorage>& GetEntityStorage() const { return m_EntityStorage; }

private:
	void CopyFields(const EntityScriptStorage& source, EntityScriptStorage& target) const;

	std::unordered_map<UUID, EntityScriptStorage> m_EntityStorage;
};

} // namespace Vorna
