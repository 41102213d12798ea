#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/EntityHierarchyCheck.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

} // namespace

SceneEntityReader::SceneEntityReader(Ref<Scene> scene, SceneLoadProgress* progress)
	: m_Scene(std::move(scene)), m_Progress(progress)
{
}

void SceneEntityReader::Read(const YAML::Node& entities)
{
	const bool hasRecords = entities.IsDefined() && !entities.IsNull();
	if (hasRecords && !entities.IsSequence())
		throw YAML::RepresentationException(entities.Mark(), "the entity list is not a sequence");

	if (m_Progress)
		m_Progress->EntitiesTotal = hasRecords ? static_cast<uint32_t>(entities.size()) : 0;

	// Whatever happens to the records, the links of those read must be safe to walk, and they
	// are walked next: the MuJoCo instances and the robot controllers search the trees.
	try
	{
		if (hasRecords)
		{
			for (const YAML::Node& record : entities)
			{
				ReadRecord(record);
				if (m_Progress)
					m_Progress->EntitiesLoaded.fetch_add(1, std::memory_order_relaxed);
			}
		}
	}
	catch (...)
	{
		EntityHierarchyCheck::Repair(*m_Scene, m_Entities);
		throw;
	}
	EntityHierarchyCheck::Repair(*m_Scene, m_Entities);

	BuildMujocoSceneInstances();
	ReadRobotControllers();
	m_Scene->SortEntities();
}

void SceneEntityReader::ReadRecord(const YAML::Node& record)
{
	const UUID id = ReadEntityID(record);

	std::string name;
	if (const YAML::Node tag = m_RecordKeys.Find("TagComponent"))
		name = SceneYaml::As<std::string>(tag["Tag"]);

	EntityDomain domain = EntityDomain::Client;
	if (const YAML::Node domainNode = m_RecordKeys.Find("Domain"))
	{
		const std::string text = SceneYaml::As<std::string>(domainNode);
		if (std::optional<EntityDomain> known = EntityDomainFromString(text))
			domain = *known;
		else
			VN_CORE_ERROR_TAG(LogTag, "Entity {} has the unknown domain '{}'; it is read as Client", id, text);
	}

	// Listed before its links are read, so that a record failing half-way is still checked.
	Entity entity = m_Scene->CreateEntityWithID(id, domain, name, false);
	m_Entities.push_back(entity);
	ReadHierarchyLinks(entity);
	ReadComponents(record, entity);
}

UUID SceneEntityReader::ReadEntityID(const YAML::Node& record)
{
	const UUID stored = SceneYaml::As<uint64_t>(record["Entity"]);
	m_RecordKeys.Collect(record, stored);

	// A second entity under a UUID would leave the first unreachable and make every link to the
	// UUID ambiguous; UUID 0 means "no entity" wherever it is stored. Either gets a fresh identity.
	if (stored == 0)
	{
		const UUID fresh;
		VN_CORE_ERROR_TAG(LogTag, "An entity record has the UUID 0; the entity is read as {}", fresh);
		return fresh;
	}
	if (m_Scene->TryGetEntityWithUUID(stored))
	{
		const UUID fresh;
		VN_CORE_ERROR_TAG(LogTag, "Entity {} is already in the scene; the record is read as entity {}", stored, fresh);
		return fresh;
	}
	return stored;
}

void SceneEntityReader::ReadHierarchyLinks(Entity entity)
{
	RelationshipComponent& relationship = entity.GetComponent<RelationshipComponent>();
	if (const YAML::Node parent = m_RecordKeys.Find("Parent"))
		relationship.ParentHandle = SceneYaml::As<uint64_t>(parent);

	if (const YAML::Node children = m_RecordKeys.Find("Children"))
	{
		for (const YAML::Node& child : children)
			relationship.Children.emplace_back(SceneYaml::As<uint64_t>(child["Handle"]));
	}
}

void SceneEntityReader::ReadComponents(const YAML::Node& record, Entity entity)
{
	// In the file format's fixed order: later sections build on earlier ones (an older collider's
	// trigger flag goes to the rigid body, a rebuilt mesh collider takes the entity's mesh, the
	// older MuJoCo colliders look at the joint key, and the decomposition key yields to settings an
	// older mesh collider map carried).
	if (const YAML::Node node = m_RecordKeys.Find("MetadataComponent"))
		ReadMetadataComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("TaskComponent"))
		ReadTaskComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("PrefabComponent"))
		ReadPrefabComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("TransformComponent"))
		ReadTransformComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("ScriptComponent"))
		ReadScriptComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MeshComponent"))
		ReadMeshComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MeshTagComponent"))
		ReadMeshTagComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("SubmeshComponent"))
		ReadSubmeshComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("StaticMeshComponent"))
		ReadStaticMeshComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("AnimationComponent"))
		ReadAnimationComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("CameraComponent"))
		ReadCameraComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("DirectionalLightComponent"))
		ReadDirectionalLightComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("PointLightComponent"))
		ReadPointLightComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("SpotLightComponent"))
		ReadSpotLightComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("AreaLightComponent"))
		ReadAreaLightComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("SkyLightComponent"))
		ReadSkyLightComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("SpriteRendererComponent"))
		ReadSpriteRendererComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("TileRendererComponent"))
		ReadTileRendererComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("TextComponent"))
		ReadTextComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("RigidBody2DComponent"))
		ReadRigidBody2DComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("BoxCollider2DComponent"))
		ReadBoxCollider2DComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("CircleCollider2DComponent"))
		ReadCircleCollider2DComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("RigidBodyComponent"))
		ReadRigidBodyComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("CharacterControllerComponent"))
		ReadCharacterControllerComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("CompoundColliderComponent"))
		ReadCompoundColliderComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("BoxColliderComponent"))
		ReadBoxColliderComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("SphereColliderComponent"))
		ReadSphereColliderComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("CapsuleColliderComponent"))
		ReadCapsuleColliderComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MeshColliderComponent"))
		ReadMeshColliderComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoSceneComponent"))
		ReadMujocoSceneComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoGeomComponent"))
		ReadMujocoGeomComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoBodyComponent"))
		ReadMujocoBodyComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoBoxColliderComponent"))
		ReadMujocoPrimitiveCollider<MujocoBoxColliderComponent>(record, node, entity, "MujocoBoxColliderComponent");
	if (const YAML::Node node = m_RecordKeys.Find("MujocoSphereColliderComponent"))
		ReadMujocoPrimitiveCollider<MujocoSphereColliderComponent>(record, node, entity, "MujocoSphereColliderComponent");
	if (const YAML::Node node = m_RecordKeys.Find("MujocoCapsuleColliderComponent"))
		ReadMujocoPrimitiveCollider<MujocoCapsuleColliderComponent>(record, node, entity, "MujocoCapsuleColliderComponent");
	if (const YAML::Node node = m_RecordKeys.Find("MujocoCylinderColliderComponent"))
		ReadMujocoPrimitiveCollider<MujocoCylinderColliderComponent>(record, node, entity, "MujocoCylinderColliderComponent");
	if (const YAML::Node node = m_RecordKeys.Find("MujocoMeshColliderComponent"))
		ReadMujocoMeshCollider(record, node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("PhysicsDecompositionComponent"))
		ReadPhysicsDecomposition(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoJointComponent"))
		ReadMujocoJoint(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoEqualityComponent"))
		ReadMujocoEquality(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("MujocoProxyComponent"))
		ReadMujocoProxy(record, node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("AudioComponent"))
		ReadAudioComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("AudioListenerComponent"))
		ReadAudioListenerComponent(node, entity);
	if (const YAML::Node node = m_RecordKeys.Find("RobotControllerComponent"))
		m_RobotControllers.emplace_back(entity, node);
}

void SceneEntityReader::ReportDuplicateComponent(Entity entity, std::string_view key)
{
	VN_CORE_ERROR_TAG(LogTag, "Entity {} already has the component that '{}' describes; '{}' is skipped", entity.GetUUID(), key, key);
}

UUID SceneEntityReader::CheckAssetReference(UUID handle, AssetType expected, std::source_location location)
{
	if (handle == 0)
		return 0;

	if (!AssetManager::IsAssetHandleValid(handle))
	{
		VN_CORE_ERROR_TAG("AssetManager", "Missing asset {} [{}] at {}:{}", handle, Utils::AssetTypeToString(expected), location.file_name(), location.line());
		return handle;
	}

	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (manager && manager->GetAssetType(handle) != expected)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Asset {} is not of expected type {}. Called from: {}:{}", handle, Utils::AssetTypeToString(expected), location.file_name(), location.line());
		return 0;
	}
	return handle;
}

// --- Identity, metadata, tasks, prefab links and transforms ---------------------------------------

void SceneEntityReader::ReadMetadataComponent(const YAML::Node& node, Entity entity)
{
	const std::string data = SceneYaml::As<std::string>(node["Data"]);
	if (MetadataComponent* metadata = AddComponentOrSkip<MetadataComponent>(entity, "MetadataComponent"))
		metadata->Data = data;
}

void SceneEntityReader::ReadTaskComponent(const YAML::Node& node, Entity entity)
{
	TaskComponent* tasks = AddComponentOrSkip<TaskComponent>(entity, "TaskComponent");
	if (!tasks)
		return;

	tasks->IsActive = SceneYaml::As<bool>(node["IsActive"], false);
	tasks->PendingTaskCount = SceneYaml::As<int32_t>(node["PendingTaskCount"], 0);

	const YAML::Node list = node["Tasks"];
	if (!IsSequence(list))
		return;
	for (const YAML::Node& element : list)
	{
		TaskDef task;
		task.Name = SceneYaml::As<std::string>(element["Name"], "");
		if (const YAML::Node subroutines = element["Subroutines"]; IsSequence(subroutines))
		{
			for (const YAML::Node& subroutine : subroutines)
				task.Subroutines.push_back({ SceneYaml::As<std::string>(subroutine["Type"], "") });
		}
		tasks->Tasks.push_back(std::move(task));
	}
}

void SceneEntityReader::ReadPrefabComponent(const YAML::Node& node, Entity entity)
{
	PrefabComponent link;
	link.Prefab = SceneYaml::As<uint64_t>(node["Prefab"]);
	link.Entity = SceneYaml::As<uint64_t>(node["Entity"]);
	if (const YAML::Node flags = node["Flags"])
		link.Flags = SceneYaml::As<uint16_t>(flags);
	if (const YAML::Node hashes = node["OverriddenComponentHashes"])
		link.OverriddenComponentHashes = hashes.as<std::unordered_set<uint64_t>>();
	const YAML::Node source = node["SourceEntity"];
	link.SourceEntity = source ? SceneYaml::As<uint64_t>(source) : uint64_t(link.Entity);
	const YAML::Node nested = node["NestedPrefabEntityID"];
	link.NestedPrefabEntityID = nested ? SceneYaml::As<uint64_t>(nested) : uint64_t(link.Entity);

	if (PrefabComponent* component = AddComponentOrSkip<PrefabComponent>(entity, "PrefabComponent"))
		*component = std::move(link);
}

void SceneEntityReader::ReadTransformComponent(const YAML::Node& node, Entity entity)
{
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	transform.Translation = node["Position"].as<glm::vec3>(glm::vec3(0.0f));

	// Older files stored the rotation as a quaternion [w, x, y, z]; the writer stores Euler angles.
	const YAML::Node rotation = node["Rotation"];
	if (IsSequence(rotation) && rotation.size() == 4)
		transform.SetRotation(rotation.as<glm::quat>(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)));
	else
		transform.SetRotationEuler(rotation.as<glm::vec3>(glm::vec3(0.0f)));

	transform.Scale = node["Scale"].as<glm::vec3>();
}

} // namespace Vorna
