#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Script/ManagedObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Scene;

// The data types of script fields; the values are stored in scene files.
enum class DataType : uint32_t
{
	SByte = 0, Byte, Short, UShort, Int, UInt, Long, ULong, Float, Double,
	Vector2, Vector3, Vector4, Bool, String, Entity, Prefab, Mesh, StaticMesh, Material, Texture2D, Scene
};

// The stored value of one script field.
struct FieldStorage
{
	std::string Name;
	DataType Type = DataType::Int;
	bool IsArray = false;
	std::vector<std::byte> Value; // the value's bytes; an asset reference is an 8-byte handle
	ManagedObject Instance;        // the live script object the current value is read from; none outside play
};

// The script class and field values of one entity.
struct EntityScriptStorage
{
	UUID ScriptID = 0;              // the script class
	std::vector<uint32_t> FieldIDs; // in the class's field order
	std::unordered_map<uint32_t, FieldStorage> Fields;
	ManagedObject Instance;          // the live script object; none outside play
};

// The script field values of a scene's entities, by entity UUID. The values outlive the script
// objects: they are what a scene file stores and what a play copy starts from. Main thread.
class ScriptStorage
{
public:
	// Creates (or empties and reuses) the entity's storage for the class, one fresh entry per field
	// of the class's metadata, in field order. An unknown class gets an entry without fields.
	void InitializeEntityStorage(UUID scriptClass, UUID entity);
	// Copies the stored values of entity `from` into entity `to` of `target`; live links are not
	// copied. Nothing when `from` has no storage.
	void CopyEntityStorage(UUID from, UUID to, ScriptStorage& target) const;
	// Copies into `target` the storage of every entity of `scene` whose script class is valid for
	// the entity's domain (the last step of a scene copy).
	void CopyTo(ScriptStorage& target, const Scene& scene) const;
	// Frees the entity's stored values and removes its entry. When the script id names neither a
	// client nor a server class it warns under "Scripting" and keeps the entry.
	void ShutdownEntityStorage(UUID scriptID, UUID entityID);

	bool HasEntityStorage(UUID entity) const { return m_EntityStorage.contains(entity); }
	// The entity's storage, or null.
	EntityScriptStorage* TryGetEntityStorage(UUID entity);
	const std::unordered_map<UUID, EntityScriptStorage>& GetEntityStorage() const { return m_EntityStorage; }

private:
	std::unordered_map<UUID, EntityScriptStorage> m_EntityStorage;
};

} // namespace Vorna
