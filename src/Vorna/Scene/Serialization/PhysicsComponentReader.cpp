// The entity reader's physics sections: 2D bodies and colliders, 3D rigid bodies, character
// controllers and colliders, with the older key forms of each.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

// Body types are refused outside their three values: the physics worlds index by them.
template<typename BodyType>
BodyType ReadBodyType(int32_t code, Entity entity)
{
	if (code >= 0 && code <= 2)
		return static_cast<BodyType>(code);
	VN_CORE_ERROR_TAG(LogTag, "Entity {} has the body type code {}, which names no body type; it is read as static", entity.GetUUID(), code);
	return BodyType::Static;
}

// A guarded read whose absent value is written too, whatever the component held.
template<typename T>
T ReadOr(const YAML::Node& node, T absent)
{
	return node ? SceneYaml::As<T>(node) : absent;
}

// Older files kept the trigger flag on the collider; it now belongs to the rigid body.
void ApplyOlderTriggerFlag(const YAML::Node& collider, Entity entity)
{
	if (!collider["IsTrigger"])
		return;
	if (RigidBodyComponent* body = entity.TryGetComponent<RigidBodyComponent>())
		body->IsTrigger = SceneYaml::As<bool>(collider["IsTrigger"], false);
}

// The mesh a missing collider asset is rebuilt from: the entity's own mesh, or the "AssetID" an
// "OverrideMesh" map names when the asset manager knows it.
UUID ChooseColliderMesh(const YAML::Node& node, Entity entity)
{
	UUID mesh = 0;
	if (const SubmeshComponent* submesh = entity.TryGetComponent<SubmeshComponent>())
		mesh = submesh->Mesh;
	else if (const StaticMeshComponent* staticMesh = entity.TryGetComponent<StaticMeshComponent>())
		mesh = staticMesh->StaticMesh;
	if (SceneYaml::As<bool>(node["OverrideMesh"], false))
	{
		const UUID overrideMesh = SceneYaml::As<uint64_t>(node["AssetID"], 0);
		if (AssetManager::IsAssetHandleValid(overrideMesh))
			mesh = overrideMesh;
	}
	return mesh;
}

} // namespace

// --- 2D -------------------------------------------------------------------------------------------

void SceneEntityReader::ReadRigidBody2DComponent(const YAML::Node& node, Entity entity)
{
	RigidBody2DComponent* body = AddComponentOrSkip<RigidBody2DComponent>(entity, "RigidBody2DComponent");
	if (!body)
		return;
	body->BodyType = ReadBodyType<RigidBody2DComponent::Type>(SceneYaml::As<int32_t>(node["BodyType"]), entity);
	body->FixedRotation = ReadOr(node["FixedRotation"], false);
	body->Mass = SceneYaml::As<float>(node["Mass"], 1.0f);
	body->LinearDrag = SceneYaml::As<float>(node["LinearDrag"], 0.01f);
	body->AngularDrag = SceneYaml::As<float>(node["AngularDrag"], 0.05f);
	body->GravityScale = SceneYaml::As<float>(node["GravityScale"], 1.0f);
	body->IsBullet = SceneYaml::As<bool>(node["IsBullet"], false);
}

void SceneEntityReader::ReadBoxCollider2DComponent(const YAML::Node& node, Entity entity)
{
	BoxCollider2DComponent* collider = AddComponentOrSkip<BoxCollider2DComponent>(entity, "BoxCollider2DComponent");
	if (!collider)
		return;
	collider->Offset = node["Offset"].as<glm::vec2>();
	collider->Size = node["Size"].as<glm::vec2>();
	collider->Density = ReadOr(node["Density"], 1.0f);
	collider->Friction = ReadOr(node["Friction"], 1.0f);
}

void SceneEntityReader::ReadCircleCollider2DComponent(const YAML::Node& node, Entity entity)
{
	CircleCollider2DComponent* collider = AddComponentOrSkip<CircleCollider2DComponent>(entity, "CircleCollider2DComponent");
	if (!collider)
		return;
	collider->Offset = node["Offset"].as<glm::vec2>();
	collider->Radius = SceneYaml::As<float>(node["Radius"]);
	collider->Density = ReadOr(node["Density"], 1.0f);
	collider->Friction = ReadOr(node["Friction"], 1.0f);
}

// --- 3D -------------------------------------------------------------------------------------------

void SceneEntityReader::ReadRigidBodyComponent(const YAML::Node& node, Entity entity)
{
	RigidBodyComponent* body = AddComponentOrSkip<RigidBodyComponent>(entity, "RigidBodyComponent");
	if (!body)
		return;
	body->BodyType = ReadBodyType<EBodyType>(SceneYaml::As<int32_t>(node["BodyType"], 0), entity);
	if (SceneYaml::As<bool>(node["IsKinematic"], false))
		body->BodyType = EBodyType::Kinematic;
	body->LayerID = SceneYaml::As<uint32_t>(node["LayerID"], 0);
	body->EnableDynamicTypeChange = SceneYaml::As<bool>(node["EnableDynamicTypeChange"], false);
	body->Mass = SceneYaml::As<float>(node["Mass"], 1.0f);
	body->LinearDrag = SceneYaml::As<float>(node["LinearDrag"], 0.0f);
	body->AngularDrag = SceneYaml::As<float>(node["AngularDrag"], 0.05f);
	body->DisableGravity = SceneYaml::As<bool>(node["DisableGravity"], false);
	body->IsTrigger = SceneYaml::As<bool>(node["IsTrigger"], false);
	const uint32_t detection = SceneYaml::As<uint32_t>(node["CollisionDetection"], 0);
	if (detection <= uint32_t(ECollisionDetectionType::ContinuousSpeculative))
		body->CollisionDetection = static_cast<ECollisionDetectionType>(detection);
	else
		VN_CORE_ERROR_TAG(LogTag, "Entity {} has the collision detection code {}, which names no method; it is read as discrete", entity.GetUUID(), detection);
	body->InitialLinearVelocity = node["InitialLinearVelocity"].as<glm::vec3>(glm::vec3(0.0f));
	body->InitialAngularVelocity = node["InitialAngularVelocity"].as<glm::vec3>(glm::vec3(0.0f));
	body->MaxLinearVelocity = SceneYaml::As<float>(node["MaxLinearVelocity"], 500.0f);
	body->MaxAngularVelocity = SceneYaml::As<float>(node["MaxAngularVelocity"], 50.0f);
	body->LockedAxes = SceneYaml::As<uint32_t>(node[node["LockedAxes"] ? "LockedAxes" : "LockFlags"], 0);
}

void SceneEntityReader::ReadCharacterControllerComponent(const YAML::Node& node, Entity entity)
{
	CharacterControllerComponent* controller = AddComponentOrSkip<CharacterControllerComponent>(entity, "CharacterControllerComponent");
	if (!controller)
		return;
	controller->Layer = SceneYaml::As<uint32_t>(node["Layer"], 0);
	controller->DisableGravity = SceneYaml::As<bool>(node["DisableGravity"], false);
	controller->ControlMovementInAir = SceneYaml::As<bool>(node["ControlMovementInAir"], false);
	controller->ControlRotationInAir = SceneYaml::As<bool>(node["ControlRotationInAir"], false);
	controller->SlopeLimitDeg = SceneYaml::As<float>(node["SlopeLimit"], 0.0f);
	controller->StepOffset = SceneYaml::As<float>(node["StepOffset"], 0.0f);
}

void SceneEntityReader::ReadCompoundColliderComponent(const YAML::Node& node, Entity entity)
{
	CompoundColliderComponent* compound = AddComponentOrSkip<CompoundColliderComponent>(entity, "CompoundColliderComponent");
	if (!compound)
		return;
	compound->IncludeStaticChildColliders = SceneYaml::As<bool>(node["IncludeStaticChildColliders"], false);
	compound->IsImmutable = SceneYaml::As<bool>(node["IsImmutable"], false);
	if (const YAML::Node entities = node["CompoundedColliderEntities"])
	{
		for (const YAML::Node& element : entities)
			compound->CompoundedColliderEntities.push_back(element["ID"].as<UUID>(UUID(0)));
	}
}

void SceneEntityReader::ReadBoxColliderComponent(const YAML::Node& node, Entity entity)
{
	BoxColliderComponent* box = AddComponentOrSkip<BoxColliderComponent>(entity, "BoxColliderComponent");
	if (!box)
		return;
	box->Offset = node["Offset"].as<glm::vec3>();
	if (const YAML::Node size = node["Size"])
		box->HalfSize = size.as<glm::vec3>() * 0.5f;
	else
		box->HalfSize = node["HalfSize"].as<glm::vec3>(glm::vec3(0.5f));
	ApplyOlderTriggerFlag(node, entity);
	box->Friction = SceneYaml::As<float>(node["Friction"], 0.5f);
	box->Restitution = SceneYaml::As<float>(node["Restitution"], 0.15f);
}

void SceneEntityReader::ReadSphereColliderComponent(const YAML::Node& node, Entity entity)
{
	SphereColliderComponent* sphere = AddComponentOrSkip<SphereColliderComponent>(entity, "SphereColliderComponent");
	if (!sphere)
		return;
	sphere->Radius = SceneYaml::As<float>(node["Radius"]);
	sphere->Offset = node["Offset"].as<glm::vec3>(glm::vec3(0.0f));
	ApplyOlderTriggerFlag(node, entity);
	sphere->Friction = SceneYaml::As<float>(node["Friction"], 0.5f);
	sphere->Restitution = SceneYaml::As<float>(node["Restitution"], 0.15f);
}

void SceneEntityReader::ReadCapsuleColliderComponent(const YAML::Node& node, Entity entity)
{
	CapsuleColliderComponent* capsule = AddComponentOrSkip<CapsuleColliderComponent>(entity, "CapsuleColliderComponent");
	if (!capsule)
		return;
	capsule->Radius = SceneYaml::As<float>(node["Radius"], 0.5f);
	if (const YAML::Node height = node["Height"])
		capsule->HalfHeight = SceneYaml::As<float>(height, 1.0f) * 0.5f;
	else
		capsule->HalfHeight = SceneYaml::As<float>(node["HalfHeight"], 0.5f);
	capsule->Offset = node["Offset"].as<glm::vec3>(glm::vec3(0.0f));
	ApplyOlderTriggerFlag(node, entity);
	capsule->Friction = SceneYaml::As<float>(node["Friction"], 0.5f);
	capsule->Restitution = SceneYaml::As<float>(node["Restitution"], 0.15f);
}

void SceneEntityReader::ReadMeshColliderComponent(const YAML::Node& node, Entity entity)
{
	MeshColliderComponent* collider = AddComponentOrSkip<MeshColliderComponent>(entity, "MeshColliderComponent");
	if (!collider)
		return;
	collider->ColliderHandle = node["ColliderHandle"].as<UUID>(UUID(0));

	// A collider asset that is gone is rebuilt in memory from the entity's mesh; scene files never
	// refer to memory-only assets, so this happens again at every load.
	Ref<MeshColliderAsset> asset = AssetManager::GetAsset<MeshColliderAsset>(collider->ColliderHandle);
	if (!asset)
	{
		auto rebuilt = Ref<MeshColliderAsset>::Create(ChooseColliderMesh(node, entity), ColliderMaterial{});
		if (Project::GetAssetManager())
			collider->ColliderHandle = AssetManager::AddMemoryOnlyAsset(rebuilt);
		asset = AssetManager::GetAsset<MeshColliderAsset>(collider->ColliderHandle);
		if (!asset)
			VN_CORE_WARN("MeshColliderComponent in use without valid mesh!");
	}

	collider->UseSharedShape = SceneYaml::As<bool>(node["UseSharedShape"], false);
	// The writer stores the complexity beside the collider; reading it back keeps a saved choice.
	if (const YAML::Node complexity = node["CollisionComplexity"])
	{
		const uint8_t code = SceneYaml::TryAsByteCharacter(complexity).value_or(0);
		if (code <= uint8_t(ECollisionComplexity::UseSimpleAsComplex))
			collider->CollisionComplexity = static_cast<ECollisionComplexity>(code);
		else
			VN_CORE_ERROR_TAG(LogTag, "Entity {} has the collision complexity code {}, which names no complexity; it is read as the default", entity.GetUUID(), code);
	}
	if (asset)
		asset->CollisionComplexity = collider->CollisionComplexity;
	collider->Friction = SceneYaml::As<float>(node["Friction"], 0.5f);
	collider->Restitution = SceneYaml::As<float>(node["Restitution"], 0.15f);
	ApplyOlderTriggerFlag(node, entity);
}

} // namespace Vorna
