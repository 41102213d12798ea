#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Vorna {

struct Index;
struct Vertex;

// Procedural meshes. Each builder registers a MeshSource and a StaticMesh over it as memory-only
// assets and returns the StaticMesh's handle (0 when there is nothing to draw). Nothing is cached:
// callers keep the handles. Any thread (the asset manager's registration is locked).
class MeshFactory
{
public:
	// Long axis of capsules and cylinders, in the mesh's own frame.
	enum class EAxis : uint8_t
	{
		X = 0,
		Y = 1,
		Z = 2
	};

	// Every shape's outward faces are counter-clockwise seen from outside; tangents are zero.

	// A plane of `size` (x along X, y along Z) through the origin facing +Y: 4 vertices, 2 triangles.
	static AssetHandle CreatePlane(const glm::vec2& size);
	// A box of full extents `size` centred on the origin: 24 vertices (4 per face), 12 triangles.
	static AssetHandle CreateBox(const glm::vec3& size);
	// The 8 corners of a box of full extents `size`, each of its 12 edges a degenerate triangle
	// {a, b, b} for line drawing.
	static AssetHandle CreateWireframeBox(const glm::vec3& size);
	// A UV sphere with `segments` rows from the +Y pole down and `segments` columns around (the
	// seam column repeated): (segments + 1)^2 vertices, 2 * segments^2 triangles; 0 for 0 segments.
	static AssetHandle CreateSphere(float radius, uint32_t segments);
	// A capsule whose hemisphere centres lie `height` apart on `axis` (a negative height counts as
	// 0), rings of `segments` vertices (at least 2, the last repeating the first).
	static AssetHandle CreateCapsule(float radius, float height, EAxis axis, uint32_t segments);
	// A closed cylinder of full length `height` along `axis`, rings of `segments` vertices (at
	// least 2, the last repeating the first); a negative height is kept, turning it inside out.
	static AssetHandle CreateCylinder(float radius, float height, EAxis axis, uint32_t segments);
	// A flat-shaded double pyramid one unit tall on the origin (bones in the animation editor).
	static AssetHandle CreateOctahedron();

	// The render mesh of mesh `meshId` of a compiled MuJoCo model, from its own vertices and
	// faces, in the mesh's frame; 0 when no face is usable. The caller passes a valid model and
	// 0 <= meshId < nmesh.
	static AssetHandle CreateFromMujocoVisualMesh(const mjModel* model, int meshId);
	// The render mesh of the convex hull MuJoCo computed for mesh `meshId`; 0 for a null model,
	// an id out of range, a mesh without hull, a hull vertex id out of range or no usable face.
	static AssetHandle CreateFromMujocoColliderMesh(const mjModel* model, int meshId);

	// Registers a MeshSource over `vertices` and `indices` (identity transform) and a StaticMesh
	// over it without colliders; returns the StaticMesh's handle, 0 when there is no triangle.
	static AssetHandle RegisterMesh(std::vector<Vertex> vertices, std::vector<Index> indices);
};

} // namespace Vorna
