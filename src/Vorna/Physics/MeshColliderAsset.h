#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Physics/ColliderMaterial.h"
#include "Vorna/Physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

namespace Vorna {

// How a mesh becomes a collision shape: the source mesh, its surface, how it is cooked and
// whether its simple and complex shapes stand in for each other. Stored as a ".vmc" file; the
// physics system cooks it, the mesh collider editor edits it.
class MeshColliderAsset : public Asset
{
public:
	AssetHandle ColliderMesh = 0; // the mesh or static mesh the collider is made from; 0 = none
	ColliderMaterial Material;
	bool EnableVertexWelding = true;
	float VertexWeldTolerance = 0.1f; // mesh units; files keep it within 0.05 to 1.0
	bool FlipNormals = false;
	bool CheckZeroAreaTriangles = true;
	float AreaTestEpsilon = 0.06f;    // smallest triangle area kept, mesh units squared
	bool ShiftVerticesToOrigin = false;
	bool AlwaysShareShape = false;
	ECollisionComplexity CollisionComplexity = ECollisionComplexity::Default;
	glm::vec3 ColliderScale = { 1.0f, 1.0f, 1.0f }; // relative to the entity's own scale
	glm::vec3 PreviewScale = { 1.0f, 1.0f, 1.0f };  // the collider editor's preview entity only

	MeshColliderAsset() = default;
	MeshColliderAsset(AssetHandle colliderMesh, const ColliderMaterial& material) : ColliderMesh(colliderMesh), Material(material) {}

	static constexpr AssetType GetStaticType() { return AssetType::MeshCollider; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
