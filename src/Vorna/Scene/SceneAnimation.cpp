#include "Vorna/Scene/Scene.h"

#include "Vorna/Animation/AnimationGraph/AnimationGraph.h"
#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Physics/CharacterController.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Scene/TransformHierarchy.h"
#include "Vorna/Script/ScriptEngine.h"

#include <mujoco/mujoco.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Vorna {

namespace {

// Motion graph sanity warnings: once per process, whatever the scene, so a bad graph cannot flood
// the log at 50 steps a second.
bool s_ReportedOutOfRangeJointState = false;
bool s_ReportedHighJointVelocity = false;

constexpr double JointVelocityWarningThreshold = 60.0;

void HandleAnimationEvent(void* context, Identifier event)
{
	static_cast<ScriptComponent*>(context)->ManagedInstance.InvokeMethod("OnAnimationEventInternal", event);
}

void HandleRobotControllerEvent(void* context, Identifier event)
{
	static_cast<ScriptComponent*>(context)->ManagedInstance.InvokeMethod("OnRobotControllerEventInternal", event);
}

// The entity's script when it can take graph events now: a class valid for the entity's domain
// and a live object. Null otherwise.
ScriptComponent* FindLiveScript(Entity entity)
{
	ScriptComponent* script = entity.TryGetComponent<ScriptComponent>();
	if (!script || !ScriptEngine::IsValidScript(entity.Domain(), script->ScriptID) || !script->ManagedInstance.IsValid())
		return nullptr;
	return script;
}

bool IsIdentityRotation(const glm::quat& rotation)
{
	return std::abs(rotation.x) < FLT_EPSILON && std::abs(rotation.y) < FLT_EPSILON && std::abs(rotation.z) < FLT_EPSILON &&
	       std::abs(rotation.w - 1.0f) < FLT_EPSILON;
}

const char* JointName(const mjModel* model, int joint)
{
	const char* name = joint >= 0 ? mj_id2name(model, mjOBJ_JOINT, joint) : nullptr;
	return name ? name : "<unknown>";
}

void WarnOnOutOfRangeJointState(Entity entity, const mjModel* model, const JointStates& states)
{
	for (int joint = 0; joint < model->njnt; ++joint)
	{
		const int address = model->jnt_qposadr[joint];
		if (!model->jnt_limited[joint] || address < 0 || address >= static_cast<int>(states.NQ))
			continue;
		const double position = states.Values[address];
		const double low = model->jnt_range[2 * joint], high = model->jnt_range[2 * joint + 1];
		if (position < low || position > high) // NaN passes
		{
			VN_CORE_WARN("Scene::UpdateRobotControllers source trace: MotionGraph produced out-of-range joint state on entity '{}' ({}) (joint '{}', qpos={}, range=[{}, {}], nq={}, nv={}).",
			             entity.Name(), entity.GetUUID(), JointName(model, joint), position, low, high, states.NQ, states.NV);
			s_ReportedOutOfRangeJointState = true;
			return;
		}
	}
}

void WarnOnHighJointVelocity(Entity entity, const mjModel* model, const JointStates& states)
{
	for (uint32_t dof = 0; dof < states.NV && static_cast<int>(dof) < model->nv; ++dof)
	{
		const double velocity = states.Values[states.NQ + dof];
		if (std::abs(velocity) > JointVelocityWarningThreshold) // NaN passes
		{
			VN_CORE_WARN("Scene::UpdateRobotControllers source trace: MotionGraph produced high velocity on entity '{}' ({}) (dof={}, joint='{}', qvel={}, nq={}, nv={}).",
			             entity.Name(), entity.GetUUID(), dof, JointName(model, model->dof_jntid[dof]), velocity, states.NQ, states.NV);
			s_ReportedHighJointVelocity = true;
			return;
		}
	}
}

void CheckMotionGraphOutput(Entity entity, const MujocoSceneInstance& instance, const JointStates& states)
{
	const mjModel* model = instance.GetModel();
	if (!model)
		return;
	if (!s_ReportedOutOfRangeJointState)
		WarnOnOutOfRangeJointState(entity, model, states);
	if (!s_ReportedHighJointVelocity)
		WarnOnHighJointVelocity(entity, model, states);
}

void WriteBonePose(TransformComponent& bone, const BoneTransform& pose)
{
	bone.Translation = pose.Translation;
	bone.SetRotation(pose.Rotation);
	bone.Scale = glm::vec3(pose.Scale);
}

} // namespace

void Scene::UpdateAnimationShim(const StepContext& step)
{
	UpdateAnimation(step, true, nullptr);
}

void Scene::UpdateRobotControllersShim(const StepContext& step)
{
	UpdateRobotControllers(step, true, nullptr);
}

void Scene::UpdateAnimation(const StepContext& step, bool runtimeStep, GraphEventCallback eventCallback)
{
	const float seconds = Timestep(step);
	for (ECS::EntityHandle handle : m_Registry.view<AnimationComponent>())
	{
		Entity entity(handle, this);
		AnimationComponent& animation = entity.GetComponent<AnimationComponent>();
		if (!animation.AnimationGraphInstance || animation.BoneEntityIds.empty())
			continue;

		// Held for the pass: a script reached below may replace the component's instance.
		Ref<AnimationGraph::AnimationGraph> graph = animation.AnimationGraphInstance;
		graph->Process(seconds);
		const Pose& pose = graph->GetPose();

		// Entry 0 of the pose stands before the bones; bone i is entry i + 1.
		const size_t poseBones = pose.BoneTransforms.empty() ? 0 : pose.BoneTransforms.size() - 1;
		const size_t boneCount = std::min(animation.BoneEntityIds.size(), poseBones);
		for (size_t bone = 0; bone < boneCount; ++bone)
		{
			if (Entity boneEntity = TryGetEntityWithUUID(animation.BoneEntityIds[bone]))
				WriteBonePose(boneEntity.GetComponent<TransformComponent>(), pose.BoneTransforms[bone + 1]);
		}

		if (runtimeStep)
		{
			ApplyRootMotion(entity, animation.RootBoneTransform, pose.RootMotion);
			if (ScriptComponent* script = FindLiveScript(entity))
				graph->HandleOutgoingEvents(script, &HandleAnimationEvent);
		}
		graph->HandleOutgoingEvents(nullptr, eventCallback);
	}
}

void Scene::ApplyRootMotion(Entity entity, const glm::mat3& rootBoneTransform, const BoneTransform& rootMotion)
{
	const glm::vec3 displacement = rootBoneTransform * rootMotion.Translation;

	// While the scene simulates, a character controller moves the entity, and a rigid body owns its
	// transform outright (root motion is dropped). Without a world or controller it is dropped too.
	if (m_ShouldSimulate && entity.HasComponent<CharacterControllerComponent>())
	{
		const Ref<PhysicsScene> world = GetPhysicsScene();
		if (Ref<CharacterController> controller = world ? world->GetCharacterControllerByEntityID(entity.GetUUID()) : nullptr)
		{
			controller->Move(displacement);
			controller->Rotate(rootMotion.Rotation);
		}
		return;
	}
	if (m_ShouldSimulate && entity.HasComponent<RigidBodyComponent>())
		return;

	// Otherwise the motion goes to the entity's own transform, the rotation in its local frame.
	TransformComponent& transform = entity.GetComponent<TransformComponent>();
	transform.Translation += displacement;
	if (!IsIdentityRotation(rootMotion.Rotation))
		transform.SetRotation(transform.GetRotation() * rootMotion.Rotation);
}

void Scene::UpdateRobotControllers(const StepContext& step, bool runtimeStep, GraphEventCallback eventCallback)
{
	const float seconds = Timestep(step);
	for (ECS::EntityHandle handle : m_Registry.view<RobotControllerComponent>())
	{
		Entity entity(handle, this);
		const MujocoSceneComponent* mujocoScene = entity.TryGetComponent<MujocoSceneComponent>();
		RobotControllerComponent& controller = entity.GetComponent<RobotControllerComponent>();
		if (!mujocoScene || !mujocoScene->Instance || !controller.MotionGraphInstance || !controller.MotionGraphInstance->IsActive())
			continue;

		// Held for the pass, like the graph.
		Ref<MujocoSceneInstance> instance = mujocoScene->Instance;
		Ref<MotionGraph::MotionGraph> graph = controller.MotionGraphInstance;

		const glm::mat4 world = TransformHierarchy::ResolveWorld(*this, entity).ToMatrix();
		glm::vec3 translation, scale;
		glm::quat rotation;
		Math::DecomposeTransform(world, translation, rotation, scale);
		graph->SetSceneTransform(translation, instance->GetAxisVnToMj());

		graph->Process(seconds);
		CheckMotionGraphOutput(entity, *instance, graph->GetJointStates());

		if (runtimeStep)
		{
			// Consumed by the MuJoCo control phase of this step.
			instance->SetPendingJointStates(&graph->GetJointStates());
			if (ScriptComponent* script = FindLiveScript(entity))
				graph->HandleOutgoingEvents(script, &HandleRobotControllerEvent);
		}
		else
		{
			// No physics runs here: place the robot kinematically so the editor shows the pose.
			instance->SetSceneRootTransform(world);
			instance->ApplyJointStates(&graph->GetJointStates());
			instance->KinematicUpdate();
			instance->SyncTransforms(Ref<Scene>(this));
		}
		graph->HandleOutgoingEvents(nullptr, eventCallback);
	}
}

std::vector<glm::mat4> Scene::GetModelSpaceBoneTransforms(const std::vector<UUID>& boneEntityIds, const Ref<MeshSource>& meshSource) const
{
	std::vector<glm::mat4> modelSpace(boneEntityIds.size(), glm::mat4(0.0f));
	if (!meshSource || !meshSource->HasSkeleton())
		return modelSpace;

	const Skeleton& skeleton = *meshSource->GetSkeleton();
	const uint32_t boneCount = std::min(static_cast<uint32_t>(boneEntityIds.size()), skeleton.GetNumBones());
	for (uint32_t bone = 0; bone < boneCount; ++bone)
	{
		glm::mat4 local;
		if (Entity boneEntity = TryGetEntityWithUUID(boneEntityIds[bone]))
		{
			local = boneEntity.GetComponent<TransformComponent>().GetTransform();
		}
		else
		{
			const BoneTransform& rest = skeleton.GetRestPoseTransform(bone);
			local = Math::ComposeTransform(rest.Translation, rest.Rotation, glm::vec3(rest.Scale));
		}

		// Parents come before their children, so the parent's matrix is ready.
		const uint32_t parent = skeleton.GetParentBoneIndex(bone);
		modelSpace[bone] = parent == Skeleton::NullIndex ? local : modelSpace[parent] * local;
	}
	return modelSpace;
}

glm::mat3 Scene::FindRootBoneTransform(Entity entity, const std::vector<UUID>& boneEntityIds) const
{
	if (boneEntityIds.empty())
		return glm::mat3(1.0f);
	Entity rootBone = TryGetEntityWithUUID(boneEntityIds.front());
	if (!rootBone)
		return glm::mat3(1.0f);

	glm::mat4 transform(1.0f);
	for (Entity ancestor = rootBone.GetParent(); ancestor && ancestor != entity; ancestor = ancestor.GetParent())
		transform = ancestor.GetComponent<TransformComponent>().GetTransform() * transform;
	return glm::mat3(transform);
}

} // namespace Vorna
