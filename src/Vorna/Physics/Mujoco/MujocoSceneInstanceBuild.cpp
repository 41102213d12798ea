// The model build of a MuJoCo scene instance: asset, cache, parse, proxies, compile, overrides,
// proxy ids, root-body placement, authored actuator parameters and the reset that ends it.
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/ScopedTimer.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoModelCache.h"
#include "Vorna/Physics/Mujoco/MujocoModelOverrides.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSpecProxies.h"
#include "Vorna/Physics/Mujoco/MujocoVFS.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/FileSystem.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Mujoco";
// Every compiled model's arena grows by ngeom x nv x this many bytes, and by at least
// MinArenaGrowth: MuJoCo's own estimate runs out in contact-rich scenes.
constexpr uint64_t ArenaBytesPerGeomDof = 192;
constexpr uint64_t MinArenaGrowth = 64'000'000;

struct SpecDeleter
{
	void operator()(mjSpec* spec) const { mj_deleteSpec(spec); }
};
using SpecPtr = std::unique_ptr<mjSpec, SpecDeleter>;

Ref<MujocoSceneAsset> FindAsset(UUID handle, MujocoCompileProgress* progress)
{
	if (progress)
	{
		if (auto it = progress->PreloadedAssets.find(handle); it != progress->PreloadedAssets.end())
			return it->second;
	}
	return AssetManager::GetAsset<MujocoSceneAsset>(handle);
}

// The record shows only the current stage; the trace line keeps the whole path of a build.
void ReportStage(MujocoCompileProgress* progress, const Entity& root, const char* stage)
{
	VN_CORE_TRACE_TAG(LogTag, "Build stage of '{0}': {1}", root.Name(), stage);
	if (progress)
		progress->SetCompileStage(root.Name(), stage);
}

SpecPtr ParseSpec(const MujocoSceneAsset& asset, const mjVFS* vfs)
{
	std::array<char, 1024> error{};
	SpecPtr spec(mj_parseXML(asset.GetFilePath().string().c_str(), vfs, error.data(), static_cast<int>(error.size())));
	if (!spec)
	{
		EditorAppLog::Error("Failed to parse XML into mjSpec while rebuilding: {0}", asset.GetName());
		EditorAppLog::Error("MuJoCo XML Parse Error: {0}", error.data());
	}
	return spec;
}

// Grows the model's arena before its data is made (the data's arena is sized from the model's).
void GrowArena(mjModel* model)
{
	const uint64_t before = model->narena;
	const uint64_t extra = std::max(uint64_t(model->ngeom) * uint64_t(model->nv) * ArenaBytesPerGeomDof, MinArenaGrowth);
	const uint64_t after = before + extra;
	if (after <= before)
		return;
	VN_CORE_TRACE_TAG(LogTag, "Scaling arena from {} to {} bytes (ngeom={}, nv={})", before, after, model->ngeom, model->nv);
	model->narena = after;
}

void ReportCompileError(mjSpec* spec, const MujocoSceneAsset& asset)
{
	const char* error = mjs_getError(spec);
	EditorAppLog::Error("Failed to compile MuJoCo spec (with proxies) for mujoco asset: {0}", asset.GetName());
	EditorAppLog::Error("MuJoCo Model Compile Error: {0}", error && *error ? error : "<unknown error>");
}

void SetQuat(mjtNum* target, const glm::quat& rotation)
{
	target[0] = rotation.w;
	target[1] = rotation.x;
	target[2] = rotation.y;
	target[3] = rotation.z;
}

} // namespace

void MujocoSceneInstance::Rebuild(Entity root, MujocoCompileProgress* progress)
{
	ScopedTimer timer("MujocoSceneInstance::Rebuild");
	Scene& scene = *root.GetScene();
	SetSceneRootTransform(scene.GetWorldSpaceTransformMatrix(root));
	m_Scene = &scene;

	const Ref<MujocoSceneAsset> asset = FindAsset(m_AssetHandle, progress);
	if (!asset)
	{
		EditorAppLog::Error("Failed to rebuild MuJoCo scene instance: invalid MuJoCo scene handle");
		return;
	}
	m_MujocoToEngineRotation = asset->GetMujocoToEngineRotation();
	m_EngineToMujocoRotation = asset->GetEngineToMujocoRotation();

	// Null for loose files: MuJoCo then reads from disk.
	MujocoVFS vfs(asset->GetPackedFiles(), asset->GetPackedBuffer());

	// Runtime scenes (the copies made for Play and Simulate) build the scene's proxies in.
	const bool useProxies = !scene.IsEditorScene();
	std::optional<MujocoProxySelection> selection;
	if (useProxies)
		selection = MujocoProxySelection::ForRoot(root);

	// Only a first build uses the cache: a rebuild compiles from the scene as it is now.
	std::optional<std::filesystem::path> cachePath;
	if (useProxies && !m_Model)
		cachePath = GetMujocoModelCachePath(m_AssetHandle, ComputeMujocoModelCacheKey(*selection, m_AssetHandle, *asset, m_SimulationOffset));

	bool loaded = false;
	if (cachePath && FileSystem::Exists(*cachePath))
	{
		ReportStage(progress, root, "Loading cached model");
		loaded = TryLoadCachedModel(*cachePath);
	}

	SpecPtr spec;
	if (loaded)
	{
		ReportStage(progress, root, "Compiling");
	}
	else
	{
		ReportStage(progress, root, "Parsing model");
		spec = ParseSpec(*asset, vfs.GetPtr());
		if (!spec)
			return;
		ReportStage(progress, root, "Building physics model");
		if (useProxies)
		{
			const MujocoFrame frame{ m_SimulationOffset, m_EngineToMujocoRotation };
			MujocoSpecProxies::AddColliderProxies(spec.get(), *selection, frame, *asset, progress);
			MujocoSpecProxies::AddEqualityConstraints(spec.get(), *selection);
		}
		ReportStage(progress, root, "Compiling");
		// A rebuild compiles a new model too rather than recompiling the old one in place: MuJoCo's
		// recompile frees the model it was given when the specification fails to compile, and a
		// failed rebuild must leave the previous model working. The state is not kept either way;
		// the build ends with a reset.
		if (!CompileSpec(spec.get(), vfs.GetPtr(), *asset))
			return;
		// The cache holds the model as compiled; the overrides below follow every load too.
		if (cachePath)
			SaveCachedMujocoModel(m_Model, *cachePath);
	}

	if (useProxies)
	{
		ApplyMujocoModelOverrides(m_Model, scene);
		m_ProxyIds = MujocoSpecProxies::ReadProxyIds(m_Model, *selection);
		MujocoSpecProxies::WriteOwnedProxyIds(m_ProxyIds, *selection);
	}
	spec.reset();

	PlaceRootBodies(root);
	SnapshotAuthoredActuatorParams();
	ResetAfterBuild();
	// Proxies start where their entities are now, not where the cached model last had them.
	SyncProxiesFromScene(scene);

	ReportStage(progress, root, "Instantiating visuals");
	Instantiate(root);
	if (progress)
		progress->CompletedInstances.fetch_add(1);
}

bool MujocoSceneInstance::TryLoadCachedModel(const std::filesystem::path& path)
{
	mjModel* model = LoadCachedMujocoModel(path);
	if (!model)
		return false;
	mjData* data = mj_makeData(model);
	if (!data)
	{
		mj_deleteModel(model);
		return false;
	}
	ReplaceModel(model, data);
	return true;
}

bool MujocoSceneInstance::CompileSpec(mjSpec* spec, const mjVFS* vfs, const MujocoSceneAsset& asset)
{
	mjModel* model = mj_compile(spec, vfs);
	if (!model)
	{
		ReportCompileError(spec, asset);
		return false;
	}
	GrowArena(model);
	mjData* data = mj_makeData(model);
	if (!data)
	{
		EditorAppLog::Error("Failed to allocate MuJoCo data for rebuilt model: {0}", asset.GetName());
		mj_deleteModel(model);
		return false;
	}
	ReplaceModel(model, data);
	return true;
}

void MujocoSceneInstance::PlaceRootBodies(Entity root)
{
	Scene& scene = *root.GetScene();
	const UUID rootID = root.GetUUID();
	const MujocoFrame frame{ m_SimulationOffset, m_EngineToMujocoRotation };
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoBodyComponent, TransformComponent>())
	{
		const Entity entity(handle, &scene);
		if (entity.GetParentUUID() != rootID)
			continue;
		const int body = mj_name2id(m_Model, mjOBJ_BODY, entity.Name().c_str());
		if (body <= 0)
			continue;

		const TransformComponent world = scene.GetWorldSpaceTransform(entity);
		const glm::vec3 position = frame.ToMujocoPosition(world.Translation);
		const glm::quat rotation = frame.ToMujocoRotation(world.GetRotation());
		const int firstJoint = m_Model->body_jntadr[body];
		if (m_Model->body_jntnum[body] == 0 && m_Model->body_parentid[body] == 0)
		{
			std::copy_n(&position.x, 3, m_Model->body_pos + 3 * body);
			SetQuat(m_Model->body_quat + 4 * body, rotation);
		}
		else if (m_Model->body_jntnum[body] > 0 && m_Model->jnt_type[firstJoint] == mjJNT_FREE && m_Model->nkey > 0 && m_Model->jnt_qposadr[firstJoint] >= 0)
		{
			mjtNum* pose = m_Model->key_qpos + m_Model->jnt_qposadr[firstJoint];
			std::copy_n(&position.x, 3, pose);
			SetQuat(pose + 3, rotation);
		}
	}
}

void MujocoSceneInstance::SnapshotAuthoredActuatorParams()
{
	const size_t actuators = size_t(m_Model->nu);
	m_AuthoredGainParams.assign(m_Model->actuator_gainprm, m_Model->actuator_gainprm + actuators * mjNGAIN);
	m_AuthoredBiasParams.assign(m_Model->actuator_biasprm, m_Model->actuator_biasprm + actuators * mjNBIAS);
	m_AuthoredForceRanges.assign(m_Model->actuator_forcerange, m_Model->actuator_forcerange + actuators * 2);
}

void MujocoSceneInstance::BuildActuatedDofIndices()
{
	m_ActuatedDofs.assign(size_t(m_Model->nv), 0);
	m_ManualActuators.assign(size_t(m_Model->nu), 0);
	for (int actuator = 0; actuator < m_Model->nu; ++actuator)
	{
		const int joint = m_Model->actuator_trnid[2 * actuator];
		if (m_Model->actuator_trntype[actuator] != mjTRN_JOINT || joint < 0 || joint >= m_Model->njnt)
			continue;
		for (int dof = 0; dof < m_Model->nv; ++dof)
		{
			if (m_Model->dof_jntid[dof] == joint)
				m_ActuatedDofs[size_t(dof)] = 1;
		}
	}
}

void MujocoSceneInstance::ResetAfterBuild()
{
	// The new data starts from the model's reference pose; whatever the last model held for its
	// bodies no longer applies.
	mj_resetData(m_Model, m_Data);
	m_Welds.clear();
	m_PendingJointStates.reset();
	Reset();
}

} // namespace Vorna
