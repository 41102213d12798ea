#include "Vorna/Physics/Bullet/BulletMeshShapes.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Physics/Bullet/BulletCookedShape.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/MeshColliderCache.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace Vorna {

using namespace BulletUtils;

namespace {

// Hulls keep a thin margin: Bullet adds it outside the hull, so it stays small against the hull.
constexpr float HullMargin = 0.01f;

Ref<MeshColliderAsset> ColliderAsset(Entity entity)
{
	Ref<MeshColliderAsset> asset = AssetManager::GetAsset<MeshColliderAsset>(entity.GetComponent<MeshColliderComponent>().ColliderHandle);
	VN_CORE_VERIFY(asset, "Mesh collider shape of entity '{}' without a collider asset", entity.Name());
	return asset;
}

glm::vec3 WorldScale(Entity entity)
{
	return entity.GetScene()->GetWorldSpaceTransform(entity).Scale;
}

} // namespace

// --- Convex mesh ---------------------------------------------------------------------------------

BulletConvexMeshShape::BulletConvexMeshShape(Entity entity)
	: ConvexMeshShape(entity)
{
	const MeshColliderComponent& component = entity.GetComponent<MeshColliderComponent>();
	m_Material = { component.Friction, component.Restitution };
	const Ref<MeshColliderAsset> asset = ColliderAsset(entity);
	const MeshColliderData& simple = PhysicsSystem::GetMeshCache().GetMeshData(asset).SimpleColliderData;
	if (component.SubmeshIndex >= simple.Submeshes.size())
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to construct ConvexMesh: {}", fmt::format("submesh {} was not cooked ({} submeshes)", component.SubmeshIndex, simple.Submeshes.size()));
		return;
	}
	const SubmeshColliderData& entry = simple.Submeshes[component.SubmeshIndex];

	std::string error;
	BulletCookedShape cooked;
	if (!BulletCookedShape::Decode(entry.ColliderData, cooked, error) || cooked.ShapeKind != BulletCookedShape::Kind::ConvexHull)
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to construct ConvexMesh: {}", error.empty() ? "the cooked shape is not a convex hull" : error);
		return;
	}
	glm::vec3 translation, scale;
	glm::quat rotation;
	if (!Math::DecomposeTransform(entry.Transform, translation, rotation, scale))
		scale = glm::vec3(1.0f);

	m_NativeShape = std::make_unique<btConvexHullShape>(&cooked.Points[0].x, int(cooked.Points.size()), int(sizeof(glm::vec3)));
	m_NativeShape->setMargin(HullMargin);
	m_NativeShape->setLocalScaling(ToBulletVector(scale * WorldScale(entity)));
	m_NativeShape->setUserPointer(static_cast<PhysicsShape*>(this));
}

BulletConvexMeshShape::~BulletConvexMeshShape() = default;

btCollisionShape* BulletConvexMeshShape::GetNativeShape(uint32_t index) const
{
	VN_CORE_VERIFY(index == 0, "A convex mesh shape has one native shape");
	return m_NativeShape.get();
}

// --- Triangle mesh -------------------------------------------------------------------------------

// One submesh: Bullet's mesh shapes refer to the arrays, so they live together.
struct BulletTriangleMeshShape::Part
{
	BulletCookedShape Cooked;
	std::unique_ptr<btTriangleIndexVertexArray> Arrays;
	std::unique_ptr<btBvhTriangleMeshShape> Mesh;
	std::unique_ptr<btScaledBvhTriangleMeshShape> Scaled;
};

BulletTriangleMeshShape::BulletTriangleMeshShape(Entity entity)
	: TriangleMeshShape(entity)
{
	const MeshColliderComponent& component = entity.GetComponent<MeshColliderComponent>();
	m_Material = { component.Friction, component.Restitution };
	const Ref<MeshColliderAsset> asset = ColliderAsset(entity);
	const MeshColliderData& complex = PhysicsSystem::GetMeshCache().GetMeshData(asset).ComplexColliderData;
	const glm::vec3 worldScale = WorldScale(entity);

	auto compound = std::make_unique<btCompoundShape>(true, int(complex.Submeshes.size()));
	std::vector<std::unique_ptr<Part>> parts;
	for (const SubmeshColliderData& entry : complex.Submeshes)
	{
		auto part = std::make_unique<Part>();
		std::string error;
		if (!BulletCookedShape::Decode(entry.ColliderData, part->Cooked, error) || part->Cooked.ShapeKind != BulletCookedShape::Kind::TriangleMesh)
		{
			VN_CORE_ERROR_TAG("Physics", "Failed to construct ConvexMesh!");
			return;
		}
		glm::vec3 translation(0.0f), scale(1.0f);
		glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
		Math::DecomposeTransform(entry.Transform, translation, rotation, scale);

		BulletCookedShape& cooked = part->Cooked;
		part->Arrays = std::make_unique<btTriangleIndexVertexArray>(int(cooked.Indices.size() / 3), reinterpret_cast<int*>(cooked.Indices.data()),
			int(3 * sizeof(uint32_t)), int(cooked.Points.size()), &cooked.Points[0].x, int(sizeof(glm::vec3)));
		part->Mesh = std::make_unique<btBvhTriangleMeshShape>(part->Arrays.get(), true, true);
		part->Scaled = std::make_unique<btScaledBvhTriangleMeshShape>(part->Mesh.get(), ToBulletVector(scale * worldScale));
		part->Scaled->setUserPointer(static_cast<PhysicsShape*>(this));
		// The offset scales with the entity, as the submesh itself does.
		compound->addChildShape(ToBulletTransform(translation * worldScale, rotation), part->Scaled.get());
		parts.push_back(std::move(part));
	}
	if (parts.empty())
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to construct ConvexMesh: {}", "no cooked submesh");
		return;
	}
	compound->setUserPointer(static_cast<PhysicsShape*>(this));
	m_Parts = std::move(parts);
	m_NativeShape = std::move(compound);
}

BulletTriangleMeshShape::~BulletTriangleMeshShape()
{
	// The compound refers to the parts: it goes first.
	m_NativeShape.reset();
	m_Parts.clear();
}

uint32_t BulletTriangleMeshShape::GetNumShapes() const
{
	return uint32_t(m_Parts.size());
}

btCollisionShape* BulletTriangleMeshShape::GetNativeShape(uint32_t index) const
{
	VN_CORE_VERIFY(index == 0, "A triangle mesh shape has one native shape");
	return m_NativeShape.get();
}

// --- Factories -----------------------------------------------------------------------------------

Ref<ConvexMeshShape> ConvexMeshShape::Create(Entity entity, float)
{
	VN_CORE_VERIFY(PhysicsAPI::Current() == PhysicsAPIType::Bullet, "Physics shapes need the Bullet back end");
	return Ref<BulletConvexMeshShape>::Create(entity);
}

Ref<TriangleMeshShape> TriangleMeshShape::Create(Entity entity)
{
	VN_CORE_VERIFY(PhysicsAPI::Current() == PhysicsAPIType::Bullet, "Physics shapes need the Bullet back end");
	return Ref<BulletTriangleMeshShape>::Create(entity);
}

} // namespace Vorna
