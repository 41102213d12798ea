#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Physics/PhysicsTypes.h"
#include "Vorna/Scene/Entity.h"

#include <glm/vec3.hpp>

#include <cstdint>

class btCollisionShape;

namespace Vorna {

// A collision shape built from one entity's collider component and world scale, read once when
// the shape is made. The factories make the physics back end's variant; they may only be called
// while the back end's world exists. Main thread; the back end's step only reads finished shapes.
class PhysicsShape : public RefCounted
{
public:
	~PhysicsShape() override = default;

	Entity GetEntity() const { return m_Entity; }
	ShapeType GetType() const { return m_Type; }

	virtual uint32_t GetNumShapes() const = 0;
	// The back end's shape; null when its creation failed.
	virtual btCollisionShape* GetNativeShape(uint32_t index = 0) const = 0;
	// The surface contacts with this shape use; mesh and compound shapes keep none of their own.
	virtual void SetMaterial(const ColliderMaterial& material) = 0;
	virtual const ColliderMaterial* GetMaterial() const { return nullptr; }
	virtual void Destroy() {}

protected:
	PhysicsShape(Entity entity, ShapeType type) : m_Entity(entity), m_Type(type) {}

private:
	Entity m_Entity;
	ShapeType m_Type;
};

// A shape made of other shapes: children are added, then Create builds it once.
class CompoundShape : public PhysicsShape
{
public:
	// Places the child's shape relative to the compound's entity (its own entity sits at the origin).
	virtual void AddShape(const Ref<PhysicsShape>& child) = 0;
	virtual void RemoveShape(const Ref<PhysicsShape>& child) = 0;
	// Builds the native shape from the children added so far; a refused build keeps the previous one.
	virtual void Create() = 0;

protected:
	using PhysicsShape::PhysicsShape;
};

class ImmutableCompoundShape : public CompoundShape
{
public:
	static Ref<ImmutableCompoundShape> Create(Entity entity);
	using CompoundShape::Create;

protected:
	explicit ImmutableCompoundShape(Entity entity) : CompoundShape(entity, ShapeType::ImmutableCompound) {}
};

class MutableCompoundShape : public CompoundShape
{
public:
	static Ref<MutableCompoundShape> Create(Entity entity);
	using CompoundShape::Create;

protected:
	explicit MutableCompoundShape(Entity entity) : CompoundShape(entity, ShapeType::MutableCompound) {}
};

// A box from the entity's BoxColliderComponent.
class BoxShape : public PhysicsShape
{
public:
	// `mass` (kg) is the body's; the back end turns it into the shape's weight share.
	static Ref<BoxShape> Create(Entity entity, float mass);
	// Outer half extents (m), positive whatever the signs of scale and size.
	virtual glm::vec3 GetHalfSize() const = 0;

protected:
	explicit BoxShape(Entity entity) : PhysicsShape(entity, ShapeType::Box) {}
};

// A sphere from the entity's SphereColliderComponent.
class SphereShape : public PhysicsShape
{
public:
	static Ref<SphereShape> Create(Entity entity, float mass);
	virtual float GetRadius() const = 0; // m

protected:
	explicit SphereShape(Entity entity) : PhysicsShape(entity, ShapeType::Sphere) {}
};

// A capsule along the entity's Y axis from its CapsuleColliderComponent.
class CapsuleShape : public PhysicsShape
{
public:
	static Ref<CapsuleShape> Create(Entity entity, float mass);
	virtual float GetRadius() const = 0; // m
	// Length of the cylinder part (m), end caps excluded.
	virtual float GetHeight() const = 0;

protected:
	explicit CapsuleShape(Entity entity) : PhysicsShape(entity, ShapeType::Capsule) {}
};

// The convex hull cooked for the entity's MeshColliderComponent's submesh, scaled by the cooked
// scale and the entity's world scale. Callers make sure the collider's cooked data exists.
class ConvexMeshShape : public PhysicsShape
{
public:
	static Ref<ConvexMeshShape> Create(Entity entity, float mass);

protected:
	explicit ConvexMeshShape(Entity entity) : PhysicsShape(entity, ShapeType::ConvexMesh) {}
};

// The triangle meshes cooked for every submesh of the entity's mesh collider, in one compound.
// Static and kinematic bodies only. Callers make sure the collider's cooked data exists.
class TriangleMeshShape : public PhysicsShape
{
public:
	static Ref<TriangleMeshShape> Create(Entity entity);

protected:
	explicit TriangleMeshShape(Entity entity) : PhysicsShape(entity, ShapeType::TriangleMesh) {}
};

} // namespace Vorna
