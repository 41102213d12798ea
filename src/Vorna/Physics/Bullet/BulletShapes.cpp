#include "Vorna/Physics/Bullet/BulletShapes.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Bullet/BulletUtils.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Vorna {

using namespace BulletUtils;

namespace {

// Bullet's default box margin, kept well inside thin boxes so their inner box never turns inside out.
constexpr float DefaultBoxMargin = 0.04f;

glm::vec3 WorldScale(Entity entity)
{
	return entity.GetScene()->GetWorldSpaceTransform(entity).Scale;
}

bool IsFinite(const glm::vec3& v)
{
	return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void VerifyBulletBackEnd()
{
	VN_CORE_VERIFY(PhysicsAPI::Current() == PhysicsAPIType::Bullet, "Physics shapes need the Bullet back end");
}

} // namespace

// --- Primitives ----------------------------------------------------------------------------------

template<typename Base>
BulletPrimitiveShape<Base>::~BulletPrimitiveShape() = default;

template<typename Base>
btCollisionShape* BulletPrimitiveShape<Base>::GetNativeShape(uint32_t) const
{
	if (m_Offset)
		return m_Offset.get();
	return m_Primitive.get();
}

template<typename Base>
void BulletPrimitiveShape<Base>::SetPrimitive(std::unique_ptr<btConvexInternalShape> primitive, const glm::vec3& offset)
{
	m_Primitive = std::move(primitive);
	m_Primitive->setUserPointer(static_cast<PhysicsShape*>(this));
	if (offset == glm::vec3(0.0f))
		return;
	m_Offset = std::make_unique<btCompoundShape>(false, 1);
	m_Offset->addChildShape(btTransform(btQuaternion::getIdentity(), ToBulletVector(offset)), m_Primitive.get());
	m_Offset->setUserPointer(static_cast<PhysicsShape*>(this));
}

template class BulletPrimitiveShape<BoxShape>;
template class BulletPrimitiveShape<SphereShape>;
template class BulletPrimitiveShape<CapsuleShape>;

BulletBoxShape::BulletBoxShape(Entity entity)
	: BulletPrimitiveShape(entity)
{
	const BoxColliderComponent& collider = entity.GetComponent<BoxColliderComponent>();
	const glm::vec3 scale = WorldScale(entity);
	const glm::vec3 halfSize = glm::abs(scale * collider.HalfSize);
	m_Material = { collider.Friction, collider.Restitution };
	if (!IsFinite(halfSize) || !IsFinite(collider.Offset))
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to create BoxShape. Error: {}", "the box's size or offset is not finite");
		return;
	}
	auto box = std::make_unique<btBoxShape>(ToBulletVector(halfSize));
	// The margin lies inside the box: the outer half extents stay `halfSize`.
	const float smallest = std::min({ halfSize.x, halfSize.y, halfSize.z });
	box->setMargin(std::min(DefaultBoxMargin, smallest * 0.25f));
	SetPrimitive(std::move(box), scale * collider.Offset);
}

glm::vec3 BulletBoxShape::GetHalfSize() const
{
	return FromBulletVector(static_cast<const btBoxShape*>(GetPrimitive())->getHalfExtentsWithMargin());
}

BulletSphereShape::BulletSphereShape(Entity entity)
	: BulletPrimitiveShape(entity)
{
	const SphereColliderComponent& collider = entity.GetComponent<SphereColliderComponent>();
	const glm::vec3 scale = WorldScale(entity);
	// The largest absolute component: a mirrored axis grows the sphere as much as a plain one.
	const glm::vec3 magnitude = glm::abs(scale);
	const float radius = std::abs(collider.Radius) * std::max({ magnitude.x, magnitude.y, magnitude.z });
	m_Material = { collider.Friction, collider.Restitution };
	if (!std::isfinite(radius) || !IsFinite(collider.Offset))
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to create SphereShape. Error: {}", "the sphere's radius or offset is not finite");
		return;
	}
	SetPrimitive(std::make_unique<btSphereShape>(radius), scale * collider.Offset);
}

float BulletSphereShape::GetRadius() const
{
	return static_cast<const btSphereShape*>(GetPrimitive())->getRadius();
}

BulletCapsuleShape::BulletCapsuleShape(Entity entity)
	: BulletPrimitiveShape(entity)
{
	const CapsuleColliderComponent& collider = entity.GetComponent<CapsuleColliderComponent>();
	const glm::vec3 scale = WorldScale(entity);
	// The radius follows the X and Z scales, the cylinder the Y scale; mirrored axes count by size.
	const float radius = std::abs(collider.Radius) * std::max(std::abs(scale.x), std::abs(scale.z));
	const float halfHeight = std::abs(collider.HalfHeight * scale.y);
	m_Material = { collider.Friction, collider.Restitution };
	if (!std::isfinite(radius) || !std::isfinite(halfHeight) || !IsFinite(collider.Offset))
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to create CapsuleShape. Error: {}", "the capsule's size or offset is not finite");
		return;
	}
	SetPrimitive(std::make_unique<btCapsuleShape>(radius, 2.0f * halfHeight), scale * collider.Offset);
}

float BulletCapsuleShape::GetRadius() const
{
	return static_cast<const btCapsuleShape*>(GetPrimitive())->getRadius();
}

float BulletCapsuleShape::GetHeight() const
{
	return 2.0f * static_cast<const btCapsuleShape*>(GetPrimitive())->getHalfHeight();
}

// --- Compounds -----------------------------------------------------------------------------------

template<typename Base>
struct BulletCompoundShape<Base>::Child
{
	Ref<PhysicsShape> Shape; // keeps the child's Bullet shape alive while the compound refers to it
	btTransform Placement;   // in the compound entity's frame
};

template<typename Base>
BulletCompoundShape<Base>::~BulletCompoundShape() = default;

template<typename Base>
btCollisionShape* BulletCompoundShape<Base>::GetNativeShape(uint32_t) const
{
	return m_NativeShape.get();
}

template<typename Base>
void BulletCompoundShape<Base>::AddShape(const Ref<PhysicsShape>& child)
{
	if (!child->GetNativeShape(0))
		return;
	const Entity compoundEntity = this->GetEntity();
	const Entity childEntity = child->GetEntity();
	btTransform placement = btTransform::getIdentity();
	if (!(childEntity == compoundEntity))
	{
		const TransformComponent& local = childEntity.GetComponent<TransformComponent>();
		placement.setOrigin(ToBulletVector(local.Translation * WorldScale(compoundEntity)));
		placement.setRotation(ToBulletQuat(local.GetRotation()));
	}
	m_Children.push_back({ child, placement });
}

template<typename Base>
void BulletCompoundShape<Base>::RemoveShape(const Ref<PhysicsShape>&)
{
	if constexpr (std::is_same_v<Base, ImmutableCompoundShape>)
		VN_CORE_VERIFY(false, "Cannot remove shape from an ImmutableCompoundShape!");
}

template<typename Base>
void BulletCompoundShape<Base>::Create()
{
	constexpr const char* kind = std::is_same_v<Base, ImmutableCompoundShape> ? "Immutable" : "Mutable";
	if (m_Children.empty())
	{
		VN_CORE_ERROR_TAG("Physics", "Failed to create {} Compound Shape. Error: {}", kind, "the compound has no child shapes");
		return;
	}
	auto compound = std::make_unique<btCompoundShape>(true, int(m_Children.size()));
	for (const Child& child : m_Children)
		compound->addChildShape(child.Placement, child.Shape->GetNativeShape(0));
	compound->setUserPointer(static_cast<PhysicsShape*>(this));
	m_NativeShape = std::move(compound);
}

template class BulletCompoundShape<ImmutableCompoundShape>;
template class BulletCompoundShape<MutableCompoundShape>;

// --- Factories -----------------------------------------------------------------------------------

Ref<ImmutableCompoundShape> ImmutableCompoundShape::Create(Entity entity)
{
	VerifyBulletBackEnd();
	return Ref<BulletImmutableCompoundShape>::Create(entity);
}

Ref<MutableCompoundShape> MutableCompoundShape::Create(Entity entity)
{
	VerifyBulletBackEnd();
	return Ref<BulletMutableCompoundShape>::Create(entity);
}

Ref<BoxShape> BoxShape::Create(Entity entity, float)
{
	VerifyBulletBackEnd();
	return Ref<BulletBoxShape>::Create(entity);
}

Ref<SphereShape> SphereShape::Create(Entity entity, float)
{
	VerifyBulletBackEnd();
	return Ref<BulletSphereShape>::Create(entity);
}

Ref<CapsuleShape> CapsuleShape::Create(Entity entity, float)
{
	VerifyBulletBackEnd();
	return Ref<BulletCapsuleShape>::Create(entity);
}

// --- Mass ----------------------------------------------------------------------------------------

namespace BulletShapeMass {

float Volume(const btCollisionShape& shape)
{
	switch (shape.getShapeType())
	{
		case BOX_SHAPE_PROXYTYPE:
		{
			const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
			return 8.0f * h.x() * h.y() * h.z();
		}
		case SPHERE_SHAPE_PROXYTYPE:
		{
			const float r = static_cast<const btSphereShape&>(shape).getRadius();
			return 4.0f / 3.0f * glm::pi<float>() * r * r * r;
		}
		case CAPSULE_SHAPE_PROXYTYPE:
		{
			const auto& capsule = static_cast<const btCapsuleShape&>(shape);
			const float r = capsule.getRadius();
			return glm::pi<float>() * r * r * (4.0f / 3.0f * r + 2.0f * capsule.getHalfHeight());
		}
		case COMPOUND_SHAPE_PROXYTYPE:
		{
			const auto& compound = static_cast<const btCompoundShape&>(shape);
			float volume = 0.0f;
			for (int i = 0; i < compound.getNumChildShapes(); ++i)
				volume += Volume(*compound.getChildShape(i));
			return volume;
		}
		default:
		{
			btVector3 min, max;
			shape.getAabb(btTransform::getIdentity(), min, max);
			const btVector3 size = max - min;
			return size.x() * size.y() * size.z();
		}
	}
}

btVector3 LocalInertia(const btCollisionShape& shape, float mass)
{
	btVector3 inertia(0.0f, 0.0f, 0.0f);
	const float volume = shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? Volume(shape) : 0.0f;
	if (volume <= 0.0f)
	{
		shape.calculateLocalInertia(mass, inertia);
		return inertia;
	}

	// Each child's own inertia turned into the compound's frame, plus its mass at its offset.
	const auto& compound = static_cast<const btCompoundShape&>(shape);
	btMatrix3x3 total(0, 0, 0, 0, 0, 0, 0, 0, 0);
	for (int i = 0; i < compound.getNumChildShapes(); ++i)
	{
		const btCollisionShape& child = *compound.getChildShape(i);
		const float childMass = mass * Volume(child) / volume;
		const btVector3 own = LocalInertia(child, childMass);
		const btTransform& placement = compound.getChildTransform(i);
		const btMatrix3x3& r = placement.getBasis();
		const btMatrix3x3 rotated = r.scaled(own) * r.transpose();
		const btVector3 d = placement.getOrigin();
		const btMatrix3x3 shift(
			d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
			-d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
			-d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
		for (int row = 0; row < 3; ++row)
			total[row] += rotated[row] + shift[row] * childMass;
	}
	// Bullet keeps principal moments only; the products of inertia are dropped.
	return { total[0][0], total[1][1], total[2][2] };
}

} // namespace BulletShapeMass

} // namespace Vorna
