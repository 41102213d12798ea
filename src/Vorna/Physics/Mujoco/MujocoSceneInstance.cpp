#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Policy/PolicyApplier.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <span>

namespace Vorna {

namespace {

constexpr float RootTolerance = 1e-4f;

// Both warnings are about the asset, not about one instance: once per process is enough.
std::atomic<bool> s_RootRotationReported = false;
std::atomic<bool> s_RootScaleReported = false;

// Copies the coordinates of every joint but free ones: a floating base keeps its simulated pose.
// `addresses` (jnt_qposadr or jnt_dofadr) and `modelCount` (nq or nv) pick positions or
// velocities; a joint is copied only when all its coordinates lie within both sizes.
void CopyJointCoordinates(const mjModel* model, const int* addresses, int modelCount, std::span<const double> source, mjtNum* target)
{
	const int available = std::min(modelCount, static_cast<int>(source.size()));
	for (int joint = 0; joint < model->njnt; ++joint)
	{
		if (model->jnt_type[joint] == mjJNT_FREE)
			continue;
		const int begin = addresses[joint];
		const int end = joint + 1 < model->njnt ? addresses[joint + 1] : modelCount;
		if (begin < 0 || end > available || begin >= end)
			continue;
		std::copy(source.begin() + begin, source.begin() + end, target + begin);
	}
}

} // namespace

std::vector<MujocoSceneInstance*> MujocoSceneInstance::s_LiveInstances;
std::mutex MujocoSceneInstance::s_LiveInstancesMutex;

MujocoSceneInstance::MujocoSceneInstance(UUID assetHandle, Entity root, MujocoCompileProgress* progress) : m_AssetHandle(assetHandle)
{
	m_Welds.max_load_factor(1.0f);
	{
		std::scoped_lock lock(s_LiveInstancesMutex);
		s_LiveInstances.push_back(this);
	}
	m_PolicyApplier = std::make_unique<Policy::PolicyApplier>();
	Rebuild(root, progress);
}

MujocoSceneInstance::~MujocoSceneInstance()
{
	{
		std::scoped_lock lock(s_LiveInstancesMutex);
		std::erase(s_LiveInstances, this);
	}
	if (m_PolicyApplier)
	{
		m_PolicyApplier->Clear();
		m_PolicyApplier.reset();
	}
	// No longer listed: nobody else reads the model and data now.
	mj_deleteData(std::exchange(m_Data, nullptr));
	mj_deleteModel(std::exchange(m_Model, nullptr));
}

void MujocoSceneInstance::ReplaceModel(mjModel* model, mjData* data)
{
	// One counter for the process: a generation never names two models.
	static std::atomic<uint64_t> s_LastModelGeneration = 0;
	mjModel* oldModel = nullptr;
	mjData* oldData = nullptr;
	{
		std::scoped_lock lock(s_LiveInstancesMutex);
		oldModel = std::exchange(m_Model, model);
		oldData = std::exchange(m_Data, data);
	}
	m_ModelGeneration.store(s_LastModelGeneration.fetch_add(1, std::memory_order_relaxed) + 1, std::memory_order_release);
	mj_deleteData(oldData);
	mj_deleteModel(oldModel);
}

const MujocoProxyIds* MujocoSceneInstance::FindProxyIds(UUID entity) const
{
	const auto it = m_ProxyIds.find(entity);
	return it != m_ProxyIds.end() ? &it->second : nullptr;
}

MujocoSceneInstance::MemoryStats MujocoSceneInstance::GetTotalMemoryStats()
{
	MemoryStats stats;
	std::scoped_lock lock(s_LiveInstancesMutex);
	stats.InstanceCount = static_cast<uint32_t>(s_LiveInstances.size());
	for (const MujocoSceneInstance* instance : s_LiveInstances)
	{
		const mjData* data = instance ? instance->m_Data : nullptr;
		if (!data)
			continue;
		stats.ArenaBytes += data->narena;
		stats.PeakArenaBytes += data->maxuse_arena;
		stats.BufferBytes += data->nbuffer;
	}
	return stats;
}

bool MujocoSceneInstance::HasActivePolicySlot() const
{
	return m_PolicyApplier && m_PolicyApplier->HasReadySlot();
}

bool MujocoSceneInstance::AnyActivePolicyControlsJointId(int jointId) const
{
	return m_PolicyApplier && m_PolicyApplier->ControlsJointId(jointId);
}

void MujocoSceneInstance::SetSceneRootTransform(const glm::mat4& rootWorld)
{
	glm::vec3 translation, scale;
	glm::quat rotation;
	Math::DecomposeTransform(rootWorld, translation, rotation, scale);
	m_SimulationOffset = translation;

	const bool rotated = std::abs(rotation.x) > RootTolerance || std::abs(rotation.y) > RootTolerance || std::abs(rotation.z) > RootTolerance;
	if (rotated && !s_RootRotationReported.exchange(true))
		EditorAppLog::Warn("Rotation on MujocoScene root is not supported; only translation will offset the simulation.");

	const glm::vec3 scaleError = glm::abs(scale - glm::vec3(1.0f));
	const bool scaled = scaleError.x > RootTolerance || scaleError.y > RootTolerance || scaleError.z > RootTolerance;
	if (scaled && !s_RootScaleReported.exchange(true))
		EditorAppLog::Warn("Scale on MujocoScene root is not propagated to MuJoCo; only translation will offset the simulation.");
}

void MujocoSceneInstance::ApplyJointStates(const JointStates* states)
{
	if (!states || !IsCompiled())
		return;
	CopyJointCoordinates(m_Model, m_Model->jnt_qposadr, m_Model->nq, states->Positions(), m_Data->qpos);
	CopyJointCoordinates(m_Model, m_Model->jnt_dofadr, m_Model->nv, states->Velocities(), m_Data->qvel);
}

void MujocoSceneInstance::KinematicUpdate()
{
	if (IsCompiled())
		mj_kinematics(m_Model, m_Data);
}

void MujocoSceneInstance::ResetQposToInitial()
{
	if (!IsCompiled())
		return;
	const mjtNum* initial = m_Model->nkey > 0 ? m_Model->key_qpos : m_Model->qpos0;
	std::copy_n(initial, m_Model->nq, m_Data->qpos);
	std::fill_n(m_Data->qvel, m_Model->nv, mjtNum(0));
}

} // namespace Vorna
