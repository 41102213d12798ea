#include "Vorna/Asset/MeshImport/AssimpMeshImporter.h"

#include "Vorna/Asset/MeshImport/AssimpAnimationImporter.h"
#include "Vorna/Asset/MeshImport/AssimpLogStream.h"
#include "Vorna/Asset/MeshImport/AssimpMaterialImport.h"
#include "Vorna/Asset/MeshImport/AssimpMatrix.h"
#include "Vorna/Asset/MeshSerializer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Renderer/MeshSource.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <limits>

namespace Vorna {

static_assert(AssimpMeshImporter::ImportFlags ==
				  (aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices | aiProcess_Triangulate | aiProcess_GenNormals |
				   aiProcess_LimitBoneWeights | aiProcess_ValidateDataStructure | aiProcess_SortByPType | aiProcess_GenUVCoords |
				   aiProcess_OptimizeMeshes | aiProcess_GlobalScale),
			  "the import flags name these post-processing steps");

namespace {

constexpr float MinimumBoneWeight = 1e-6f;

const aiScene* ReadScene(Assimp::Importer& importer, const std::filesystem::path& path)
{
	// FBX pivots are folded into the node transforms rather than kept as extra nodes.
	importer.SetPropertyInteger(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, 0);
	// Point and line meshes have no triangles to draw: Assimp drops them after splitting by type.
	importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
	return importer.ReadFile(path.string(), AssimpMeshImporter::ImportFlags);
}

glm::vec3 ToVec3(const aiVector3D& v)
{
	return { v.x, v.y, v.z };
}

bool IsSkipped(const aiMesh& mesh, uint32_t index)
{
	bool skipped = false;
	if (!mesh.HasPositions())
	{
		EditorAppLog::Warn("Mesh index {0} with name '{1}' has no vertex positions - skipping import!", index, mesh.mName.C_Str());
		skipped = true;
	}
	if (!mesh.HasNormals())
	{
		EditorAppLog::Warn("Mesh index {0} with name '{1}' has no vertex normals, and they could not be computed - skipping import!", index, mesh.mName.C_Str());
		skipped = true;
	}
	return skipped;
}

// Appends the mesh's vertices, triangles and triangle cache; returns the number of triangles kept.
uint32_t ReadMesh(const aiMesh& mesh, Submesh& submesh, std::vector<Vertex>& vertices, std::vector<Index>& indices, std::vector<Triangle>& triangles)
{
	const bool hasTangents = mesh.HasTangentsAndBitangents();
	const bool hasTexCoords = mesh.HasTextureCoords(0);
	AABB box;
	vertices.reserve(vertices.size() + mesh.mNumVertices);
	for (unsigned index = 0; index < mesh.mNumVertices; ++index)
	{
		Vertex& vertex = vertices.emplace_back();
		vertex.Position = ToVec3(mesh.mVertices[index]);
		vertex.Normal = ToVec3(mesh.mNormals[index]);
		if (hasTangents)
		{
			vertex.Tangent = ToVec3(mesh.mTangents[index]);
			vertex.Binormal = ToVec3(mesh.mBitangents[index]);
		}
		if (hasTexCoords)
			vertex.Texcoord = { mesh.mTextureCoords[0][index].x, mesh.mTextureCoords[0][index].y };
		box.Min = glm::min(box.Min, vertex.Position);
		box.Max = glm::max(box.Max, vertex.Position);
	}
	submesh.BoundingBox = box;

	const Vertex* base = vertices.data() + (vertices.size() - mesh.mNumVertices);
	uint32_t kept = 0;
	indices.reserve(indices.size() + mesh.mNumFaces);
	triangles.reserve(mesh.mNumFaces);
	for (unsigned face = 0; face < mesh.mNumFaces; ++face)
	{
		// Triangulation leaves only triangles; anything else (a damaged face) is not read.
		const aiFace& source = mesh.mFaces[face];
		if (source.mNumIndices != 3 ||
			std::any_of(source.mIndices, source.mIndices + 3, [&mesh](unsigned vertex) { return vertex >= mesh.mNumVertices; }))
			continue;
		indices.push_back({ source.mIndices[0], source.mIndices[1], source.mIndices[2] });
		triangles.push_back({ base[source.mIndices[0]], base[source.mIndices[1]], base[source.mIndices[2]] });
		++kept;
	}
	return kept;
}

// The box around all eight corners of `box` carried by `transform`: a rotated box needs every
// corner, and a quarter turn would otherwise swap its minimum and maximum.
AABB TransformedBox(const AABB& box, const glm::mat4& transform)
{
	AABB result;
	for (int corner = 0; corner < 8; ++corner)
	{
		const glm::vec3 point((corner & 1) ? box.Max.x : box.Min.x, (corner & 2) ? box.Max.y : box.Min.y, (corner & 4) ? box.Max.z : box.Min.z);
		const glm::vec3 moved = glm::vec3(transform * glm::vec4(point, 1.0f));
		result.Min = glm::min(result.Min, moved);
		result.Max = glm::max(result.Max, moved);
	}
	return result;
}

void ComputeBounds(MeshSource& source)
{
	AABB bounds;
	bool any = false;
	for (const Submesh& submesh : source.GetSubmeshes())
	{
		// A skipped mesh has no vertices to bound.
		if (submesh.VertexCount == 0)
			continue;
		const AABB moved = TransformedBox(submesh.BoundingBox, submesh.Transform);
		bounds.Min = glm::min(bounds.Min, moved.Min);
		bounds.Max = glm::max(bounds.Max, moved.Max);
		any = true;
	}
	source.SetBoundingBox(any ? bounds : AABB{ glm::vec3(0.0f), glm::vec3(0.0f) });
}

uint32_t BoneInfoIndex(std::vector<BoneInfo>& boneInfo, uint32_t skeletonIndex, const aiMatrix4x4& offset)
{
	const auto found = std::find_if(boneInfo.begin(), boneInfo.end(), [skeletonIndex](const BoneInfo& info) { return info.BoneIndex == skeletonIndex; });
	if (found != boneInfo.end())
		return static_cast<uint32_t>(found - boneInfo.begin());
	boneInfo.push_back({ Utils::Mat4FromAIMatrix4x4(offset), skeletonIndex });
	return static_cast<uint32_t>(boneInfo.size() - 1);
}

void AddInfluence(BoneInfluence& influence, uint32_t boneInfoIndex, float weight)
{
	if (weight < 0.0f || weight > 1.0f)
	{
		VN_CORE_WARN("Vertex bone weight is out of range. We will clamp it to [0, 1] (BoneID={0}, Weight={1})", boneInfoIndex, weight);
		weight = std::clamp(weight, 0.0f, 1.0f);
	}
	if (!(weight > 0.0f))
		return;
	for (int slot = 0; slot < 4; ++slot)
	{
		if (influence.Weights[slot] == 0.0f)
		{
			influence.BoneInfoIndices[slot] = boneInfoIndex;
			influence.Weights[slot] = weight;
			return;
		}
	}
	VN_CORE_WARN("Vertex has more than four bones affecting it, extra bone influences will be discarded (BoneID={0}, Weight={1})", boneInfoIndex, weight);
}

void ReadSkin(const aiScene& scene, MeshSource& source)
{
	const Skeleton& skeleton = *source.GetSkeleton();
	std::vector<BoneInfluence>& influences = source.GetBoneInfluences();
	influences.assign(source.GetVertices().size(), BoneInfluence{});
	std::vector<BoneInfo>& boneInfo = source.GetBoneInfo();
	for (unsigned meshIndex = 0; meshIndex < scene.mNumMeshes; ++meshIndex)
	{
		const aiMesh& mesh = *scene.mMeshes[meshIndex];
		if (!mesh.HasBones())
			continue;
		Submesh& submesh = source.GetSubmeshes()[meshIndex];
		submesh.IsRigged = true;
		if (submesh.VertexCount == 0)
			continue;
		for (unsigned boneIndex = 0; boneIndex < mesh.mNumBones; ++boneIndex)
		{
			const aiBone& bone = *mesh.mBones[boneIndex];
			if (std::none_of(bone.mWeights, bone.mWeights + bone.mNumWeights, [](const aiVertexWeight& weight) { return weight.mWeight > MinimumBoneWeight; }))
				continue;
			const uint32_t skeletonIndex = skeleton.GetBoneIndex(bone.mName.C_Str());
			if (skeletonIndex == Skeleton::NullIndex)
			{
				VN_CORE_ERROR_TAG("Animation", "Could not find mesh bone '{}' in skeleton!", bone.mName.C_Str());
				continue;
			}
			const uint32_t infoIndex = BoneInfoIndex(boneInfo, skeletonIndex, bone.mOffsetMatrix);
			for (unsigned weight = 0; weight < bone.mNumWeights; ++weight)
			{
				const aiVertexWeight& entry = bone.mWeights[weight];
				if (entry.mVertexId < submesh.VertexCount)
					AddInfluence(influences[submesh.BaseVertex + entry.mVertexId], infoIndex, entry.mWeight);
			}
		}
	}
	for (BoneInfluence& influence : influences)
	{
		const float sum = ((influence.Weights[0] + influence.Weights[1]) + influence.Weights[2]) + influence.Weights[3];
		if (sum > 0.0f)
			for (float& weight : influence.Weights)
				weight /= sum;
	}
}

} // namespace

AssimpMeshImporter::AssimpMeshImporter(const std::filesystem::path& path) : m_Path(path)
{
	EnsureAssimpLogger();
}

Ref<MeshSource> AssimpMeshImporter::ImportToMeshSource()
{
	VN_CORE_INFO_TAG("Mesh", "Loading mesh: {0}", m_Path.string());
	Assimp::Importer importer;
	const aiScene* scene = ReadScene(importer, m_Path);
	if (!scene)
	{
		VN_CORE_ERROR_TAG("Mesh", "Failed to load mesh file: {0}", m_Path.string());
		return nullptr;
	}
	return ImportScene(*scene, m_Path);
}

uint32_t AssimpMeshImporter::GetAnimationCount()
{
	Assimp::Importer importer;
	const aiScene* scene = ReadScene(importer, m_Path);
	if (!scene)
	{
		VN_CORE_ERROR_TAG("Mesh", "Failed to load mesh file: {0}", m_Path.string());
		return 0;
	}
	return scene->mNumAnimations;
}

Ref<MeshSource> AssimpMeshImporter::ImportScene(const aiScene& scene, const std::filesystem::path& path)
{
	Ref<MeshSource> source = Ref<MeshSource>::Create();
	source->Handle = 0;
	source->SetFilePath(path.string());

	source->SetSkeleton(AssimpAnimationImporter::ImportSkeleton(&scene));
	if (source->HasSkeleton())
		source->SetSkeletonTransform(AssimpAnimationImporter::GetSkeletonTransform(&scene, source->GetSkeleton()));
	VN_CORE_INFO_TAG("Animation", "Skeleton {0} found in mesh file '{1}'", source->HasSkeleton() ? "" : "not", path.string());
	source->SetAnimationNames(AssimpAnimationImporter::GetAnimationNames(&scene));

	if (scene.mMeshes && scene.mNumMeshes > 0)
	{
		std::vector<Submesh>& submeshes = source->GetSubmeshes();
		std::vector<Vertex>& vertices = source->GetVertices();
		std::vector<Index>& indices = source->GetIndices();
		submeshes.reserve(scene.mNumMeshes);
		uint32_t vertexCount = 0;
		uint32_t indexCount = 0;
		for (uint32_t meshIndex = 0; meshIndex < scene.mNumMeshes; ++meshIndex)
		{
			const aiMesh& mesh = *scene.mMeshes[meshIndex];
			const bool skipped = IsSkipped(mesh, meshIndex) || mesh.mNumVertices == 0;
			Submesh& submesh = submeshes.emplace_back();
			submesh.BaseVertex = vertexCount;
			submesh.BaseIndex = indexCount;
			submesh.MaterialIndex = mesh.mMaterialIndex;
			submesh.MeshName = mesh.mName.C_Str();
			if (skipped)
				continue;

			std::vector<Triangle> triangles;
			const uint32_t triangleCount = ReadMesh(mesh, submesh, vertices, indices, triangles);
			submesh.VertexCount = mesh.mNumVertices;
			submesh.IndexCount = triangleCount * 3;
			source->SetTriangleCache(meshIndex, std::move(triangles));
			vertexCount += submesh.VertexCount;
			indexCount += submesh.IndexCount;
		}

		if (scene.mRootNode)
		{
			source->GetNodes().emplace_back();
			TraverseNodes(*source, *scene.mRootNode, 0, glm::mat4(1.0f), 0);
		}
		ComputeBounds(*source);
	}

	if (source->HasSkeleton())
		ReadSkin(scene, *source);

	std::vector<AssetHandle> madeAssets;
	source->GetMaterials() = ImportMaterials(scene, path, madeAssets);
	source->SetImportedAssets(std::move(madeAssets));
	return source;
}

void AssimpMeshImporter::TraverseNodes(MeshSource& source, const aiNode& node, uint32_t nodeIndex, const glm::mat4& parentTransform, uint32_t depth)
{
	std::vector<MeshNode>& nodes = source.GetNodes();
	nodes[nodeIndex].Name = node.mName.C_Str();
	nodes[nodeIndex].LocalTransform = Utils::Mat4FromAIMatrix4x4(node.mTransformation);
	const glm::mat4 transform = parentTransform * nodes[nodeIndex].LocalTransform;

	std::vector<Submesh>& submeshes = source.GetSubmeshes();
	for (unsigned mesh = 0; mesh < node.mNumMeshes; ++mesh)
	{
		const uint32_t submeshIndex = node.mMeshes[mesh];
		if (submeshIndex >= submeshes.size())
			continue;
		Submesh& submesh = submeshes[submeshIndex];
		submesh.NodeName = node.mName.C_Str();
		submesh.Transform = transform;
		submesh.LocalTransform = nodes[nodeIndex].LocalTransform;
		nodes[nodeIndex].Submeshes.push_back(submeshIndex);
	}

	nodes[nodeIndex].Children.resize(node.mNumChildren);
	for (unsigned child = 0; child < node.mNumChildren; ++child)
	{
		// Appending may move the node list: the parent is found again by its index.
		MeshNode& childNode = source.GetNodes().emplace_back();
		childNode.Parent = nodeIndex;
		const uint32_t childIndex = static_cast<uint32_t>(source.GetNodes().size() - 1);
		source.GetNodes()[nodeIndex].Children[child] = childIndex;
		TraverseNodes(source, *node.mChildren[child], childIndex, transform, depth + 1);
	}
}

void AssimpMeshImporter::Install()
{
	MeshSourceSerializer::SetImporter([](const std::filesystem::path& path) { return AssimpMeshImporter(path).ImportToMeshSource(); });
}

} // namespace Vorna
