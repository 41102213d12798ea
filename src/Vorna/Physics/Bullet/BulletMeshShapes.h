#pragma once

#include "Vorna/Physics/PhysicsShape.h"

#include <memory>
#include <vector>

class btCompoundShape;
class btConvexHullShape;

namespace Vorna {

// The convex hull of one cooked submesh (the component's submesh index into the simple half).
// Its cooked transform's scale applies, its translation and rotation do not. A record that does
// not decode leaves the shape without a native shape ("Failed to construct ConvexMesh: {}").
class BulletConvexMeshShape : public ConvexMeshShape
{
public:
	explicit BulletConvexMeshShape(Entity entity);
	~BulletConvexMeshShape() override;

	uint32_t GetNumShapes() const override { return 1; }
	btCollisionShape* GetNativeShape(uint32_t index = 0) const override;
	void SetMaterial(const ColliderMaterial& material) override { m_Material = material; }
	const ColliderMaterial* GetMaterial() const override { return &m_Material; }

private:
	std::unique_ptr<btConvexHullShape> m_NativeShape;
	ColliderMaterial m_Material;
};

// One scaled BVH triangle mesh per cooked submesh of the complex half, placed at the submesh's
// offset (scaled by the entity's world scale) and rotation in a compound. One record that does not
// decode leaves the whole shape without a native shape.
class BulletTriangleMeshShape : public TriangleMeshShape
{
public:
	explicit BulletTriangleMeshShape(Entity entity);
	~BulletTriangleMeshShape() override;

	uint32_t GetNumShapes() const override;
	btCollisionShape* GetNativeShape(uint32_t index = 0) const override;
	void SetMaterial(const ColliderMaterial& material) override { m_Material = material; }
	const ColliderMaterial* GetMaterial() const override { return &m_Material; }

private:
	struct Part;
	std::vector<std::unique_ptr<Part>> m_Parts;
	std::unique_ptr<btCompoundShape> m_NativeShape;
	ColliderMaterial m_Material;
};

} // namespace Vorna
