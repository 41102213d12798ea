#include "Vorna/Physics/Mujoco/MujocoProxyGeoms.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoMeshGeoms.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Scene/ComponentTypeList.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <algorithm>
#include <string>

namespace Vorna {

namespace {

constexpr const char* LogTag = "Mujoco";

// Boxes and cylinders are shrunk by this much, and never below it: their contact margin then
// touches at the entity's surface, and a zero scale still gives MuJoCo a valid size.
constexpr float SizeInset = 0.0001f;
constexpr float ContactMargin = 0.0005f;
// Spheres and capsules roll: their fallback gives them torsional and rolling friction.
constexpr int RollingCondim = 6;

using ColliderKinds = ComponentTypeList<MujocoBoxColliderComponent, MujocoSphereColliderComponent, MujocoCapsuleColliderComponent,
                                        MujocoCylinderColliderComponent, MujocoMeshColliderComponent>;

// The engine's (x, y, z, w) in MuJoCo's order (w, x, y, z).
void SetQuat(double* target, const glm::quat& rotation)
{
	target[0] = rotation.w;
	target[1] = rotation.x;
	target[2] = rotation.y;
	target[3] = rotation.z;
}

// MuJoCo's capsules and cylinders lie along the geom's Z axis; the Z-up to Y-up rotation lays that
// axis along the entity's up axis (Y). Boxes take it too, so their sizes map the same way.
void SetUprightOrientation(mjsGeom* geom, const GeomContext& context)
{
	SetQuat(geom->quat, context.SceneAsset->GetMujocoToEngineRotation());
}

void SetContactMargin(mjsGeom* geom)
{
	geom->margin = double(ContactMargin);
	geom->gap = double(ContactMargin - SizeInset);
}

float Inset(float size)
{
	return std::max(size - SizeInset, SizeInset);
}

template<typename TCollider>
int FallbackCondim(const GeomContext& context)
{
	if constexpr (std::is_same_v<TCollider, MujocoSphereColliderComponent> || std::is_same_v<TCollider, MujocoCapsuleColliderComponent>)
		return RollingCondim;
	else
		return context.DefaultCondim;
}

void ConfigureGeom(mjsGeom* geom, const MujocoBoxColliderComponent&, const GeomContext& context)
{
	// The box is the entity's unit cube: its full edges are the world scale. The geom's Y axis runs
	// along the entity's -Z and its Z along the entity's Y.
	const glm::vec3& scale = context.WorldScale;
	VN_CORE_TRACE_TAG(LogTag, "Configure Box Geom with WorldScale: ({0}, {1}, {2})", scale.x, scale.y, scale.z);
	geom->type = mjGEOM_BOX;
	geom->size[0] = double(Inset(scale.x * 0.5f));
	geom->size[1] = double(Inset(scale.z * 0.5f));
	geom->size[2] = double(Inset(scale.y * 0.5f));
	SetUprightOrientation(geom, context);
	SetContactMargin(geom);
}

void ConfigureGeom(mjsGeom* geom, const MujocoSphereColliderComponent& sphere, const GeomContext& context)
{
	// A sphere stays a sphere: the largest scale axis sizes it.
	const glm::vec3& scale = context.WorldScale;
	VN_CORE_TRACE_TAG(LogTag, "Configure Sphere Geom with WorldScale: ({0}, {1}, {2})", scale.x, scale.y, scale.z);
	geom->type = mjGEOM_SPHERE;
	geom->size[0] = double(sphere.Radius * std::max(scale.x, std::max(scale.y, scale.z)));
	geom->size[1] = 0.0;
	geom->size[2] = 0.0;
}

void ConfigureGeom(mjsGeom* geom, const MujocoCapsuleColliderComponent& capsule, const GeomContext& context)
{
	const glm::vec3& scale = context.WorldScale;
	VN_CORE_TRACE_TAG(LogTag, "Configure Capsule Geom with WorldScale: ({0}, {1}, {2})", scale.x, scale.y, scale.z);
	geom->type = mjGEOM_CAPSULE;
	geom->size[0] = double(capsule.Radius * std::max(scale.x, scale.z));
	geom->size[1] = double(capsule.HalfHeight * scale.y);
	geom->size[2] = 0.0;
	SetUprightOrientation(geom, context);
}

void ConfigureGeom(mjsGeom* geom, const MujocoCylinderColliderComponent& cylinder, const GeomContext& context)
{
	const glm::vec3& scale = context.WorldScale;
	VN_CORE_TRACE_TAG(LogTag, "Configure Cylinder Geom with WorldScale: ({0}, {1}, {2})", scale.x, scale.y, scale.z);
	geom->type = mjGEOM_CYLINDER;
	geom->size[0] = double(Inset(cylinder.Radius * std::max(scale.x, scale.z)));
	geom->size[1] = double(Inset(cylinder.HalfHeight * scale.y));
	geom->size[2] = 0.0;
	SetUprightOrientation(geom, context);
	SetContactMargin(geom);
}

// "pindo_geom_<UUID>", with "_k<n>" for the n-th further kind on the same entity. Instantiation
// reads the UUID's digits up to the first character that is not one.
std::string GeomName(UUID entity, uint32_t kindIndex)
{
	return kindIndex == 0 ? fmt::format("pindo_geom_{}", entity) : fmt::format("pindo_geom_{}_k{}", entity, kindIndex);
}

// Adds the geom of one primitive collider; false when MuJoCo adds none.
template<typename TCollider>
bool AddPrimitiveGeom(mjsBody* body, const TCollider& collider, const GeomContext& context, uint32_t kindIndex)
{
	mjsGeom* geom = mjs_addGeom(body, nullptr);
	if (!geom)
		return false;
	ApplyCommonGeomSettings(geom, collider, context);
	ConfigureGeom(geom, collider, context);
	mjs_setName(geom->element, GeomName(context.ProxyEntity.GetUUID(), kindIndex).c_str());
	return true;
}

} // namespace

template<typename TCollider>
void ApplyCommonGeomSettings(mjsGeom* geom, const TCollider& collider, const GeomContext& context)
{
	geom->density = context.ProxyEntity.HasComponent<MujocoJointComponent>() ? double(collider.Density) : 0.0;
	geom->contype = collider.Contype;
	geom->conaffinity = collider.Conaffinity;
	geom->friction[0] = double(collider.Friction.x);
	geom->friction[1] = double(collider.Friction.y);
	geom->friction[2] = double(collider.Friction.z);
	geom->priority = context.GeomPriority;
	geom->solref[0] = context.SolRef[0];
	geom->solref[1] = context.SolRef[1];
	geom->solimp[0] = context.SolImp[0];
	geom->solimp[1] = context.SolImp[1];
	geom->condim = collider.Condim >= 0 ? collider.Condim : FallbackCondim<TCollider>(context);
}

template void ApplyCommonGeomSettings(mjsGeom*, const MujocoBoxColliderComponent&, const GeomContext&);
template void ApplyCommonGeomSettings(mjsGeom*, const MujocoSphereColliderComponent&, const GeomContext&);
template void ApplyCommonGeomSettings(mjsGeom*, const MujocoCapsuleColliderComponent&, const GeomContext&);
template void ApplyCommonGeomSettings(mjsGeom*, const MujocoCylinderColliderComponent&, const GeomContext&);
template void ApplyCommonGeomSettings(mjsGeom*, const MujocoMeshColliderComponent&, const GeomContext&);

void TryAddGeoms(mjsBody* body, GeomContext& context)
{
	Entity entity = context.ProxyEntity;
	const UUID uuid = entity.GetUUID();
	uint32_t kindsAdded = 0;

	ColliderKinds::InvocationDefault::InvokeLambda([&]<typename TCollider>(std::type_identity<TCollider>) {
		const TCollider* collider = entity.TryGetComponent<TCollider>();
		if (!collider)
			return;
		VN_CORE_TRACE_TAG(LogTag, "TryAddGeom for body in context of entity UUID: {0}", uuid);
		if constexpr (std::is_same_v<TCollider, MujocoMeshColliderComponent>)
		{
			AddMeshColliderGeoms(body, context, *collider);
		}
		else if (AddPrimitiveGeom(body, *collider, context, kindsAdded))
		{
			++kindsAdded;
		}
	});
}

} // namespace Vorna
