#pragma once

#include "Vorna/Physics/PhysicsShape.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btConvexInternalShape;
class btTransform;
class btVector3;

namespace Vorna {

// The Bullet variants of the primitive and compound shapes. A primitive with an offset sits in a
// one-child compound at that offset. Bullet's collision margins lie inside the shapes, so outer
// sizes are the collider's.

// Box, sphere and capsule share their storage: the primitive, the wrapper that offsets it, the surface.
template<typename Base>
class BulletPrimitiveShape : public Base
{
public:
	~BulletPrimitiveShape() override;

	uint32_t GetNumShapes() const override { return 1; }
	btCollisionShape* GetNativeShape(uint32_t = 0) const override;
	void SetMaterial(const ColliderMaterial& material) override { m_Material = material; }
	const ColliderMaterial* GetMaterial() const override { return &m_Material; }

protected:
	explicit BulletPrimitiveShape(Entity entity) : Base(entity) {}
	// Takes the primitive and places it at `offset` (m, entity frame, already scaled).
	void SetPrimitive(std::unique_ptr<btConvexInternalShape> primitive, const glm::vec3& offset);
	const btConvexInternalShape* GetPrimitive() const { return m_Primitive.get(); }

	ColliderMaterial m_Material;

private:
	std::unique_ptr<btConvexInternalShape> m_Primitive;
	std::unique_ptr<btCompoundShape> m_Offset; // only for a primitive off the entity's origin
};

class BulletBoxShape : public BulletPrimitiveShape<BoxShape>
{
public:
	explicit BulletBoxShape(Entity entity);
	glm::vec3 GetHalfSize() const override;
};

class BulletSphereShape : public BulletPrimitiveShape<SphereShape>
{
public:
	explicit BulletSphereShape(Entity entity);
	float GetRadius() const override;
};

class BulletCapsuleShape : public BulletPrimitiveShape<CapsuleShape>
{
public:
	explicit BulletCapsuleShape(Entity entity);
	float GetRadius() const override;
	float GetHeight() const override;
};

// Both compound kinds: children placed relative to the compound's entity, built by Create.
template<typename Base>
class BulletCompoundShape : public Base
{
public:
	explicit BulletCompoundShape(Entity entity) : Base(entity) {}
	~BulletCompoundShape() override;

	uint32_t GetNumShapes() const override { return 1; }
	btCollisionShape* GetNativeShape(uint32_t = 0) const override;
	void SetMaterial(const ColliderMaterial&) override {}
	void AddShape(const Ref<PhysicsShape>& child) override;
	void RemoveShape(const Ref<PhysicsShape>& child) override;
	void Create() override;

private:
	struct Child;
	std::vector<Child> m_Children;
	std::unique_ptr<btCompoundShape> m_NativeShape;
};

using BulletImmutableCompoundShape = BulletCompoundShape<ImmutableCompoundShape>;
using BulletMutableCompoundShape = BulletCompoundShape<MutableCompoundShape>;

namespace BulletShapeMass {
// Volume (m³) of a box, sphere, capsule or compound of them; the bounding box for other kinds.
float Volume(const btCollisionShape& shape);
// Principal moments of inertia (kg·m², shape frame) of `mass` spread over the shape; a compound
// shares the mass among its children by volume.
btVector3 LocalInertia(const btCollisionShape& shape, float mass);
} // namespace BulletShapeMass

} // namespace Vorna
