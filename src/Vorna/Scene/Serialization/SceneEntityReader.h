#pragma once

// Internal to the scene serializer: brings in yaml-cpp through SceneYaml.h, so only the
// serializer's own .cpp files include it.

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Serialization/EntityRecordKeys.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"

#include <source_location>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

class Scene;
struct PhysicsDecompositionComponent;
struct SceneLoadProgress;

// One read of a list of entity records (a scene file's "Entities", a prefab file's "Prefab", a
// paste or an undo record) into a scene. Every record becomes an entity under its stored UUID,
// domain and name with the components whose keys it holds; then the hierarchy links are checked,
// the MuJoCo scene roots get their compiled instances, the robot controllers are read in a second
// pass and the scene's entities sorted.
//
// A damaged record never takes the process down: a UUID of 0 or one the scene already holds is
// replaced by a fresh one, a component the entity already has is skipped, and links that would
// dangle or loop are repaired (EntityHierarchyCheck), each with a logged error. A value that must be
// there and is not, or does not convert, ends the read with the YAML library's exception; the
// entities read before it stay, with their links checked.
//
// Runs on its caller's thread (the editor's background load task included) against a scene no
// other thread uses meanwhile; it takes no lock.
class SceneEntityReader
{
public:
	// `progress` may be null.
	SceneEntityReader(Ref<Scene> scene, SceneLoadProgress* progress);

	// Reads every record of `entities` (a sequence; a null or undefined node holds none). Throws
	// YAML::Exception when a required value is missing or malformed, or when `entities` is neither
	// a sequence nor null.
	void Read(const YAML::Node& entities);

	// The asset reference check of the component readers: 0 stays 0 silently; a handle the active
	// asset manager does not know is logged ("Missing asset ...") and kept, so that a scene opened
	// before its content is installed loses no reference when it is saved; a known handle of
	// another type is logged ("Asset ... is not of expected type ...") and gives 0. Logs under the
	// tag "AssetManager". Returns the handle to store.
	static UUID CheckAssetReference(UUID handle, AssetType expected, std::source_location location = std::source_location::current());

	// Whether the node is a sequence; false (rather than the YAML library's exception) for a key
	// that is missing.
	static bool IsSequence(const YAML::Node& node) { return node.IsDefined() && node.IsSequence(); }

	// Adds a default T (or one made from `args`) to `entity` and returns it; when the entity has a
	// T already, logs an error naming `key` and returns null, so the caller skips that key.
	template<typename T, typename... Args>
	static T* AddComponentOrSkip(Entity entity, std::string_view key, Args&&... args)
	{
		if (entity.HasComponent<T>())
		{
			ReportDuplicateComponent(entity, key);
			return nullptr;
		}
		return &entity.AddComponent<T>(std::forward<Args>(args)...);
	}

private:
	// First pass: one record, whose entity is appended to m_Entities as soon as it exists.
	void ReadRecord(const YAML::Node& record);
	UUID ReadEntityID(const YAML::Node& record);
	void ReadHierarchyLinks(Entity entity);
	void ReadComponents(const YAML::Node& record, Entity entity);
	static void ReportDuplicateComponent(Entity entity, std::string_view key);

	// Identity, metadata, tasks, prefab links and transforms.
	static void ReadMetadataComponent(const YAML::Node& node, Entity entity);
	static void ReadTaskComponent(const YAML::Node& node, Entity entity);
	static void ReadPrefabComponent(const YAML::Node& node, Entity entity);
	static void ReadTransformComponent(const YAML::Node& node, Entity entity);

	// Scripts (ScriptComponentReader.cpp).
	void ReadScriptComponent(const YAML::Node& node, Entity entity);

	// Meshes, animation, camera, lights, sky, sprites, tiles and text (RenderComponentReader.cpp).
	static void ReadMeshComponent(const YAML::Node& node, Entity entity);
	static void ReadMeshTagComponent(const YAML::Node& node, Entity entity);
	static void ReadSubmeshComponent(const YAML::Node& node, Entity entity);
	static void ReadStaticMeshComponent(const YAML::Node& node, Entity entity);
	static void ReadAnimationComponent(const YAML::Node& node, Entity entity);
	static void ReadCameraComponent(const YAML::Node& node, Entity entity);
	static void ReadDirectionalLightComponent(const YAML::Node& node, Entity entity);
	static void ReadPointLightComponent(const YAML::Node& node, Entity entity);
	static void ReadSpotLightComponent(const YAML::Node& node, Entity entity);
	static void ReadAreaLightComponent(const YAML::Node& node, Entity entity);
	static void ReadSkyLightComponent(const YAML::Node& node, Entity entity);
	static void ReadSpriteRendererComponent(const YAML::Node& node, Entity entity);
	static void ReadTileRendererComponent(const YAML::Node& node, Entity entity);
	static void ReadTextComponent(const YAML::Node& node, Entity entity);

	// 2D and 3D physics (PhysicsComponentReader.cpp).
	static void ReadRigidBody2DComponent(const YAML::Node& node, Entity entity);
	static void ReadBoxCollider2DComponent(const YAML::Node& node, Entity entity);
	static void ReadCircleCollider2DComponent(const YAML::Node& node, Entity entity);
	static void ReadRigidBodyComponent(const YAML::Node& node, Entity entity);
	static void ReadCharacterControllerComponent(const YAML::Node& node, Entity entity);
	static void ReadCompoundColliderComponent(const YAML::Node& node, Entity entity);
	static void ReadBoxColliderComponent(const YAML::Node& node, Entity entity);
	static void ReadSphereColliderComponent(const YAML::Node& node, Entity entity);
	static void ReadCapsuleColliderComponent(const YAML::Node& node, Entity entity);
	static void ReadMeshColliderComponent(const YAML::Node& node, Entity entity);

	// MuJoCo scene roots, bodies, geoms, colliders, decomposition settings, joints and equalities
	// (MujocoComponentReader.cpp).
	static void ReadMujocoSceneComponent(const YAML::Node& node, Entity entity);
	static void ReadMujocoGeomComponent(const YAML::Node& node, Entity entity);
	static void ReadMujocoBodyComponent(const YAML::Node& node, Entity entity);
	template<typename T>
	static void ReadMujocoPrimitiveCollider(const YAML::Node& record, const YAML::Node& node, Entity entity, const char* key);
	static void ReadMujocoMeshCollider(const YAML::Node& record, const YAML::Node& node, Entity entity);
	static void ReadPhysicsDecomposition(const YAML::Node& node, Entity entity);
	static void ReadDecompositionSettings(const YAML::Node& node, PhysicsDecompositionComponent& settings, bool fromOlderCollider);
	static void ApplyLegacyDynamicBody(const YAML::Node& record, const YAML::Node& collider, Entity entity);
	static void ReadMujocoJoint(const YAML::Node& node, Entity entity);
	static void ReadMujocoEquality(const YAML::Node& node, Entity entity);
	static void ReadMujocoProxy(const YAML::Node& record, const YAML::Node& node, Entity entity);
	// Builds the instance of every MuJoCo scene root of the scene that has none yet.
	void BuildMujocoSceneInstances();

	// Audio (AudioComponentReader.cpp).
	static void ReadAudioComponent(const YAML::Node& node, Entity entity);
	static void ReadAudioListenerComponent(const YAML::Node& node, Entity entity);

	// Second pass (RobotControllerReader.cpp).
	void ReadRobotControllers();
	void ReadRobotController(const YAML::Node& node, Entity entity);

	Ref<Scene> m_Scene;
	SceneLoadProgress* m_Progress = nullptr;
	std::vector<Entity> m_Entities; // one per record read (or begun), in list order
	EntityRecordKeys m_RecordKeys; // of the record being read
	std::vector<std::pair<Entity, YAML::Node>> m_RobotControllers; // the records' controllers, for the second pass
};

} // namespace Vorna
