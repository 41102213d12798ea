#include "Vorna/Physics/Mujoco/MujocoSpecProxies.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoProxyGeoms.h"
#include "Vorna/Physics/Mujoco/MujocoProxySelection.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <numbers>
#include <optional>
#include <string>

namespace Vorna::MujocoSpecProxies {

namespace {

constexpr const char* LogTag = "Mujoco";

using JointType = MujocoJointComponent::JointType;
using EqualityType = MujocoEqualityComponent::EqualityType;
using ColliderKinds = ComponentTypeList<MujocoBoxColliderComponent, MujocoSphereColliderComponent, MujocoCapsuleColliderComponent,
                                        MujocoCylinderColliderComponent, MujocoMeshColliderComponent>;

std::string BodyName(UUID entity)
{
	return fmt::format("pindo_body_{}", entity);
}

std::string JointName(UUID entity)
{
	return fmt::format("pindo_joint_{}", entity);
}

std::string GeomName(UUID entity)
{
	return fmt::format("pindo_geom_{}", entity);
}

void SetVector(double* target, const glm::vec3& value)
{
	target[0] = value.x;
	target[1] = value.y;
	target[2] = value.z;
}

// The engine's (x, y, z, w) in MuJoCo's order (w, x, y, z).
void SetQuat(double* target, const glm::quat& rotation)
{
	target[0] = rotation.w;
	target[1] = rotation.x;
	target[2] = rotation.y;
	target[3] = rotation.z;
}

// Walks the proxy subtrees and adds their bodies. A child body's pose is taken relative to the body
// it hangs on, whatever collider-less entities lie between the two.
class ProxyBuilder
{
public:
	ProxyBuilder(mjSpec* spec, mjsBody* world, const MujocoProxySelection& selection, const MujocoFrame& frame, const MujocoSceneAsset& asset,
	             MujocoCompileProgress* progress)
		: m_Spec(spec), m_World(world), m_Selection(selection), m_Frame(frame), m_Asset(asset), m_Progress(progress)
	{
	}

	// `parentPose` is the MuJoCo-frame pose of `parent`; empty for the world body.
	void Build(Entity entity, mjsBody* parent, const std::optional<MujocoPose>& parentPose)
	{
		VN_CORE_TRACE_TAG(LogTag, "Processing Mujoco Entity UUID: {0}", entity ? uint64_t(entity.GetUUID()) : 0);
		if (!entity)
			return;

		mjsBody* childParent = parent;
		std::optional<MujocoPose> childParentPose = parentPose;
		if (MujocoProxySelection::IsProxy(entity))
		{
			// A proxy another model holds takes its subtree along.
			if (!m_Selection.Includes(entity.GetUUID()))
				return;
			const TransformComponent world = entity.GetScene()->GetWorldSpaceTransform(entity);
			const MujocoPose pose{ m_Frame.ToMujocoPosition(world.Translation), m_Frame.ToMujocoRotation(world.GetRotation()) };
			childParent = AddBody(entity, parent, parentPose, pose, world.Scale);
			if (!childParent)
				return;
			childParentPose = pose;
		}

		for (UUID childID : entity.Children())
		{
			const Entity child = entity.GetScene()->TryGetEntityWithUUID(childID);
			VN_CORE_TRACE_TAG(LogTag, "Processing child entity UUID: {0}", childID);
			Build(child, childParent, childParentPose);
		}
	}

private:
	mjsBody* AddBody(Entity entity, mjsBody* parent, const std::optional<MujocoPose>& parentPose, const MujocoPose& pose, const glm::vec3& worldScale)
	{
		const UUID uuid = entity.GetUUID();
		VN_CORE_TRACE_TAG(LogTag, "Adding Mujoco Body for Entity UUID: {0}", uuid);
		mjsBody* body = mjs_addBody(parent, nullptr);
		if (!body)
			return nullptr;
		mjs_setName(body->element, BodyName(uuid).c_str());

		MujocoPose local = pose;
		if (!parentPose)
		{
			VN_CORE_TRACE_TAG(LogTag, "Parent is world body.");
		}
		else
		{
			VN_CORE_TRACE_TAG(LogTag, "Parent is another body, calculating relative transform in MJ space");
			const glm::quat toParent = glm::inverse(parentPose->Rotation);
			local.Position = toParent * (pose.Position - parentPose->Position);
			local.Rotation = toParent * pose.Rotation;
		}
		SetVector(body->pos, local.Position);
		SetQuat(body->quat, local.Rotation);
		VN_CORE_TRACE_TAG(LogTag, "Transform:");
		VN_CORE_TRACE_TAG(LogTag, "  Translation: ({0}, {1}, {2})", local.Position.x, local.Position.y, local.Position.z);
		VN_CORE_TRACE_TAG(LogTag, "  Rotation (quat): ({0}, {1}, {2}, {3})", local.Rotation.w, local.Rotation.x, local.Rotation.y, local.Rotation.z);

		if (const MujocoJointComponent* joint = entity.TryGetComponent<MujocoJointComponent>())
			AddJoint(entity, *joint, body, parent == m_World, worldScale);

		GeomContext context;
		context.Spec = m_Spec;
		context.ProxyEntity = entity;
		context.WorldScale = worldScale;
		context.SceneAsset = &m_Asset;
		context.IsRuntime = true;
		context.CompileProgress = m_Progress;
		TryAddGeoms(body, context);
		return body;
	}

	void AddJoint(Entity entity, const MujocoJointComponent& joint, mjsBody* body, bool underWorld, const glm::vec3& worldScale)
	{
		const UUID uuid = entity.GetUUID();
		VN_CORE_TRACE_TAG(LogTag, "Joint component found, adding joint for entity UUID: {0}", uuid);
		if (joint.Type == JointType::Free)
		{
			if (!underWorld)
			{
				EditorAppLog::Warn("MuJoCo does not support free joints on child bodies. Skipping joint creation for entity '{0}'", entity.Name());
				return;
			}
			if (mjsJoint* free = mjs_addFreeJoint(body))
				mjs_setName(free->element, JointName(uuid).c_str());
			return;
		}

		mjsJoint* added = mjs_addJoint(body, nullptr);
		if (!added)
			return;
		mjs_setName(added->element, JointName(uuid).c_str());
		added->type = static_cast<mjtJoint>(joint.Type);
		// The anchor is entity-local; the body is not scaled, so the scale goes into the anchor.
		SetVector(added->pos, joint.Position * worldScale);
		SetVector(added->axis, joint.Axis);
		if (joint.Limited)
		{
			// Hinge and ball limits are radians; MuJoCo reads angles in the unit the MJCF's compiler
			// settings name, degrees unless the file says otherwise.
			const bool angular = joint.Type == JointType::Hinge || joint.Type == JointType::Ball;
			const double unit = angular && m_Spec->compiler.degree ? 180.0 / std::numbers::pi : 1.0;
			added->limited = mjLIMITED_TRUE;
			added->range[0] = joint.LimitMin * unit;
			added->range[1] = joint.LimitMax * unit;
		}
		added->stiffness[0] = joint.Stiffness;
		added->armature = joint.Armature;
		added->damping[0] = joint.Damping;
	}

	mjSpec* m_Spec;
	mjsBody* m_World;
	const MujocoProxySelection& m_Selection;
	const MujocoFrame& m_Frame;
	const MujocoSceneAsset& m_Asset;
	MujocoCompileProgress* m_Progress;
};

bool HasProxyAncestor(const Entity& entity)
{
	for (Entity ancestor = entity.GetParent(); ancestor; ancestor = ancestor.GetParent())
	{
		if (MujocoProxySelection::IsProxy(ancestor))
			return true;
	}
	return false;
}

glm::vec3 WorldScale(const Entity& entity)
{
	return entity.HasComponent<TransformComponent>() ? entity.GetScene()->GetWorldSpaceTransform(entity).Scale : glm::vec3(1.0f);
}

void SetBodyPair(mjsEquality* equality, const Entity& entity, const MujocoEqualityComponent& component)
{
	equality->objtype = mjOBJ_BODY;
	mjs_setString(equality->name1, BodyName(entity.GetUUID()).c_str());
	// Without a second body MuJoCo ties the first to its world.
	if (component.Body2Entity != 0)
		mjs_setString(equality->name2, BodyName(component.Body2Entity).c_str());

	const glm::vec3 scale = WorldScale(entity);
	SetVector(equality->data, component.Anchor * scale);
	if (component.Type == EqualityType::Weld)
	{
		SetVector(equality->data + 3, component.RelPosePosition * scale);
		SetQuat(equality->data + 6, component.RelPoseOrientation);
		equality->data[10] = component.TorqueScale;
	}
}

void SetPolynomial(mjsEquality* equality, const MujocoEqualityComponent& component)
{
	for (size_t i = 0; i < component.PolyCoef.size(); ++i)
		equality->data[i] = component.PolyCoef[i];
}

void AddEquality(mjSpec* spec, const Entity& entity, const MujocoEqualityComponent& component)
{
	mjsEquality* equality = mjs_addEquality(spec, nullptr);
	if (!equality)
		return;
	equality->type = static_cast<mjtEq>(component.Type);
	equality->active = component.Active ? 1 : 0;
	for (size_t i = 0; i < component.SolRef.size(); ++i)
		equality->solref[i] = component.SolRef[i];
	for (size_t i = 0; i < component.SolImp.size(); ++i)
		equality->solimp[i] = component.SolImp[i];

	switch (component.Type)
	{
		case EqualityType::Connect:
		case EqualityType::Weld: SetBodyPair(equality, entity, component); break;
		case EqualityType::Joint:
			equality->objtype = mjOBJ_JOINT;
			mjs_setString(equality->name1, JointName(entity.GetUUID()).c_str());
			if (component.Joint2Entity != 0)
				mjs_setString(equality->name2, JointName(component.Joint2Entity).c_str());
			SetPolynomial(equality, component);
			break;
		case EqualityType::Tendon:
			equality->objtype = mjOBJ_TENDON;
			mjs_setString(equality->name1, component.Tendon1Name.c_str());
			if (!component.Tendon2Name.empty())
				mjs_setString(equality->name2, component.Tendon2Name.c_str());
			SetPolynomial(equality, component);
			break;
	}
}

} // namespace

void AddColliderProxies(mjSpec* spec, const MujocoProxySelection& selection, const MujocoFrame& frame, const MujocoSceneAsset& asset,
                        MujocoCompileProgress* progress)
{
	mjsBody* world = mjs_findBody(spec, "world");
	if (!world)
		return;

	ProxyBuilder builder(spec, world, selection, frame, asset, progress);
	// In UUID order, so the model does not depend on the order the scene file lists entities in.
	for (const Entity& proxy : selection.GetProxies())
	{
		if (!HasProxyAncestor(proxy))
			builder.Build(proxy, world, std::nullopt);
	}
	VN_CORE_TRACE_TAG(LogTag, "Finished processing Mujoco Entities into mjSpec");
}

void AddEqualityConstraints(mjSpec* spec, const MujocoProxySelection& selection)
{
	for (const Entity& entity : selection.GetEqualities())
		AddEquality(spec, entity, entity.GetComponent<MujocoEqualityComponent>());
}

MujocoProxyIdTable ReadProxyIds(const mjModel* model, const MujocoProxySelection& selection)
{
	MujocoProxyIdTable table;
	for (const Entity& proxy : selection.GetProxies())
	{
		const UUID uuid = proxy.GetUUID();
		MujocoProxyIds& ids = table[uuid];
		ids.Body = mj_name2id(model, mjOBJ_BODY, BodyName(uuid).c_str());
		ids.Geom = mj_name2id(model, mjOBJ_GEOM, GeomName(uuid).c_str());
		if (proxy.HasComponent<MujocoJointComponent>())
			ids.Joint = mj_name2id(model, mjOBJ_JOINT, JointName(uuid).c_str());
		ids.Owned = selection.Owns(proxy);
	}
	return table;
}

void WriteOwnedProxyIds(const MujocoProxyIdTable& ids, const MujocoProxySelection& selection)
{
	Scene& scene = *selection.GetRoot().GetScene();
	auto idsOf = [&ids](const Entity& entity) {
		const auto it = ids.find(entity.GetUUID());
		return it != ids.end() ? it->second : MujocoProxyIds{};
	};

	ColliderKinds::InvocationDefault::InvokeLambda([&]<typename TCollider>(std::type_identity<TCollider>) {
		for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<TCollider>())
		{
			Entity entity(handle, &scene);
			if (!selection.Owns(entity))
				continue;
			const MujocoProxyIds found = idsOf(entity);
			TCollider& collider = entity.GetComponent<TCollider>();
			collider.ProxyBodyId = found.Body;
			collider.ProxyGeomId = found.Geom;
		}
	});
	for (ECS::EntityHandle handle : scene.GetAllEntitiesWith<MujocoJointComponent>())
	{
		Entity entity(handle, &scene);
		if (selection.Owns(entity))
			entity.GetComponent<MujocoJointComponent>().JointId = idsOf(entity).Joint;
	}
}

} // namespace Vorna::MujocoSpecProxies
