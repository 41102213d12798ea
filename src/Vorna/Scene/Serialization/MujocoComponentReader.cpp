// The entity reader's MuJoCo sections: scene roots, body and geom markers, primitive colliders,
// joints, equality constraints and the older proxy form, and the instances built after the list.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>
#include <array>

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";
constexpr glm::vec3 DefaultFriction = { 1.0f, 0.1f, 0.01f }; // sliding, torsional, rolling

// What every collider map carries, read into locals so the older proxy form can share it. The
// radius and half height fall back to the values older files assumed, not to the component defaults.
struct ColliderValues
{
	float Density = 500.0f;
	float Radius = 0.05f;
	float HalfHeight = 0.1f;
	glm::vec3 Friction = DefaultFriction;
	int32_t Contype = 1;
	int32_t Conaffinity = 1;
	int32_t Condim = -1;

	static ColliderValues Read(const YAML::Node& node)
	{
		ColliderValues values;
		values.Density = SceneYaml::As<float>(node["Density"], values.Density);
		values.Radius = SceneYaml::As<float>(node["Radius"], values.Radius);
		values.HalfHeight = SceneYaml::As<float>(node["HalfHeight"], values.HalfHeight);
		values.Friction = node["Friction"].as<glm::vec3>(values.Friction);
		values.Contype = SceneYaml::As<int32_t>(node["Contype"], values.Contype);
		values.Conaffinity = SceneYaml::As<int32_t>(node["Conaffinity"], values.Conaffinity);
		values.Condim = SceneYaml::As<int32_t>(node["Condim"], values.Condim);
		return values;
	}

	template<typename T>
	void ApplyTo(T& collider) const
	{
		collider.Density = Density;
		if constexpr (requires { collider.Radius; })
			collider.Radius = Radius;
		if constexpr (requires { collider.HalfHeight; })
			collider.HalfHeight = HalfHeight;
		collider.Friction = Friction;
		collider.Contype = Contype;
		collider.Conaffinity = Conaffinity;
		collider.Condim = Condim;
	}
};

// Element i of a sequence goes to slot i, for the slots the sequence reaches; an element that is
// not a number stores 0. A value that is not a sequence leaves the defaults.
template<size_t N>
void ReadFloatArray(const YAML::Node& node, std::array<float, N>& values)
{
	if (!SceneEntityReader::IsSequence(node))
		return;
	const size_t count = std::min(N, node.size());
	for (size_t i = 0; i < count; ++i)
		values[i] = SceneYaml::As<float>(node[i], 0.0f);
}

// A one-byte type code, refused with a log line when it names no type: the MuJoCo model builder
// must only ever see codes of the enumeration.
template<typename Enum>
Enum ReadTypeCode(const YAML::Node& node, Enum fallback, Enum last, Entity entity, const char* what)
{
	const uint8_t code = SceneYaml::TryAsByteCharacter(node).value_or(static_cast<uint8_t>(fallback));
	if (code <= static_cast<uint8_t>(last))
		return static_cast<Enum>(code);
	VN_CORE_ERROR_TAG(LogTag, "Entity {} has the {} code {}, which names no type; it is read as {}", entity.GetUUID(), what, code, static_cast<uint32_t>(fallback));
	return fallback;
}

} // namespace

void SceneEntityReader::ReadMujocoSceneComponent(const YAML::Node& node, Entity entity)
{
	if (MujocoSceneComponent* root = AddComponentOrSkip<MujocoSceneComponent>(entity, "MujocoSceneComponent"))
		root->MujocoScene = CheckAssetReference(SceneYaml::As<uint64_t>(node["MujocoScene"], 0), AssetType::MujocoScene);
}

void SceneEntityReader::ReadMujocoGeomComponent(const YAML::Node& node, Entity entity)
{
	const int32_t id = SceneYaml::As<int32_t>(node["ID"]);
	if (MujocoGeomComponent* geom = AddComponentOrSkip<MujocoGeomComponent>(entity, "MujocoGeomComponent"))
		geom->ID = id;
}

void SceneEntityReader::ReadMujocoBodyComponent(const YAML::Node& node, Entity entity)
{
	const int32_t id = SceneYaml::As<int32_t>(node["ID"]);
	if (MujocoBodyComponent* body = AddComponentOrSkip<MujocoBodyComponent>(entity, "MujocoBodyComponent"))
		body->ID = id;
}

template<typename T>
void SceneEntityReader::ReadMujocoPrimitiveCollider(const YAML::Node& record, const YAML::Node& node, Entity entity, const char* key)
{
	T* collider = AddComponentOrSkip<T>(entity, key);
	if (!collider)
		return;
	ApplyLegacyDynamicBody(record, node, entity);
	if constexpr (requires { collider->HalfExtents; })
	{
		if (const YAML::Node halfExtents = node["HalfExtents"])
			collider->HalfExtents = halfExtents.as<glm::vec3>(glm::vec3(0.0f));
	}
	ColliderValues::Read(node).ApplyTo(*collider);
}

template void SceneEntityReader::ReadMujocoPrimitiveCollider<MujocoBoxColliderComponent>(const YAML::Node&, const YAML::Node&, Entity, const char*);
template void SceneEntityReader::ReadMujocoPrimitiveCollider<MujocoSphereColliderComponent>(const YAML::Node&, const YAML::Node&, Entity, const char*);
template void SceneEntityReader::ReadMujocoPrimitiveCollider<MujocoCapsuleColliderComponent>(const YAML::Node&, const YAML::Node&, Entity, const char*);
template void SceneEntityReader::ReadMujocoPrimitiveCollider<MujocoCylinderColliderComponent>(const YAML::Node&, const YAML::Node&, Entity, const char*);

void SceneEntityReader::ApplyLegacyDynamicBody(const YAML::Node& record, const YAML::Node& collider, Entity entity)
{
	// Older files marked a moving collider "Dynamic" instead of giving it a free joint. Two such
	// colliders on one entity ask for the same joint, so a joint already there is enough.
	const YAML::Node dynamic = collider["Dynamic"];
	if (!dynamic)
		return;
	if (SceneYaml::As<bool>(dynamic) && !record["MujocoJointComponent"] && !entity.HasComponent<MujocoJointComponent>())
		entity.AddComponent<MujocoJointComponent>(MujocoJointComponent::JointType::Free);
}

void SceneEntityReader::ReadMujocoMeshCollider(const YAML::Node& record, const YAML::Node& node, Entity entity)
{
	MujocoMeshColliderComponent* collider = AddComponentOrSkip<MujocoMeshColliderComponent>(entity, "MujocoMeshColliderComponent");
	if (!collider)
		return;
	// Stored as read: the decomposition deals with meshes and hulls that are not there.
	collider->StaticMesh = node["StaticMesh"].as<UUID>(UUID(0));
	collider->ConvexHullAsset = node["ConvexHullAsset"].as<UUID>(UUID(0));
	ApplyLegacyDynamicBody(record, node, entity);
	ColliderValues::Read(node).ApplyTo(*collider);

	// Older files kept the decomposition settings in the collider's own map.
	if (SceneYaml::As<bool>(node["UseConvexDecomposition"], false) && !entity.HasComponent<PhysicsDecompositionComponent>())
		ReadDecompositionSettings(node, entity.AddComponent<PhysicsDecompositionComponent>(), true);
}

void SceneEntityReader::ReadPhysicsDecomposition(const YAML::Node& node, Entity entity)
{
	// Settings moved over from an older mesh collider map win over this key.
	if (!entity.HasComponent<PhysicsDecompositionComponent>())
		ReadDecompositionSettings(node, entity.AddComponent<PhysicsDecompositionComponent>(), false);
}

void SceneEntityReader::ReadDecompositionSettings(const YAML::Node& node, PhysicsDecompositionComponent& settings, bool fromOlderCollider)
{
	if (const YAML::Node backend = node["ConvexBackend"])
		settings.ConvexBackend = SceneYaml::As<std::string>(backend, fromOlderCollider ? "VHACD" : "CoACD") == "CoACD" ? Decomposition::Backend::CoACD : Decomposition::Backend::VHACD;
	if (fromOlderCollider)
		settings.ConvexBackendOverride = true;
	else if (const YAML::Node backendOverride = node["ConvexBackendOverride"])
		settings.ConvexBackendOverride = SceneYaml::As<bool>(backendOverride, false);
	else
		settings.ConvexBackendOverride = bool(node["ConvexBackend"]);

	settings.ConvexThreshold = SceneYaml::As<float>(node["ConvexThreshold"], 0.05f);
	settings.ConvexMaxVerticesPerHull = SceneYaml::As<int32_t>(node["ConvexMaxVerticesPerHull"], 256);

	// Older files had one "ConvexResolution" for both the voxel resolution (in units of 100000)
	// and the hull count.
	const YAML::Node olderResolution = node["ConvexResolution"];
	if (const YAML::Node voxels = node["ConvexVoxelResolution"])
		settings.ConvexVoxelResolution = SceneYaml::As<uint32_t>(voxels, 100000);
	else if (olderResolution)
	{
		const std::optional<uint32_t> resolution = SceneYaml::TryAs<uint32_t>(olderResolution);
		settings.ConvexVoxelResolution = resolution ? uint32_t(std::clamp<uint64_t>(uint64_t(*resolution) * 100000, 100000, 64000000)) : 4800000;
	}
	if (const YAML::Node hulls = node["ConvexMaxHulls"])
		settings.ConvexMaxHulls = SceneYaml::As<int32_t>(hulls, -1);
	else if (olderResolution)
		settings.ConvexMaxHulls = int32_t(SceneYaml::As<uint32_t>(olderResolution, 48));

	settings.ConvexPadding = SceneYaml::As<float>(node["ConvexPadding"], 0.001f);
	settings.ConvexMinOccupancy = SceneYaml::As<float>(node["ConvexMinOccupancy"], 0.0001f);
	settings.ConvexAutoSubdivisions = SceneYaml::As<uint32_t>(node["ConvexAutoSubdivisions"], 1);

	const YAML::Node regions = node["ConvexDetailRegions"];
	if (!IsSequence(regions))
		return;
	for (const YAML::Node& element : regions)
	{
		Decomposition::DetailRegion region;
		region.Center = element["Center"].as<glm::vec3>(glm::vec3(0.0f));
		if (const YAML::Node halfExtents = element["HalfExtents"])
			region.HalfExtents = halfExtents.as<glm::vec3>(glm::vec3(0.05f));
		else
			region.HalfExtents = glm::vec3(SceneYaml::As<float>(element["Radius"], 0.05f));
		region.Rotation = element["Rotation"].as<glm::vec3>(glm::vec3(0.0f));
		region.ResolutionMultiplier = SceneYaml::As<uint32_t>(element["ResolutionMultiplier"], 2);
		settings.ConvexDetailRegions.push_back(region);
	}
}

void SceneEntityReader::ReadMujocoJoint(const YAML::Node& node, Entity entity)
{
	MujocoJointComponent* joint = AddComponentOrSkip<MujocoJointComponent>(entity, "MujocoJointComponent");
	if (!joint)
		return;

	using JointType = MujocoJointComponent::JointType;
	joint->Type = ReadTypeCode(node["Type"], JointType::Free, JointType::Hinge, entity, "MuJoCo joint type");
	joint->Position = node["Position"].as<glm::vec3>(glm::vec3(0.0f));
	joint->Axis = node["Axis"].as<glm::vec3>(glm::vec3(0.0f, 1.0f, 0.0f));
	joint->Limited = SceneYaml::As<bool>(node["Limited"], true);
	joint->LimitMin = SceneYaml::As<float>(node["LimitMin"], 0.0f);
	joint->LimitMax = SceneYaml::As<float>(node["LimitMax"], 0.0f);
	joint->Stiffness = SceneYaml::As<float>(node["Stiffness"], 0.0f);
	joint->Damping = SceneYaml::As<float>(node["Damping"], 0.0f);
	joint->Armature = SceneYaml::As<float>(node["Armature"], 0.0f);
	joint->JointId = SceneYaml::As<int32_t>(node["JointId"], -1);
}

void SceneEntityReader::ReadMujocoEquality(const YAML::Node& node, Entity entity)
{
	MujocoEqualityComponent* equality = AddComponentOrSkip<MujocoEqualityComponent>(entity, "MujocoEqualityComponent");
	if (!equality)
		return;

	// Every key is read whatever the type, so switching the type in the editor keeps the others.
	using EqualityType = MujocoEqualityComponent::EqualityType;
	equality->Type = ReadTypeCode(node["Type"], EqualityType::Weld, EqualityType::Tendon, entity, "MuJoCo equality type");
	equality->Active = SceneYaml::As<bool>(node["Active"], true);
	equality->Body2Entity = SceneYaml::As<uint64_t>(node["Body2Entity"], 0);
	equality->Anchor = node["Anchor"].as<glm::vec3>(glm::vec3(0.0f));
	equality->RelPosePosition = node["RelPosePosition"].as<glm::vec3>(glm::vec3(0.0f));
	equality->RelPoseOrientation = node["RelPoseOrientation"].as<glm::quat>(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
	equality->TorqueScale = SceneYaml::As<float>(node["TorqueScale"], 1.0f);
	equality->Joint2Entity = SceneYaml::As<uint64_t>(node["Joint2Entity"], 0);
	ReadFloatArray(node["PolyCoef"], equality->PolyCoef);
	if (const YAML::Node name = node["Tendon1Name"])
		equality->Tendon1Name = SceneYaml::As<std::string>(name, "");
	if (const YAML::Node name = node["Tendon2Name"])
		equality->Tendon2Name = SceneYaml::As<std::string>(name, "");
	const glm::vec2 solRef = node["SolRef"].as<glm::vec2>(glm::vec2(0.02f, 1.0f));
	equality->SolRef = { solRef.x, solRef.y };
	ReadFloatArray(node["SolImp"], equality->SolImp);
}

void SceneEntityReader::ReadMujocoProxy(const YAML::Node& record, const YAML::Node& node, Entity entity)
{
	// Older files kept one collider of any primitive shape under this key: 1 sphere, 2 capsule,
	// anything else a box whose size comes from the entity's scale.
	const uint32_t shape = SceneYaml::As<uint32_t>(node["Shape"], 0);
	const ColliderValues values = ColliderValues::Read(node);
	ApplyLegacyDynamicBody(record, node, entity);

	if (shape == 1)
	{
		if (auto* sphere = AddComponentOrSkip<MujocoSphereColliderComponent>(entity, "MujocoProxyComponent"))
			values.ApplyTo(*sphere);
	}
	else if (shape == 2)
	{
		if (auto* capsule = AddComponentOrSkip<MujocoCapsuleColliderComponent>(entity, "MujocoProxyComponent"))
			values.ApplyTo(*capsule);
	}
	else if (auto* box = AddComponentOrSkip<MujocoBoxColliderComponent>(entity, "MujocoProxyComponent"))
		values.ApplyTo(*box);
}

void SceneEntityReader::BuildMujocoSceneInstances()
{
	// Roots that already have an instance (entities that were in the scene before this read) keep it.
	std::vector<Entity> roots;
	for (ECS::EntityHandle handle : m_Scene->GetAllEntitiesWith<MujocoSceneComponent>())
	{
		if (!m_Scene->GetRegistry().get<MujocoSceneComponent>(handle).Instance)
			roots.emplace_back(handle, m_Scene.Raw());
	}

	for (Entity root : roots)
	{
		const UUID asset = root.GetComponent<MujocoSceneComponent>().MujocoScene;
		if (AssetManager::IsAssetHandleValid(asset))
			m_Scene->DuplicateMujocoSceneInstance(root, root, nullptr);
		else
			EditorAppLog::Error("Failed to load MujocoSceneAsset for entity {} ({}), handle is invalid: {}", root.Name(), root.GetUUID(), asset);
	}
}

} // namespace Vorna
