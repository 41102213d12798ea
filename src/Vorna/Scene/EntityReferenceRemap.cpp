#include "Vorna/Scene/EntityReferenceRemap.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <cstring>

namespace Vorna {

namespace {

void Remap(UUID& reference, const EntityUUIDMap& map)
{
	if (const auto it = map.find(reference); it != map.end())
		reference = it->second;
}

// An Entity field's buffer is its 8-byte UUIDs back to back, one for a scalar.
void RemapEntityField(FieldStorage& field, const EntityUUIDMap& map)
{
	for (size_t offset = 0; offset + sizeof(uint64_t) <= field.Value.size(); offset += sizeof(uint64_t))
	{
		uint64_t value = 0;
		std::memcpy(&value, field.Value.data() + offset, sizeof(value));
		UUID reference(value);
		Remap(reference, map);
		value = uint64_t(reference);
		std::memcpy(field.Value.data() + offset, &value, sizeof(value));
	}
}

} // namespace

void RemapEntityReferences(Scene& scene, std::span<const Entity> entities, const EntityUUIDMap& map)
{
	for (Entity entity : entities)
	{
		if (MeshTagComponent* tag = entity.TryGetComponent<MeshTagComponent>())
			Remap(tag->MeshEntity, map);
		if (MujocoEqualityComponent* equality = entity.TryGetComponent<MujocoEqualityComponent>())
		{
			Remap(equality->Body2Entity, map);
			Remap(equality->Joint2Entity, map);
		}
		if (CompoundColliderComponent* compound = entity.TryGetComponent<CompoundColliderComponent>())
		{
			for (UUID& member : compound->CompoundedColliderEntities)
				Remap(member, map);
		}
		if (EntityScriptStorage* storage = scene.GetScriptStorage().TryGetEntityStorage(entity.GetUUID()))
		{
			for (auto& [id, field] : storage->Fields)
			{
				if (field.Type == DataType::Entity && !field.IsBound())
					RemapEntityField(field, map);
			}
		}
	}
}

} // namespace Vorna
