#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <filesystem>

struct aiNode;
struct aiScene;

namespace Vorna {

class MeshSource;

// Turns a model file of any format Assimp reads into a mesh source: one submesh per Assimp mesh
// (kept in place, with zero counts, when it has no positions or normals), the vertices and
// triangles of the kept meshes, the node tree in depth-first pre-order, the skeleton with one bone
// influence per vertex, memory-only materials and textures, the triangle cache per submesh and the
// bounding boxes. Every operation reads the file afresh with its own Assimp importer; nothing is
// kept between calls. Any thread (the asset thread for background loads).
class AssimpMeshImporter
{
public:
	// Post-processing: tangent space, joined identical vertices, triangulation, face normals where
	// a mesh has none, at most four bones per vertex, validation, meshes split by primitive type,
	// generated texture coordinates, optimised meshes and the file's global scale.
	static constexpr uint32_t ImportFlags = 0x0824862B;

	explicit AssimpMeshImporter(const std::filesystem::path& path);

	// Null, having logged why, when the file cannot be read.
	Ref<MeshSource> ImportToMeshSource();
	// The number of clips in the file; 0 when it cannot be read.
	uint32_t GetAnimationCount();

	// The mesh source of a scene already read from `path` (textures are looked for beside it).
	static Ref<MeshSource> ImportScene(const aiScene& scene, const std::filesystem::path& path);

	// Makes this importer the one that loads model files as mesh source assets.
	static void Install();

private:
	static void TraverseNodes(MeshSource& source, const aiNode& node, uint32_t nodeIndex, const glm::mat4& parentTransform, uint32_t depth);

	std::filesystem::path m_Path;
};

} // namespace Vorna
