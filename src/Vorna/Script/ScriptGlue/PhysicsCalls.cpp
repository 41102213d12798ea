#include "Vorna/Script/ScriptGlue/PhysicsCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/Physics2D.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsShape.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ComponentFunctions.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Tessel/ManagedObject.h"
#include "Tessel/Memory.h"
#include "Tessel/Type.h"

#include <cmath>
#include <new>
#include <optional>
#include <vector>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReportCallError;

Scene* CurrentScene()
{
	return ScriptEngine::GetInstance().GetSceneContext().Raw();
}

// The current scene's physics world, or null with the missing world reported once for `call`.
Ref<PhysicsScene> RequireWorld(std::string_view call, Scene* scene)
{
	Ref<PhysicsScene> world = scene ? scene->GetPhysicsScene() : nullptr;
	if (!world)
		ReportCallError(call, 0, "the current scene has no physics world (it is not running)");
	return world;
}

std::vector<UUID> ExcludedEntities(const Tessel::Array<uint64_t>& excluded)
{
	if (excluded.m_Length <= 0 || !excluded.m_Elements)
		return {};
	return std::vector<UUID>(excluded.begin(), excluded.end());
}

bool HasRequiredList(const Tessel::Array<Tessel::ReflectionType>& required)
{
	return required.m_Length > 0 && required.m_Elements;
}

// Whether the entity has the component of a managed type; nullopt for an id that names no type.
std::optional<bool> EntityHas(Entity entity, Tessel::ReflectionType type)
{
	if (type.m_TypeID == -1)
		return std::nullopt;
	const auto has = s_HasComponentFuncs.find(type.m_TypeID);
	return has != s_HasComponentFuncs.end() && entity && has->second(entity);
}

// Any listed type (a cast ray's rule); the walk ends at a type that names none.
bool HasAnyRequired(Scene& scene, UUID entityID, const Tessel::Array<Tessel::ReflectionType>& required)
{
	Entity entity = scene.TryGetEntityWithUUID(entityID);
	for (Tessel::ReflectionType type : required)
	{
		const std::optional<bool> has = EntityHas(entity, type);
		if (!has)
			return false;
		if (*has)
			return true;
	}
	return false;
}

// Every listed type (the shape queries' rule).
bool HasAllRequired(Scene& scene, UUID entityID, const Tessel::Array<Tessel::ReflectionType>& required)
{
	Entity entity = scene.TryGetEntityWithUUID(entityID);
	for (Tessel::ReflectionType type : required)
	{
		const std::optional<bool> has = EntityHas(entity, type);
		if (!has || !*has)
			return false;
	}
	return true;
}

Tessel::Type* ManagedType(const char* name)
{
	Tessel::Type* type = Tessel::TypeCache::Get().GetTypeByName(name);
	return type && type->GetTypeId() != -1 ? type : nullptr;
}

// Hands a managed object's handle over to a record: from here the managed side frees it.
ManagedObjectRecord HandOver(Tessel::ManagedObject&& object)
{
	ManagedObjectRecord record{ object.GetHandle(), nullptr };
	// The object must not free the handle it gives away; it is moved into storage that is never destroyed.
	alignas(Tessel::ManagedObject) static thread_local std::byte s_Released[sizeof(Tessel::ManagedObject)];
	new (s_Released) Tessel::ManagedObject(std::move(object));
	return record;
}

// Runs `read` on the managed object a record holds, without taking over its handle (the caller keeps it).
template<typename Read>
auto ReadBorrowed(const ManagedObjectRecord& record, Read&& read)
{
	alignas(Tessel::ManagedObject) std::byte storage[sizeof(Tessel::ManagedObject)];
	auto* object = new (storage) Tessel::ManagedObject(record.Handle, static_cast<Tessel::Type*>(record.Type));
	return read(*object); // not destroyed: destroying would free the caller's handle
}

// The query shape a Vorna.Shape object describes; nullopt for an empty object, another class, or
// a kind other than box, sphere and capsule.
std::optional<QueryShape> ReadShape(const ManagedObjectRecord& record)
{
	Tessel::Type* shapeBase = ManagedType("Vorna.Shape");
	if (!record.Handle || !shapeBase)
		return std::nullopt;
	return ReadBorrowed(record, [shapeBase](Tessel::ManagedObject& object) -> std::optional<QueryShape> {
		Tessel::Type& type = object.GetType();
		if (type.GetTypeId() == -1 || !type.IsSubclassOf(*shapeBase))
			return std::nullopt;
		QueryShape shape;
		switch (object.GetPropertyValue<int32_t>("ShapeType"))
		{
			case 0:
				shape.Type = ShapeType::Box;
				object.GetPropertyValueRaw("HalfExtent", &shape.HalfExtent);
				return shape;
			case 1:
				shape.Type = ShapeType::Sphere;
				shape.Radius = object.GetPropertyValue<float>("Radius");
				return shape;
			case 2:
				shape.Type = ShapeType::Capsule;
				shape.HalfHeight = object.GetPropertyValue<float>("HalfHeight");
				shape.Radius = object.GetPropertyValue<float>("Radius");
				return shape;
			default: return std::nullopt;
		}
	});
}

// The managed mesh object for a mesh collider's mesh: Vorna.StaticMesh or Vorna.Mesh by the
// asset's type; empty for any other asset or without the collider asset.
Tessel::ManagedObject MakeMeshObject(Entity entity)
{
	const auto* collider = entity.TryGetComponent<MeshColliderComponent>();
	Ref<MeshColliderAsset> asset = collider && Project::GetAssetManager() ? AssetManager::GetAsset<MeshColliderAsset>(collider->ColliderHandle) : nullptr;
	Ref<Asset> mesh = asset ? AssetManager::GetAsset<Asset>(asset->ColliderMesh) : nullptr;
	const char* typeName = !mesh ? nullptr : mesh->GetAssetType() == AssetType::StaticMesh ? "Vorna.StaticMesh" : mesh->GetAssetType() == AssetType::Mesh ? "Vorna.Mesh" : nullptr;
	Tessel::Type* type = typeName ? ManagedType(typeName) : nullptr;
	if (!type)
		return {};
	uint64_t handle = asset->ColliderMesh;
	return type->CreateInstance(handle);
}

// The managed Vorna.Shape for a hit shape, and the offset of its collider; empty for compound
// shapes, for a hit entity without the matching collider, or when the core assembly lacks the type.
Tessel::ManagedObject MakeShapeObject(Entity entity, const PhysicsShape& shape, glm::vec3& offset)
{
	offset = glm::vec3(0.0f);
	switch (shape.GetType())
	{
		case ShapeType::Box:
		{
			const auto* collider = entity.TryGetComponent<BoxColliderComponent>();
			Tessel::Type* type = ManagedType("Vorna.BoxShape");
			if (!collider || !type)
				return {};
			offset = collider->Offset;
			glm::vec3 halfSize = static_cast<const BoxShape&>(shape).GetHalfSize();
			return type->CreateInstance(halfSize);
		}
		case ShapeType::Sphere:
		{
			const auto* collider = entity.TryGetComponent<SphereColliderComponent>();
			Tessel::Type* type = ManagedType("Vorna.SphereShape");
			if (!collider || !type)
				return {};
			offset = collider->Offset;
			float radius = static_cast<const SphereShape&>(shape).GetRadius();
			return type->CreateInstance(radius);
		}
		case ShapeType::Capsule:
		{
			const auto* collider = entity.TryGetComponent<CapsuleColliderComponent>();
			Tessel::Type* type = ManagedType("Vorna.CapsuleShape");
			if (!collider || !type)
				return {};
			offset = collider->Offset;
			const auto& capsule = static_cast<const CapsuleShape&>(shape);
			float height = capsule.GetHeight(), radius = capsule.GetRadius();
			return type->CreateInstance(height, radius);
		}
		case ShapeType::ConvexMesh:
		case ShapeType::TriangleMesh:
		{
			Tessel::ManagedObject mesh = MakeMeshObject(entity);
			Tessel::Type* type = ManagedType(shape.GetType() == ShapeType::ConvexMesh ? "Vorna.ConvexMeshShape" : "Vorna.TriangleMeshShape");
			if (!mesh.IsValid() || !type)
				return {};
			return type->CreateInstance(mesh);
		}
		default: return {};
	}
}

// The Vorna.Collider describing a hit's shape, handed over to the record; nullopt when none is made.
std::optional<ManagedObjectRecord> DescribeHitCollider(Scene& scene, const SceneQueryHit& hit)
{
	Entity entity = scene.TryGetEntityWithUUID(hit.HitEntity);
	Tessel::Type* colliderType = ManagedType("Vorna.Collider");
	if (!hit.HitCollider || !entity || !colliderType)
		return std::nullopt;
	glm::vec3 offset(0.0f);
	Tessel::ManagedObject shape = MakeShapeObject(entity, *hit.HitCollider, offset);
	if (!shape.IsValid())
		return std::nullopt;
	uint64_t entityID = hit.HitEntity;
	Tessel::ManagedObject collider = colliderType->CreateInstance(entityID, shape, offset);
	if (!collider.IsValid())
		return std::nullopt;
	return HandOver(std::move(collider));
}

void WriteHitFields(const SceneQueryHit& hit, SceneQueryHitInterop& out)
{
	out.HitEntity = hit.HitEntity;
	out.Position = hit.Position;
	out.Normal = hit.Normal;
	out.Distance = hit.Distance;
}

void ClearHit(SceneQueryHitInterop& out)
{
	out.HitEntity = 0;
	out.Position = glm::vec3(0.0f);
	out.Normal = glm::vec3(0.0f);
	out.Distance = 0.0f;
	out.HitCollider = {};
}

// Writes a cast's hit and its collider (left as the caller filled it when none is made).
bool WriteCastHit(Scene& scene, const SceneQueryHit& hit, SceneQueryHitInterop& out)
{
	WriteHitFields(hit, out);
	if (std::optional<ManagedObjectRecord> collider = DescribeHitCollider(scene, hit))
		out.HitCollider = *collider;
	return true;
}

} // namespace

bool Physics_CastRay(const RaycastData* raycastData, SceneQueryHitInterop* outHit)
{
	Scene* scene = CurrentScene();
	if (!raycastData || !outHit || !scene || scene->IsEditorScene())
		return false;
	Ref<PhysicsScene> world = RequireWorld("Physics_CastRay", scene);
	RayCastInfo info;
	info.Origin = raycastData->Origin;
	info.Direction = raycastData->Direction;
	info.MaxDistance = raycastData->MaxDistance;
	info.ExcludedEntities = ExcludedEntities(raycastData->ExcludedEntities);
	SceneQueryHit hit;
	const bool found = world && world->CastRay(info, hit)
		&& (!HasRequiredList(raycastData->RequiredComponentTypes) || HasAnyRequired(*scene, hit.HitEntity, raycastData->RequiredComponentTypes));
	if (!found)
	{
		ClearHit(*outHit);
		return false;
	}
	return WriteCastHit(*scene, hit, *outHit);
}

bool Physics_CastShape(const ShapeQueryData* shapeQueryData, SceneQueryHitInterop* outHit)
{
	Scene* scene = CurrentScene();
	if (!shapeQueryData || !outHit || !scene || scene->IsEditorScene())
		return false;
	const std::optional<QueryShape> shape = ReadShape(shapeQueryData->Shape);
	if (!shape)
		return false;
	Ref<PhysicsScene> world = RequireWorld("Physics_CastShape", scene);
	ShapeCastInfo info;
	info.Origin = shapeQueryData->Origin;
	info.Direction = shapeQueryData->Direction;
	info.MaxDistance = shapeQueryData->MaxDistance;
	info.ExcludedEntities = ExcludedEntities(shapeQueryData->ExcludedEntities);
	info.Shape = *shape;
	SceneQueryHit hit;
	const bool found = world && world->CastShape(info, hit)
		&& (!HasRequiredList(shapeQueryData->RequiredComponentTypes) || HasAllRequired(*scene, hit.HitEntity, shapeQueryData->RequiredComponentTypes));
	if (!found)
	{
		ClearHit(*outHit);
		return false;
	}
	return WriteCastHit(*scene, hit, *outHit);
}

int32_t Physics_OverlapShape(const ShapeQueryData* shapeQueryData, Tessel::Array<SceneQueryHitInterop>* outHits)
{
	if (!shapeQueryData || !outHits)
		return 0;
	const std::optional<QueryShape> shape = ReadShape(shapeQueryData->Shape);
	if (!shape)
		return 0;
	Ref<PhysicsScene> world = InternalCallsHelpers::GetPhysicsScene();
	Scene* scene = CurrentScene();
	if (!world || !scene)
	{
		ReportCallError("Physics_OverlapShape", 0, "the current scene is not playing");
		return 0;
	}
	ShapeOverlapInfo info;
	info.Origin = shapeQueryData->Origin;
	info.ExcludedEntities = ExcludedEntities(shapeQueryData->ExcludedEntities);
	info.Shape = *shape;
	SceneQueryHit* hits = nullptr;
	const int32_t count = int32_t(world->OverlapShape(info, &hits));
	if (count == 0)
		return 0;
	if (HasRequiredList(shapeQueryData->RequiredComponentTypes))
		for (int32_t i = 0; i < count; ++i)
			if (!HasAllRequired(*scene, hits[i].HitEntity, shapeQueryData->RequiredComponentTypes))
				return 0;

	// Too small: a new block; the caller frees the one it passed, which may not be ours to free.
	if (!outHits->m_Elements || outHits->m_Length < count)
	{
		outHits->m_Elements = static_cast<SceneQueryHitInterop*>(Tessel::Memory::AllocHGlobal(sizeof(SceneQueryHitInterop) * size_t(count)));
		outHits->m_Extra = 0;
		outHits->m_Length = count;
		outHits->m_Flag = 0;
	}
	for (int32_t i = 0; i < count; ++i)
	{
		SceneQueryHitInterop& out = outHits->m_Elements[i];
		WriteHitFields(hits[i], out);
		out.HitCollider = DescribeHitCollider(*scene, hits[i]).value_or(ManagedObjectRecord{});
	}
	return count;
}

Tessel::Array<Raycast2DHitInterop> Physics_Raycast2D(const RaycastData2D* raycastData2D)
{
	Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	if (!raycastData2D || !scene || scene->IsEditorScene())
		return {};
	if (!scene->IsPlaying() && !scene->IsSimulating())
	{
		ReportCallError("Physics_Raycast2D", 0, "the current scene has no 2D physics world (it is not running)");
		return {};
	}
	const glm::vec2 end = raycastData2D->Origin + raycastData2D->Direction * raycastData2D->MaxDistance;
	const std::vector<Raycast2DResult> results = Physics2D::Raycast(scene, raycastData2D->Origin, end);
	Tessel::Array<Raycast2DHitInterop> array;
	if (results.empty())
		return array;
	array.m_Elements = static_cast<Raycast2DHitInterop*>(Tessel::Memory::AllocHGlobal(sizeof(Raycast2DHitInterop) * results.size()));
	array.m_Length = int32_t(results.size());
	for (size_t i = 0; i < results.size(); ++i)
		array.m_Elements[i] = { uint64_t(results[i].HitEntity.GetUUID()), results[i].Point, results[i].Normal, results[i].Distance };
	return array;
}

void Physics_GetGravity(glm::vec3* outGravity)
{
	if (!outGravity)
		return;
	Ref<PhysicsScene> world = RequireWorld("Physics_GetGravity", CurrentScene());
	*outGravity = world ? world->GetGravity() : glm::vec3(0.0f);
}

void Physics_SetGravity(const glm::vec3* gravity)
{
	if (!gravity)
		return;
	if (!std::isfinite(gravity->x) || !std::isfinite(gravity->y) || !std::isfinite(gravity->z))
	{
		ReportCallError("Physics_SetGravity", 0, "gravity must be finite");
		return;
	}
	if (Ref<PhysicsScene> world = RequireWorld("Physics_SetGravity", CurrentScene()))
		world->SetGravity(*gravity);
}

void Physics_AddRadialImpulse(const glm::vec3* origin, float radius, float strength, int32_t falloff, uint32_t velocityChange)
{
	if (!origin)
		return;
	if (Ref<PhysicsScene> world = RequireWorld("Physics_AddRadialImpulse", CurrentScene()))
		world->AddRadialImpulse(*origin, radius, strength, EFalloffMode(falloff), velocityChange != 0);
}

} // namespace Vorna::InternalCalls
