// Mirroring a compiled MuJoCo model into the scene as entities under its root.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/ScopedTimer.h"
#include "Vorna/Physics/Mujoco/MujocoEntityPose.h"
#include "Vorna/Physics/Mujoco/MujocoPose.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshFactory.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Mujoco";
constexpr std::string_view ProxyGeomPrefix = "pindo_geom_";
constexpr uint32_t PrimitiveSegments = 30;

std::string_view ObjectName(const mjModel* model, mjtObj type, int id)
{
	const char* name = mj_id2name(model, type, id);
	return name ? std::string_view(name) : std::string_view();
}

// Writes a world pose into the entity, keeping its scale, and its world rotation when `rotation`
// is null.
void ApplyWorldPose(Scene& scene, Entity entity, const glm::vec3& position, const glm::quat* rotation)
{
	const glm::quat kept = rotation ? *rotation : scene.GetWorldSpaceTransform(entity).GetRotation();
	Utils::ApplyWorldPoseToEntity(scene, entity, position, kept);
}

// The scene entity a proxy geom stands for ("pindo_geom_" + its UUID in decimal); null when the
// name is no proxy's or names no entity of the scene.
Entity FindProxyEntity(const Scene& scene, std::string_view name)
{
	if (!name.starts_with(ProxyGeomPrefix))
		return {};
	const std::string_view digits = name.substr(ProxyGeomPrefix.size());
	uint64_t id = 0;
	const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
	if (error != std::errc() || end == digits.data())
		return {};
	return scene.TryGetEntityWithUUID(UUID(id));
}

AssetHandle CreateGeomMesh(const mjModel* model, int geom)
{
	const mjtNum* size = model->geom_size + 3 * geom;
	switch (model->geom_type[geom])
	{
		case mjGEOM_PLANE: return MeshFactory::CreatePlane({ 2.0f * float(size[0]), 2.0f * float(size[1]) });
		case mjGEOM_SPHERE: return MeshFactory::CreateSphere(float(size[0]), PrimitiveSegments);
		case mjGEOM_CAPSULE: return MeshFactory::CreateCapsule(float(size[0]), 2.0f * float(size[1]), MeshFactory::EAxis::Z, PrimitiveSegments);
		case mjGEOM_CYLINDER: return MeshFactory::CreateCylinder(float(size[0]), 2.0f * float(size[1]), MeshFactory::EAxis::Z, PrimitiveSegments);
		case mjGEOM_BOX: return MeshFactory::CreateBox({ 2.0f * float(size[0]), 2.0f * float(size[1]), 2.0f * float(size[2]) });
		case mjGEOM_MESH:
		case mjGEOM_SDF: return MeshFactory::CreateFromMujocoVisualMesh(model, model->geom_dataid[geom]);
		default: return AssetHandle(0);
	}
}

// The alpha a geom is drawn with: its material's when it has one, else its own colour's.
float GeomAlpha(const mjModel* model, int geom)
{
	const int material = model->geom_matid[geom];
	return material >= 0 ? model->mat_rgba[4 * material + 3] : model->geom_rgba[4 * geom + 3];
}

// A material from the geom's MuJoCo material (or MuJoCo's default grey), appended to the mesh's
// source.
void AddGeomMaterial(const mjModel* model, int geom, AssetHandle mesh)
{
	const int material = model->geom_matid[geom];
	glm::vec3 albedo(0.8f);
	float emission = 0.0f, specular = 0.5f;
	if (material >= 0)
	{
		const float* rgba = model->mat_rgba + 4 * material;
		albedo = { rgba[0], rgba[1], rgba[2] };
		emission = model->mat_emission[material];
		specular = model->mat_specular[material];
	}
	const float alpha = GeomAlpha(model, geom);
	const bool transparent = alpha < 0.999f;

	auto asset = Ref<MaterialAsset>::Create(transparent);
	asset->SetAlbedoColor(albedo);
	asset->SetEmission(emission);
	asset->SetRoughness(std::clamp(1.0f - specular, 0.02f, 1.0f));
	asset->SetMetalness(0.0f);
	if (transparent)
		asset->SetTransparency(std::clamp(1.0f - alpha, 0.0f, 1.0f));
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(asset);

	if (const Ref<StaticMesh> staticMesh = AssetManager::GetAsset<StaticMesh>(mesh))
	{
		if (const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(staticMesh->GetMeshSource()))
			source->GetMaterials().push_back(handle);
	}
}

} // namespace

void MujocoSceneInstance::Instantiate(Entity root)
{
	VN_CORE_TRACE_TAG(LogTag, "Instantiating MujocoSceneInstance under root entity UUID: {0}", root ? uint64_t(root.GetUUID()) : uint64_t(0));
	if (!root || !IsCompiled())
		return;
	const Ref<MujocoSceneAsset> asset = AssetManager::GetAsset<MujocoSceneAsset>(m_AssetHandle);
	if (!asset)
		return;
	ScopedTimer timer(fmt::format("Instantiating {}", asset->GetName()));

	Scene& scene = *root.GetScene();
	const mjModel* model = m_Model;
	const mjData* data = m_Data;
	m_GeomEntities.assign(size_t(model->ngeom), UUID(0));
	m_BodyEntities.assign(size_t(model->nbody), UUID(0));
	m_SiteEntities.assign(size_t(model->nsite), UUID(0));

	// The root's children, by tag (the later wins) and by geom id (the first wins).
	std::unordered_map<std::string, Entity> byName;
	std::map<int, Entity> byGeom;
	for (const UUID childID : std::vector<UUID>(root.Children()))
	{
		const Entity child = scene.TryGetEntityWithUUID(childID);
		if (!child)
			continue;
		byName[child.Name()] = child;
		if (const MujocoGeomComponent* geom = child.TryGetComponent<MujocoGeomComponent>())
		{
			if (!byGeom.emplace(geom->ID, child).second)
				VN_CORE_ERROR_TAG(LogTag, "Multiple child entities with same ID!");
		}
	}

	auto findOrCreate = [&](const std::string& name) {
		auto [it, inserted] = byName.try_emplace(name);
		if (inserted)
			it->second = scene.CreateChildEntity(root, name);
		return it->second;
	};
	auto placeAndScale = [&](Entity entity, const double* position, const double* rotation) {
		const EnginePose pose = Utils::PosRotFromMujoco(position, rotation, m_MujocoToEngineRotation, m_SimulationOffset);
		ApplyWorldPose(scene, entity, pose.Position, &pose.Rotation);
		entity.GetComponent<TransformComponent>().Scale = glm::vec3(1.0f);
	};

	for (int body = 0; body < model->nbody; ++body)
	{
		const std::string_view name = ObjectName(model, mjOBJ_BODY, body);
		if (name.empty() || name == "world")
			continue;
		Entity entity = findOrCreate(std::string(name));
		placeAndScale(entity, data->xpos + 3 * body, data->xmat + 9 * body);
		if (MujocoBodyComponent* component = entity.TryGetComponent<MujocoBodyComponent>())
			component->ID = body;
		else
			entity.AddComponent<MujocoBodyComponent>(body);
		m_BodyEntities[size_t(body)] = entity.GetUUID();
	}

	for (int site = 0; site < model->nsite; ++site)
	{
		const std::string_view name = ObjectName(model, mjOBJ_SITE, site);
		if (name.empty())
			continue;
		// A site named like a body gets its own entity: sharing the body's, every step would
		// overwrite the body's pose with the site's.
		const bool bodyName = mj_name2id(model, mjOBJ_BODY, std::string(name).c_str()) >= 0;
		Entity entity = findOrCreate(bodyName ? fmt::format("{} (site)", name) : std::string(name));
		placeAndScale(entity, data->site_xpos + 3 * site, data->site_xmat + 9 * site);
		m_SiteEntities[size_t(site)] = entity.GetUUID();
	}

	const uint32_t visibleGroups = asset->GetVisibleGeomGroupMask();
	for (int geom = 0; geom < model->ngeom; ++geom)
	{
		if ((visibleGroups & (1u << (uint32_t(model->geom_group[geom]) % 32))) == 0)
			continue;
		m_GeomEntities[size_t(geom)] = InstantiateGeom(scene, root, *asset, geom, byGeom);
	}
}

UUID MujocoSceneInstance::InstantiateGeom(Scene& scene, Entity root, MujocoSceneAsset& asset, int geom, const std::map<int, Entity>& geomChildren)
{
	const mjModel* model = m_Model;
	const mjData* data = m_Data;
	const std::string_view modelName = ObjectName(model, mjOBJ_GEOM, geom);
	const std::string name = modelName.empty() ? fmt::format("geom_{}", geom) : std::string(modelName);
	const int group = model->geom_group[geom];
	const int type = model->geom_type[geom];

	// A scene collider proxy keeps its own transform and mesh.
	Entity entity = FindProxyEntity(scene, name);
	const bool proxy = bool(entity);
	if (!proxy)
	{
		const AssetHandle mesh = asset.GetOrCreateMesh(name, [&] {
			const AssetHandle created = CreateGeomMesh(model, geom);
			if (created != 0)
				AddGeomMaterial(model, geom, created);
			return created;
		});

		if (const auto it = geomChildren.find(geom); it != geomChildren.end())
			entity = it->second;
		else
			entity = scene.CreateChildEntity(root, group >= 3 ? name + " (collider)" : name);

		// A plane keeps the rotation its entity has: the factory's plane already lies flat in
		// the engine's frame.
		const EnginePose pose = Utils::PosRotFromMujoco(data->geom_xpos + 3 * geom, data->geom_xmat + 9 * geom, m_MujocoToEngineRotation, m_SimulationOffset);
		ApplyWorldPose(scene, entity, pose.Position, type == mjGEOM_PLANE ? nullptr : &pose.Rotation);

		if (mesh != 0)
		{
			if (StaticMeshComponent* component = entity.TryGetComponent<StaticMeshComponent>())
				component->StaticMesh = mesh;
			else
			{
				StaticMeshComponent& added = entity.AddComponent<StaticMeshComponent>();
				added.StaticMesh = mesh;
				added.Visible = group < 3 && GeomAlpha(model, geom) != 0.0f;
			}
		}
	}

	if (MujocoGeomComponent* component = entity.TryGetComponent<MujocoGeomComponent>())
	{
		component->ID = geom;
		component->Type = type;
	}
	else
	{
		entity.AddComponent<MujocoGeomComponent>(geom, type);
		std::string metadata = fmt::format("Group: {}\nConDim: {}\nConAffinity: {}\nConType: {}", group, model->geom_condim[geom],
		                                   model->geom_conaffinity[geom], model->geom_contype[geom]);
		if (MetadataComponent* existing = entity.TryGetComponent<MetadataComponent>())
			existing->Data = std::move(metadata);
		else
			entity.AddComponent<MetadataComponent>(std::move(metadata));
	}
	return entity.GetUUID();
}

} // namespace Vorna
