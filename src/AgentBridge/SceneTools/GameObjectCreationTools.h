#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;

// The agent tools that make and remove whole game objects. Main thread.
class GameObjectCreationTools
{
public:
	// Destroys the entity with all its descendants; they leave the selection. Replies
	// "SUCCESS: Destroyed entity " + `entityId` exactly as passed.
	static std::string DestroyEntity(Ref<Scene> scene, const std::string& entityId);

	// A primitive mesh entity with its own material, optionally a matching collider and a prefab.
	static std::string CreateGameObject(Ref<Scene> scene, const std::string& name, const std::string& shape, float x, float y, float z, float scaleX,
		float scaleY, float scaleZ, float colorR, float colorG, float colorB, float metalness, float roughness, bool addCollider,
		const std::string& savePrefab);
	// Imports a source mesh into a static-mesh asset and spawns an entity that shows it.
	static std::string ImportAndSpawnMesh(Ref<Scene> scene, const std::string& sourcePath, const std::string& entityName, float x, float y, float z,
		float scale);
	// Replaces the static mesh of the entity's static-mesh component.
	static std::string UpdateEntityMesh(Ref<Scene> scene, const std::string& entityId, const std::string& sourceMeshPath);
	// A parent entity with one small sphere per sampled vertex of the mesh.
	static std::string SpawnPointCloud(Ref<Scene> scene, const std::string& sourceMeshPath, const std::string& name, float x, float y, float z,
		float scale, int maxPoints);
};

} // namespace Vorna
