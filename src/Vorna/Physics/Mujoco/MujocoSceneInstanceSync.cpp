// Poses between the scene and the simulation: simulated poses written back to the entities after
// every step, and the collider proxies' entity poses pushed into the model.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Physics/Mujoco/MujocoFrame.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <type_traits>
#include <utility>

namespace Vorna {

namespace {

// The profiler keys its entries by this pointer.
constexpr const char* SyncTimerName = "Mujoco Sync";

using ProxyKinds = ComponentTypeList<MujocoBoxColliderComponent, MujocoSphereColliderComponent, MujocoCapsuleColliderComponent,
                                     MujocoCylinderColliderComponent, MujocoMeshColliderComponent>;

PerformanceProfiler* FindProfiler()
{
	const Application* application = Application::TryGet();
	return application ? application->GetProfiler() : nullptr;
}

// Writes simulated world poses (engine frame) into entities: the local translation and rotation are
// solved against the parent's current world transform (inverse(parent world) x translate x rotate,
// decomposed), the local scale is left as it is. The bodies, geoms and sites of a model hang as
// leaves under its root, so the parents' inverse world matrices are kept for the write-back; an
// entity written with children of its own moves their frames, and the kept matrices are dropped.
class SimulatedPoseWriter
{
public:
	explicit SimulatedPoseWriter(Scene& scene) : m_Scene(scene) {}

	void Write(Entity entity, const EnginePose& pose)
	{
		TransformComponent& transform = entity.GetComponent<TransformComponent>();
		const UUID parentID = entity.GetParentUUID();
		const Entity parent = parentID != 0 ? m_Scene.TryGetEntityWithUUID(parentID) : Entity();
		if (!parent)
		{
			transform.Translation = pose.Position;
			transform.SetRotation(pose.Rotation);
		}
		else
		{
			const glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.Position) * glm::mat4_cast(pose.Rotation);
			glm::vec3 translation, scale;
			glm::quat rotation;
			Math::DecomposeTransform(InverseWorldOf(parentID, parent) * world, translation, rotation, scale);
			// The simulation knows nothing of scale: whatever the parent's scale folds into the
			// local matrix is dropped, and the entity keeps its own.
			transform.Translation = translation;
			transform.SetRotation(rotation);
		}
		if (!entity.Children().empty())
			m_Inverses.clear();
	}

private:
	const glm::mat4& InverseWorldOf(UUID id, Entity parent)
	{
		for (const auto& [known, inverse] : m_Inverses)
		{
			if (known == id)
				return inverse;
		}
		return m_Inverses.emplace_back(id, glm::inverse(m_Scene.GetWorldSpaceTransformMatrix(parent))).second;
	}

	Scene& m_Scene;
	std::vector<std::pair<UUID, glm::mat4>> m_Inverses; // parent UUID -> inverse world matrix
};

// The engine-space vertices and area-weighted unit normals of one flex surface.
struct FlexSurface
{
	std::vector<glm::vec3> Positions;
	std::vector<glm::vec3> Normals;
};

FlexSurface ComputeFlexSurface(const mjModel* model, const mjData* data, int flex, const glm::quat& toEngine, const glm::vec3& offset)
{
	FlexSurface surface;
	const int first = model->flex_vertadr[flex];
	const int count = model->flex_vertnum[flex];
	surface.Positions.resize(size_t(count));
	surface.Normals.assign(size_t(count), glm::vec3(0.0f));
	for (int vertex = 0; vertex < count; ++vertex)
	{
		const mjtNum* p = data->flexvert_xpos + 3 * (first + vertex);
		surface.Positions[size_t(vertex)] = offset + toEngine * glm::vec3(float(p[0]), float(p[1]), float(p[2]));
	}

	// Two-dimensional flexes are their triangles; three-dimensional ones show their shell.
	const int* triangles = nullptr;
	int triangleCount = 0;
	if (model->flex_dim[flex] == 2)
	{
		triangles = model->flex_elem + model->flex_elemdataadr[flex];
		triangleCount = model->flex_elemnum[flex];
	}
	else if (model->flex_dim[flex] == 3)
	{
		triangles = model->flex_shell + model->flex_shelldataadr[flex];
		triangleCount = model->flex_shellnum[flex];
	}
	for (int triangle = 0; triangle < triangleCount; ++triangle)
	{
		const int* corner = triangles + 3 * triangle;
		if (corner[0] < 0 || corner[1] < 0 || corner[2] < 0 || corner[0] >= count || corner[1] >= count || corner[2] >= count)
			continue;
		const glm::vec3& a = surface.Positions[size_t(corner[0])];
		// The cross product's length is twice the area: larger triangles weigh more.
		const glm::vec3 weighted = glm::cross(surface.Positions[size_t(corner[1])] - a, surface.Positions[size_t(corner[2])] - a);
		for (int i = 0; i < 3; ++i)
			surface.Normals[size_t(corner[i])] += weighted;
	}
	for (glm::vec3& normal : surface.Normals)
	{
		const float length = glm::length(normal);
		normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
	}
	return surface;
}

} // namespace

void MujocoSceneInstance::SyncTransforms(const Ref<Scene>& sceneReference)
{
	if (!IsCompiled() || !sceneReference)
		return;
	ScopePerfTimer timer(SyncTimerName, FindProfiler());
	// Held for the call: writing a transform may run scene callbacks.
	const Ref<Scene> held = sceneReference;
	Scene& scene = *held;
	const mjModel* model = m_Model;
	const mjData* data = m_Data;
	// A step integrates the joints after it computed the poses: without this pass the entities
	// (and every pose query until the next step) would show the state one step behind.
	mj_kinematics(m_Model, m_Data);
	const glm::quat& toEngine = m_MujocoToEngineRotation;

	SimulatedPoseWriter writer(scene);
	auto write = [&](UUID id, const double* position, const double* rotation) {
		if (id == 0)
			return;
		if (const Entity entity = scene.TryGetEntityWithUUID(id))
			writer.Write(entity, Utils::PosRotFromMujoco(position, rotation, toEngine, m_SimulationOffset));
	};

	const int bodies = std::min(int(model->nbody), int(m_BodyEntities.size()));
	for (int body = 0; body < bodies; ++body)
		write(m_BodyEntities[size_t(body)], data->xpos + 3 * body, data->xmat + 9 * body);

	const bool running = scene.IsSimulating();
	const int geoms = std::min(int(model->ngeom), int(m_GeomEntities.size()));
	for (int geom = 0; geom < geoms; ++geom)
	{
		const UUID id = m_GeomEntities[size_t(geom)];
		if (id == 0 || model->geom_type[geom] == mjGEOM_PLANE)
			continue;
		const Entity entity = scene.TryGetEntityWithUUID(id);
		if (!entity)
			continue;
		const double* position = data->geom_xpos + 3 * geom;
		const double* rotation = data->geom_xmat + 9 * geom;
		if (!MujocoProxySelection::IsProxy(entity))
		{
			writer.Write(entity, Utils::PosRotFromMujoco(position, rotation, toEngine, m_SimulationOffset));
			continue;
		}

		// A static proxy is scenery its entity places, and a moving one is written only by the
		// model that owns it: with two MuJoCo roots, both would write it otherwise.
		const MujocoProxyIds* ids = FindProxyIds(id);
		if (!running || !entity.HasComponent<MujocoJointComponent>() || !ids || !ids->Owned)
			continue;
		// The entity stands for the body. A mesh geom sits at its mesh's centre, not at the body's
		// origin, so it takes the body's pose; a primitive's pose turned back by its own rotation in
		// the body gives the same.
		const int body = model->geom_bodyid[geom];
		if (model->geom_dataid[geom] >= 0 && body >= 0 && body < model->nbody)
		{
			writer.Write(entity, Utils::PosRotFromMujoco(data->xpos + 3 * body, data->xmat + 9 * body, toEngine, m_SimulationOffset));
			continue;
		}
		const mjtNum* local = model->geom_quat + 4 * geom;
		const glm::quat geomRotation = glm::quat(static_cast<float>(local[0]), static_cast<float>(local[1]), static_cast<float>(local[2]), static_cast<float>(local[3]));
		writer.Write(entity, Utils::PosRotFromMujoco(position, rotation, toEngine, m_SimulationOffset, true, false, geomRotation));
	}

	const int sites = std::min(int(model->nsite), int(m_SiteEntities.size()));
	for (int site = 0; site < sites; ++site)
		write(m_SiteEntities[size_t(site)], data->site_xpos + 3 * site, data->site_xmat + 9 * site);

	SyncFlexMeshes(held);
}

void MujocoSceneInstance::SyncBody(const Ref<Scene>& scene, Entity entity, int bodyId)
{
	if (scene && entity)
		SyncBody(*scene, entity, bodyId);
}

void MujocoSceneInstance::SyncBody(Scene& scene, Entity entity, int bodyId)
{
	if (!IsCompiled())
		return;
	const TransformComponent world = scene.GetWorldSpaceTransform(entity);
	const MujocoFrame frame{ m_SimulationOffset, m_EngineToMujocoRotation };
	SetBodyPose(uint32_t(bodyId), frame.ToMujocoPosition(world.Translation), frame.ToMujocoRotation(world.GetRotation()));
}

void MujocoSceneInstance::SyncBody(const Ref<Scene>& scene, Entity entity, const MujocoBodyComponent& body)
{
	if (IsCompiled() && body.ID >= 0 && body.ID < m_Model->nbody)
		SyncBody(scene, entity, body.ID);
}

void MujocoSceneInstance::SyncProxy(const Ref<Scene>& scene, Entity entity)
{
	if (!IsCompiled() || !scene || !entity)
		return;
	const MujocoProxyIds* ids = FindProxyIds(entity.GetUUID());
	if (ids && ids->Body >= 0 && ids->Body < m_Model->nbody)
		SyncBody(*scene, entity, ids->Body);
}

void MujocoSceneInstance::SyncProxiesFromScene(const Ref<Scene>& scene)
{
	if (scene)
		SyncProxiesFromScene(*scene);
}

void MujocoSceneInstance::SyncProxiesFromScene(Scene& scene)
{
	if (!IsCompiled())
		return;
	// A scene with several MuJoCo roots puts a static proxy into every model; the ids in its
	// components are its owner's, so each model looks its own up.
	ProxyKinds::InvocationDefault::InvokeLambda([&]<typename TCollider>(std::type_identity<TCollider>) {
		for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<TCollider, TransformComponent>())
		{
			const Entity entity(handle, &scene);
			const MujocoProxyIds* ids = FindProxyIds(entity.GetUUID());
			if (ids && ids->Body >= 0 && ids->Body < m_Model->nbody)
				SyncBody(scene, entity, ids->Body);
		}
	});
	mj_forward(m_Model, m_Data);
}

void MujocoSceneInstance::SyncFlexMeshes(const Ref<Scene>& scene)
{
	if (!IsCompiled() || !scene)
		return;
	const size_t slots = std::min({ size_t(m_Model->nflex), m_FlexMeshHandles.size(), m_FlexMeshSources.size() });
	bool verticesCurrent = false;
	for (size_t flex = 0; flex < slots; ++flex)
	{
		if (m_FlexMeshHandles[flex] == 0 || !m_FlexMeshSources[flex])
			continue;
		// The vertices, like the body poses, are one step behind after a step.
		if (!std::exchange(verticesCurrent, true))
			mj_flex(m_Model, m_Data);
		// Nothing uploads the surface yet: the render mesh of a flex has no layout to fill.
		[[maybe_unused]] const FlexSurface surface = ComputeFlexSurface(m_Model, m_Data, int(flex), m_MujocoToEngineRotation, m_SimulationOffset);
	}
}

} // namespace Vorna
