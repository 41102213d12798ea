#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/MeshImport/AssimpAnimationImporter.h"
#include "Vorna/Asset/MeshImport/AssimpMaterialImport.h"
#include "Vorna/Asset/MeshImport/AssimpMeshImporter.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/Texture.h"

#include "Gpu/ImmediateRendererTest.h"

#include <assimp/DefaultLogger.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {

namespace {

std::vector<uint8_t> EncodePng(int width, int height, uint8_t red)
{
	std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
	for (size_t texel = 0; texel < pixels.size(); texel += 4)
		pixels[texel] = red;
	std::vector<uint8_t> png;
	const auto append = [](void* context, void* data, int size) {
		auto* out = static_cast<std::vector<uint8_t>*>(context);
		out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
	};
	stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4);
	return png;
}

std::string Base64(const std::vector<uint8_t>& bytes)
{
	static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string text;
	for (size_t at = 0; at < bytes.size(); at += 3)
	{
		const uint32_t chunk = (uint32_t(bytes[at]) << 16) | (at + 1 < bytes.size() ? uint32_t(bytes[at + 1]) << 8 : 0) |
							   (at + 2 < bytes.size() ? uint32_t(bytes[at + 2]) : 0);
		text += Alphabet[(chunk >> 18) & 63];
		text += Alphabet[(chunk >> 12) & 63];
		text += at + 1 < bytes.size() ? Alphabet[(chunk >> 6) & 63] : '=';
		text += at + 2 < bytes.size() ? Alphabet[chunk & 63] : '=';
	}
	return text;
}

// The binary buffer of a glTF file with its accessors: each Add* appends one accessor over a
// four-byte aligned view and returns its index.
class GltfBuffer
{
public:
	template<typename T>
	int Add(const std::vector<T>& values, int componentType, int count, const char* type, const std::string& bounds = "")
	{
		std::vector<uint8_t> bytes(values.size() * sizeof(T));
		std::memcpy(bytes.data(), values.data(), bytes.size());
		const int view = AddView(bytes);
		m_Accessors.push_back(fmt::format(R"({{"bufferView":{},"componentType":{},"count":{},"type":"{}"{}}})", view, componentType, count, type, bounds));
		return int(m_Accessors.size() - 1);
	}
	int AddView(const std::vector<uint8_t>& bytes)
	{
		while (m_Bytes.size() % 4)
			m_Bytes.push_back(0);
		m_Views.push_back(fmt::format(R"({{"buffer":0,"byteOffset":{},"byteLength":{}}})", m_Bytes.size(), bytes.size()));
		m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
		return int(m_Views.size() - 1);
	}
	std::string Json() const
	{
		return fmt::format(R"("accessors":[{}],"bufferViews":[{}],"buffers":[{{"byteLength":{},"uri":"data:application/octet-stream;base64,{}"}}])",
						   fmt::join(m_Accessors, ","), fmt::join(m_Views, ","), m_Bytes.size(), Base64(m_Bytes));
	}

private:
	std::vector<uint8_t> m_Bytes;
	std::vector<std::string> m_Views;
	std::vector<std::string> m_Accessors;
};

constexpr int Float = 5126;
constexpr int UnsignedByte = 5121;

// Three meshes on the nodes root -> A -> A1, B: "First" (a skinned triangle on A), "Second" (a
// single point on A1: no triangle vertices, which the import drops) and "Third" (a skinned
// triangle on B whose first vertex has weights 0.5 and 1.5), a two-bone skin over A and A1, and
// a material whose base colour is an embedded 4 x 2 PNG.
std::string SkinnedGltf()
{
	GltfBuffer buffer;
	const std::string firstBounds = R"(,"min":[0,0,0],"max":[1,1,0])";
	const int first = buffer.Add<float>({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }, Float, 3, "VEC3", firstBounds);
	const int firstUv = buffer.Add<float>({ 0, 0, 1, 0, 0, 1 }, Float, 3, "VEC2");
	const int firstJoints = buffer.Add<uint8_t>({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, UnsignedByte, 3, "VEC4");
	const int firstWeights = buffer.Add<float>({ 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }, Float, 3, "VEC4");
	const int point = buffer.Add<float>({ 5, 5, 5 }, Float, 1, "VEC3", R"(,"min":[5,5,5],"max":[5,5,5])");
	const int third = buffer.Add<float>({ 2, 0, 0, 3, 0, 0, 2, 1, 0 }, Float, 3, "VEC3", R"(,"min":[2,0,0],"max":[3,1,0])");
	const int thirdUv = buffer.Add<float>({ 0, 0, 1, 0, 0, 1 }, Float, 3, "VEC2");
	const int thirdJoints = buffer.Add<uint8_t>({ 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }, UnsignedByte, 3, "VEC4");
	const int thirdWeights = buffer.Add<float>({ 0.5f, 1.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }, Float, 3, "VEC4");
	std::vector<float> identities(32, 0.0f);
	for (int matrix = 0; matrix < 2; ++matrix)
		for (int diagonal = 0; diagonal < 4; ++diagonal)
			identities[matrix * 16 + diagonal * 5] = 1.0f;
	const int inverseBinds = buffer.Add<float>(identities, Float, 2, "MAT4");
	const int image = buffer.AddView(EncodePng(4, 2, 200));

	return fmt::format(
		R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],)"
		R"("nodes":[{{"name":"root","children":[1,3]}},{{"name":"A","mesh":0,"skin":0,"children":[2],"translation":[0,0,1]}},{{"name":"A1","mesh":1}},{{"name":"B","mesh":2,"skin":0}}],)"
		R"("meshes":[{{"name":"First","primitives":[{{"attributes":{{"POSITION":{},"TEXCOORD_0":{},"JOINTS_0":{},"WEIGHTS_0":{}}},"material":0}}]}},)"
		R"({{"name":"Second","primitives":[{{"attributes":{{"POSITION":{}}},"mode":0,"material":0}}]}},)"
		R"({{"name":"Third","primitives":[{{"attributes":{{"POSITION":{},"TEXCOORD_0":{},"JOINTS_0":{},"WEIGHTS_0":{}}},"material":1}}]}}],)"
		R"("skins":[{{"joints":[1,2],"inverseBindMatrices":{}}}],)"
		R"("materials":[{{"name":"Plain"}},{{"name":"Textured","pbrMetallicRoughness":{{"baseColorTexture":{{"index":0}}}}}}],)"
		R"("textures":[{{"source":0}}],"images":[{{"bufferView":{},"mimeType":"image/png"}}],{}}})",
		first, firstUv, firstJoints, firstWeights, point, third, thirdUv, thirdJoints, thirdWeights, inverseBinds, image, buffer.Json());
}

// A triangle mesh of `vertices` positions (all normals +Z), one face per three positions, on no
// node; faces may be given explicitly.
aiMesh* MakeMesh(const char* name, const std::vector<glm::vec3>& positions, std::vector<std::vector<unsigned>> faces = {})
{
	auto* mesh = new aiMesh;
	mesh->mName = name;
	mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
	mesh->mNumVertices = unsigned(positions.size());
	if (!positions.empty())
	{
		mesh->mVertices = new aiVector3D[positions.size()];
		mesh->mNormals = new aiVector3D[positions.size()];
		for (size_t vertex = 0; vertex < positions.size(); ++vertex)
		{
			mesh->mVertices[vertex] = aiVector3D(positions[vertex].x, positions[vertex].y, positions[vertex].z);
			mesh->mNormals[vertex] = aiVector3D(0, 0, 1);
		}
	}
	if (faces.empty())
		for (unsigned vertex = 0; vertex + 2 < positions.size(); vertex += 3)
			faces.push_back({ vertex, vertex + 1, vertex + 2 });
	mesh->mNumFaces = unsigned(faces.size());
	mesh->mFaces = faces.empty() ? nullptr : new aiFace[faces.size()];
	for (size_t face = 0; face < faces.size(); ++face)
	{
		mesh->mFaces[face].mNumIndices = unsigned(faces[face].size());
		mesh->mFaces[face].mIndices = new unsigned[faces[face].size()];
		std::copy(faces[face].begin(), faces[face].end(), mesh->mFaces[face].mIndices);
	}
	return mesh;
}

// A scene of these meshes, each drawn by its own child of the root with the given transform.
std::unique_ptr<aiScene> MakeScene(const std::vector<aiMesh*>& meshes, const std::vector<glm::mat4>& transforms = {})
{
	auto scene = std::make_unique<aiScene>();
	scene->mNumMeshes = unsigned(meshes.size());
	scene->mMeshes = new aiMesh*[meshes.size()];
	std::copy(meshes.begin(), meshes.end(), scene->mMeshes);
	scene->mRootNode = new aiNode("root");
	scene->mRootNode->mNumChildren = unsigned(meshes.size());
	scene->mRootNode->mChildren = new aiNode*[meshes.size()];
	for (unsigned index = 0; index < meshes.size(); ++index)
	{
		auto* node = new aiNode(fmt::format("node{}", index));
		node->mParent = scene->mRootNode;
		node->mNumMeshes = 1;
		node->mMeshes = new unsigned[1]{ index };
		if (index < transforms.size())
		{
			const glm::mat4& m = transforms[index];
			node->mTransformation = aiMatrix4x4(m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2], m[1][2], m[2][2], m[3][2],
												m[0][3], m[1][3], m[2][3], m[3][3]);
		}
		scene->mRootNode->mChildren[index] = node;
	}
	return scene;
}

// A project opened by a real editor asset manager on the GPU application, with an engine root
// that holds the error texture the build installs.
class MeshImportGpuTest : public TestSupport::ImmediateRendererTest
{
protected:
	void SetUp() override
	{
		ImmediateRendererTest::SetUp();
		m_Folder = std::filesystem::temp_directory_path() / ("VornaMeshImport-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(m_Folder);
		std::filesystem::create_directories(m_Folder / "Assets");
		const std::filesystem::path textures = m_Folder / "root" / "PindoEditor" / "Resources" / "Textures";
		std::filesystem::create_directories(textures);
		std::filesystem::copy_file(TestSupport::EditorProgramPath().parent_path() / "Data" / "Resources" / "Textures" / "ErrorTexture.png", textures / "ErrorTexture.png");
		setenv("OVERRIDE_SOLUTION_DIR", (m_Folder / "root").c_str(), 1);
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().ProjectDirectory = m_Folder;
		Project::SetActiveState(m_Project, nullptr);
		m_Manager = Ref<EditorAssetManager>::Create();
		Project::SetActiveState(m_Project, m_Manager);
	}
	void TearDown() override
	{
		m_Manager->Shutdown();
		Project::SetActiveState(nullptr, nullptr);
		m_Manager = nullptr;
		AssetImporter::Shutdown();
		unsetenv("OVERRIDE_SOLUTION_DIR");
		std::filesystem::remove_all(m_Folder);
		ImmediateRendererTest::TearDown();
	}

	std::filesystem::path AssetPath(const std::string& name) const { return m_Folder / "Assets" / name; }

	void WriteAsset(const std::string& name, const std::string& text) const
	{
		std::filesystem::create_directories(AssetPath(name).parent_path());
		std::ofstream(AssetPath(name), std::ios::binary) << text;
	}

	void WritePng(const std::string& name, int width, int height) const
	{
		const std::vector<uint8_t> png = EncodePng(width, height, 90);
		WriteAsset(name, std::string(png.begin(), png.end()));
	}

	Ref<MeshSource> Import(const std::string& name) const { return AssimpMeshImporter(AssetPath(name)).ImportToMeshSource(); }

	Ref<MaterialAsset> MaterialOf(const MeshSource& source, uint32_t slot) const
	{
		return slot < source.GetMaterials().size() ? AssetManager::GetAsset<MaterialAsset>(source.GetMaterials()[slot]) : nullptr;
	}

	std::filesystem::path m_Folder;
	Ref<Project> m_Project;
	Ref<EditorAssetManager> m_Manager;
};

TEST_F(MeshImportGpuTest, SkinnedGltfGivesSubmeshesNodesNormalisedWeightsAndItsEmbeddedTexture)
{
	Log::SetTagDetails("Animation", { true, Log::Level::Info });
	WriteAsset("Skinned.gltf", SkinnedGltf());
	const Ref<MeshSource> source = Import("Skinned.gltf");
	ASSERT_TRUE(source);
	const std::string log = LogSinceStart();

	// The point mesh has no triangle vertices: the third mesh follows the first directly.
	const std::vector<Submesh>& submeshes = source->GetSubmeshes();
	ASSERT_EQ(submeshes.size(), 2u);
	EXPECT_EQ(submeshes[0].MeshName, "First");
	EXPECT_EQ(submeshes[1].MeshName, "Third");
	EXPECT_EQ(submeshes[1].BaseVertex, submeshes[0].VertexCount);
	EXPECT_EQ(submeshes[1].BaseIndex, 3u);
	EXPECT_EQ(source->GetVertices().size(), 6u);
	EXPECT_EQ(source->GetTriangleCache(1).size(), 1u);
	EXPECT_TRUE(submeshes[0].IsRigged && submeshes[1].IsRigged);
	EXPECT_EQ(submeshes[0].NodeName, "A");
	EXPECT_EQ(submeshes[1].NodeName, "B");

	const std::vector<MeshNode>& nodes = source->GetNodes();
	ASSERT_EQ(nodes.size(), 4u);
	const std::vector<std::string> names = { "root", "A", "A1", "B" };
	const std::vector<uint32_t> parents = { 0xFFFFFFFF, 0, 1, 0 };
	for (size_t node = 0; node < nodes.size(); ++node)
	{
		EXPECT_EQ(nodes[node].Name, names[node]);
		EXPECT_EQ(nodes[node].Parent, parents[node]) << names[node];
	}
	// The first mesh's node moves it one unit up Z.
	EXPECT_EQ(source->GetBoundingBox().Min, glm::vec3(0, 0, 0));
	EXPECT_EQ(source->GetBoundingBox().Max, glm::vec3(3, 1, 1));

	ASSERT_TRUE(source->HasSkeleton());
	EXPECT_EQ(source->GetSkeleton()->GetBoneNames(), (std::vector<std::string>{ "A", "A1" }));
	EXPECT_EQ(source->GetSkeleton()->GetParentBoneIndex(1), 0u);
	// Both meshes are weighted by bone A: one entry per bone.
	ASSERT_EQ(source->GetBoneInfo().size(), 2u);
	EXPECT_NE(source->GetBoneInfo()[0].BoneIndex, source->GetBoneInfo()[1].BoneIndex);
	ASSERT_EQ(source->GetBoneInfluences().size(), 6u);
	const BoneInfluence& blended = source->GetBoneInfluences()[submeshes[1].BaseVertex];
	EXPECT_FLOAT_EQ(blended.Weights[0], 1.0f / 3.0f);
	EXPECT_FLOAT_EQ(blended.Weights[1], 2.0f / 3.0f);
	EXPECT_EQ(blended.Weights[2], 0.0f);
	EXPECT_EQ(Count(log, "Vertex bone weight is out of range"), 1u) << log;
	EXPECT_NE(log.find("Skeleton  found in mesh file"), std::string::npos);

	const Ref<MaterialAsset> textured = MaterialOf(*source, submeshes[1].MaterialIndex);
	ASSERT_TRUE(textured);
	EXPECT_EQ(textured->GetAlbedoColor(), glm::vec3(1.0f));
	const AssetHandle albedo = textured->GetAlbedoMapHandle();
	EXPECT_TRUE(m_Manager->IsMemoryAsset(albedo));
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(albedo);
	ASSERT_TRUE(texture);
	EXPECT_EQ(texture->GetSize(), glm::uvec2(4, 2));
	EXPECT_NE(albedo, Utils::GetOrCreateErrorTextureHandle());
	const Ref<MaterialAsset> plain = MaterialOf(*source, submeshes[0].MaterialIndex);
	ASSERT_TRUE(plain);
	EXPECT_EQ(plain->GetAlbedoMapHandle(), 0u);

	// The GPU form: 28-byte vertices, 12-byte triangles, 32-byte influences.
	EXPECT_EQ(source->GetVertexBuffer()->GetSize(), 6u * 28u);
	EXPECT_EQ(source->GetIndexBuffer()->GetSize(), 2u * 12u);
	EXPECT_EQ(source->GetBoneInfluenceBuffer()->GetSize(), 6u * 32u);
}

// A mesh without vertices keeps an empty submesh in its place, logs why, and neither moves the
// next mesh's ranges nor widens the bounds; a face that is not a triangle is left out unread; a
// quarter turn about Z gives the box of all turned corners.
TEST_F(MeshImportGpuTest, EmptyMeshesAndNonTriangleFacesAreSkippedAndTurnedBoxesStayUpright)
{
	const std::unique_ptr<aiScene> scene = MakeScene(
		{ MakeMesh("First", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 2, 0 }, { 9, 9, 9 } }, { { 0, 1, 2 }, { 0, 3 } }), MakeMesh("Empty", {}),
		  MakeMesh("Third", { { 1, 0, 0 }, { 2, 0, 0 }, { 1, 1, 0 } }) },
		{ glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)), glm::translate(glm::mat4(1.0f), glm::vec3(-50, -50, -50)) });
	const size_t appLogStart = TestSupport::ReadLogFile("APP.log").size();
	const Ref<MeshSource> source = AssimpMeshImporter::ImportScene(*scene, AssetPath("Scene.obj"));
	ASSERT_TRUE(source);
	const std::string appLog = TestSupport::ReadLogFile("APP.log").substr(appLogStart);

	const std::vector<Submesh>& submeshes = source->GetSubmeshes();
	ASSERT_EQ(submeshes.size(), 3u);
	EXPECT_EQ(submeshes[0].IndexCount, 3u) << "the two-index face is not read";
	EXPECT_EQ(source->GetIndices().size(), 2u);
	EXPECT_EQ(submeshes[1].VertexCount, 0u);
	EXPECT_EQ(submeshes[1].IndexCount, 0u);
	EXPECT_EQ(submeshes[2].BaseVertex, 4u);
	EXPECT_EQ(submeshes[2].BaseIndex, 3u);
	EXPECT_NE(appLog.find("Mesh index 1 with name 'Empty' has no vertex positions - skipping import!"), std::string::npos) << appLog;
	EXPECT_NE(appLog.find("Mesh index 1 with name 'Empty' has no vertex normals"), std::string::npos);

	// First turned a quarter about Z: x in [-9, 0], y in [0, 9]; Third as it is; the empty mesh's
	// node far away adds nothing.
	const AABB& bounds = source->GetBoundingBox();
	EXPECT_TRUE(bounds.IsValid());
	for (int axis = 0; axis < 3; ++axis)
	{
		EXPECT_NEAR(bounds.Min[axis], glm::vec3(-9, 0, 0)[axis], 1e-5f) << axis;
		EXPECT_NEAR(bounds.Max[axis], glm::vec3(2, 9, 9)[axis], 1e-5f) << axis;
	}
	// A scene without materials gets the default one.
	ASSERT_EQ(source->GetMaterials().size(), 1u);
	EXPECT_EQ(MaterialOf(*source, 0)->GetMaterial()->GetName(), "Vorna-Default");
}

// An OBJ with a line beside its triangle: Assimp drops the line mesh, the triangle imports, and the
// material's map at textures/wood.png is found as wood.png beside the model.
TEST_F(MeshImportGpuTest, ObjLinesAreDroppedAndMapsFallBackToTheFileName)
{
	WritePng("wood.png", 8, 4);
	WriteAsset("Crate.mtl", "newmtl Wood\nKd 0.5 0.003 1\nmap_Kd textures/wood.png\n\nnewmtl Bare\nKd 0.5 0.003 1\n");
	WriteAsset("Crate.obj", "mtllib Crate.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nusemtl Wood\nf 1 2 3\nusemtl Bare\nl 1 4\n");
	const Ref<MeshSource> source = Import("Crate.obj");
	ASSERT_TRUE(source);
	ASSERT_EQ(source->GetSubmeshes().size(), 1u);
	EXPECT_EQ(source->GetIndices().size(), 1u);
	EXPECT_EQ(source->GetBoundingBox().Max, glm::vec3(1, 1, 0));

	const Ref<MaterialAsset> wood = MaterialOf(*source, source->GetSubmeshes()[0].MaterialIndex);
	ASSERT_TRUE(wood);
	const Ref<Texture2D> map = AssetManager::GetAsset<Texture2D>(wood->GetAlbedoMapHandle());
	ASSERT_TRUE(map);
	EXPECT_FALSE(map->UsesErrorTexture());
	EXPECT_EQ(map->GetSize(), glm::uvec2(8, 4));
	EXPECT_EQ(wood->GetAlbedoColor(), glm::vec3(1.0f));

	// The bare material's diffuse colour is gamma-encoded.
	for (AssetHandle handle : source->GetMaterials())
	{
		const Ref<MaterialAsset> material = AssetManager::GetAsset<MaterialAsset>(handle);
		if (material->GetMaterial()->GetName() != "Bare")
			continue;
		EXPECT_NEAR(material->GetAlbedoColor().r, 0.7149f, 1e-3f);
		EXPECT_NEAR(material->GetAlbedoColor().g, 0.0388f, 1e-3f);
		// No roughness or metalness key: the import's own defaults.
		EXPECT_FLOAT_EQ(material->GetRoughness(), 0.4f);
		EXPECT_FLOAT_EQ(material->GetMetalness(), 0.0f);
		EXPECT_EQ(material->GetAlbedoMapHandle(), 0u);
	}
}

// Embedded images decode whatever the case of their hint, "jpeg" included; an image that does
// not decode gets the one error texture, the same handle in every import.
TEST_F(MeshImportGpuTest, EmbeddedHintsDecodeAndFailuresShareTheErrorTexture)
{
	const std::vector<uint8_t> png = EncodePng(2, 3, 10);
	const std::vector<std::string> hints = { "png", "jpg", "jpeg", "PNG", "png" };
	const auto makeScene = [&] {
		std::unique_ptr<aiScene> scene = MakeScene({ MakeMesh("Quad", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }) });
		scene->mNumTextures = unsigned(hints.size());
		scene->mTextures = new aiTexture*[hints.size()];
		scene->mNumMaterials = unsigned(hints.size());
		scene->mMaterials = new aiMaterial*[hints.size()];
		for (size_t index = 0; index < hints.size(); ++index)
		{
			auto* texture = new aiTexture;
			// The last one holds bytes that are no image.
			const size_t size = index + 1 < hints.size() ? png.size() : 16;
			texture->mWidth = unsigned(size);
			texture->pcData = new aiTexel[(png.size() + 3) / 4];
			std::memcpy(texture->pcData, png.data(), png.size());
			if (index + 1 == hints.size())
				std::memset(texture->pcData, 0x5A, size);
			std::strncpy(texture->achFormatHint, hints[index].c_str(), HINTMAXTEXTURELEN - 1);
			scene->mTextures[index] = texture;
			auto* material = new aiMaterial;
			const aiString path(fmt::format("*{}", index));
			material->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
			scene->mMaterials[index] = material;
		}
		return scene;
	};

	const Ref<MeshSource> first = AssimpMeshImporter::ImportScene(*makeScene(), AssetPath("Embedded.gltf"));
	const Ref<MeshSource> second = AssimpMeshImporter::ImportScene(*makeScene(), AssetPath("Embedded.gltf"));
	const AssetHandle errorTexture = Utils::GetOrCreateErrorTextureHandle();
	ASSERT_TRUE(AssetManager::GetAsset<Texture2D>(errorTexture));
	for (const Ref<MeshSource>& source : { first, second })
	{
		ASSERT_EQ(source->GetMaterials().size(), hints.size());
		for (size_t index = 0; index < hints.size(); ++index)
		{
			const AssetHandle map = MaterialOf(*source, uint32_t(index))->GetAlbedoMapHandle();
			if (index + 1 == hints.size())
			{
				EXPECT_EQ(map, errorTexture);
				continue;
			}
			const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(map);
			ASSERT_TRUE(texture) << hints[index];
			EXPECT_EQ(texture->GetSize(), glm::uvec2(2, 3)) << hints[index];
		}
	}
	EXPECT_EQ(Count(LogSinceStart(), "Failed to decode embedded png texture '*4'"), 2u);
}

// Material keys and raw embedded texels: Assimp's blue-green-red-alpha texels are put in RGBA
// order for a map, and a shininess map becomes a roughness map with its colour bytes turned over
// (in their stored order); a roughness map wins over a shininess one.
TEST_F(MeshImportGpuTest, MaterialKeysAndRawTexelsBecomeParametersAndMaps)
{
	std::unique_ptr<aiScene> scene = MakeScene({ MakeMesh("Quad", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }) });
	auto* texture = new aiTexture;
	texture->mWidth = 2;
	texture->mHeight = 1;
	texture->pcData = new aiTexel[2];
	texture->pcData[0] = { 10, 20, 30, 40 };   // b, g, r, a
	texture->pcData[1] = { 200, 100, 50, 255 };
	std::strncpy(texture->achFormatHint, "rgba8888", HINTMAXTEXTURELEN - 1);
	scene->mNumTextures = 1;
	scene->mTextures = new aiTexture*[1]{ texture };

	const aiString embedded("*0");
	const auto makeMaterial = [&](float reflectivity, bool roughnessMap) {
		auto* material = new aiMaterial;
		const aiColor4D emissive(0.2f, 0.9f, 0.9f, 1.0f);
		material->AddProperty(&emissive, 1, AI_MATKEY_COLOR_EMISSIVE);
		material->AddProperty(&reflectivity, 1, AI_MATKEY_REFLECTIVITY);
		material->AddProperty(&embedded, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
		material->AddProperty(&embedded, AI_MATKEY_TEXTURE(aiTextureType_SHININESS, 0));
		if (roughnessMap)
			material->AddProperty(&embedded, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE_ROUGHNESS, 0));
		return material;
	};
	scene->mNumMaterials = 2;
	scene->mMaterials = new aiMaterial*[2]{ makeMaterial(0.9f, false), makeMaterial(0.89f, true) };

	const Ref<MeshSource> source = AssimpMeshImporter::ImportScene(*scene, AssetPath("Raw.fbx"));
	const Ref<MaterialAsset> shiny = MaterialOf(*source, 0);
	const Ref<MaterialAsset> rough = MaterialOf(*source, 1);
	ASSERT_TRUE(shiny && rough);
	EXPECT_FLOAT_EQ(shiny->GetEmission(), 0.2f);
	EXPECT_FLOAT_EQ(shiny->GetMetalness(), 1.0f) << "reflectivity 0.9";
	EXPECT_FLOAT_EQ(rough->GetMetalness(), 0.0f) << "reflectivity 0.89";
	EXPECT_FLOAT_EQ(shiny->GetRoughness(), 1.0f) << "a roughness map sets roughness 1";

	const auto texels = [this](AssetHandle handle) {
		const Ref<Texture2D> map = AssetManager::GetAsset<Texture2D>(handle);
		EXPECT_TRUE(map && map->GetImage());
		return map && map->GetImage() ? ReadLevel(*map->GetImage(), 0) : std::vector<uint8_t>();
	};
	EXPECT_EQ(texels(shiny->GetAlbedoMapHandle()), (std::vector<uint8_t>{ 30, 20, 10, 40, 50, 100, 200, 255 }));
	EXPECT_EQ(texels(shiny->GetRoughnessMapHandle()), (std::vector<uint8_t>{ 245, 235, 225, 40, 55, 155, 205, 255 }));
	EXPECT_EQ(texels(rough->GetRoughnessMapHandle()), texels(rough->GetAlbedoMapHandle()));
}

// Loading the asset again removes the materials and textures of its previous import.
TEST_F(MeshImportGpuTest, ReimportRemovesThePreviousImportsMaterialsAndTextures)
{
	WriteAsset("Skinned.gltf", SkinnedGltf());
	const AssetHandle handle = m_Manager->ImportAsset(AssetPath("Skinned.gltf"));
	const Ref<MeshSource> before = AssetManager::GetAsset<MeshSource>(handle);
	ASSERT_TRUE(before);
	const std::vector<AssetHandle> previous = before->GetImportedAssets();
	ASSERT_FALSE(previous.empty());
	for (AssetHandle asset : previous)
		EXPECT_TRUE(m_Manager->IsMemoryAsset(asset));

	ASSERT_TRUE(m_Manager->ReloadData(handle));
	const Ref<MeshSource> after = AssetManager::GetAsset<MeshSource>(handle);
	ASSERT_NE(after, before);
	for (AssetHandle asset : previous)
		EXPECT_FALSE(m_Manager->IsMemoryAsset(asset));
	for (AssetHandle asset : after->GetImportedAssets())
		EXPECT_TRUE(m_Manager->IsMemoryAsset(asset));
	EXPECT_EQ(after->GetImportedAssets().size(), previous.size());
}

// Bones B1 .. B5 in a chain under an armature, each weighting vertex 0 by 0.2, and a bone whose
// only weight is negligible: the first four weights are kept and normalised, the fifth is dropped
// with one warning, and the negligible bone gets no entry. The skeleton sits where the nodes above
// its first bone put it.
TEST_F(MeshImportGpuTest, AFifthWeightIsDroppedAndTheSkeletonSitsUnderItsAncestors)
{
	aiMesh* mesh = MakeMesh("Skin", { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } });
	const std::vector<std::string> bones = { "B1", "B2", "B3", "B4", "B5", "Tiny" };
	mesh->mNumBones = unsigned(bones.size());
	mesh->mBones = new aiBone*[bones.size()];
	for (size_t index = 0; index < bones.size(); ++index)
	{
		auto* bone = new aiBone;
		bone->mName = bones[index].c_str();
		bone->mNumWeights = 1;
		bone->mWeights = new aiVertexWeight[1];
		bone->mWeights[0] = index < 5 ? aiVertexWeight(0, 0.2f) : aiVertexWeight(1, 1e-7f);
		mesh->mBones[index] = bone;
	}
	std::unique_ptr<aiScene> scene = MakeScene({ mesh }, { glm::mat4(1.0f) });
	aiNode* root = scene->mRootNode;
	root->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(), aiVector3D(1, 2, 3));
	// root -> { node0 (the mesh), Armature -> B1 -> { B2 -> B3 -> B4 -> B5, Tiny } }
	auto* armature = new aiNode("Armature");
	armature->mTransformation = aiMatrix4x4(aiVector3D(2, 2, 2), aiQuaternion(), aiVector3D(0, 0, 0));
	aiNode* children[] = { root->mChildren[0], armature };
	delete[] root->mChildren;
	root->mChildren = nullptr;
	root->mNumChildren = 0;
	root->addChildren(2, children);
	aiNode* parent = armature;
	aiNode* first = nullptr;
	for (const char* name : { "B1", "B2", "B3", "B4", "B5" })
	{
		auto* node = new aiNode(name);
		parent->addChildren(1, &node);
		first = first ? first : node;
		parent = node;
	}
	auto* tiny = new aiNode("Tiny");
	first->addChildren(1, &tiny);

	const Ref<MeshSource> source = AssimpMeshImporter::ImportScene(*scene, AssetPath("Chain.fbx"));
	ASSERT_TRUE(source && source->HasSkeleton());
	EXPECT_EQ(source->GetSkeleton()->GetBoneNames(), bones);
	EXPECT_EQ(source->GetSkeleton()->GetParentBoneIndex(5), 0u);
	const glm::mat4 expected = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), glm::vec3(2.0f));
	EXPECT_EQ(source->GetSkeletonTransform(), expected);

	ASSERT_EQ(source->GetBoneInfo().size(), 5u);
	const BoneInfluence& influence = source->GetBoneInfluences()[0];
	for (int slot = 0; slot < 4; ++slot)
	{
		EXPECT_FLOAT_EQ(influence.Weights[slot], 0.25f);
		EXPECT_EQ(source->GetBoneInfo()[influence.BoneInfoIndices[slot]].BoneIndex, uint32_t(slot));
	}
	EXPECT_EQ(source->GetBoneInfluences()[1].Weights[0], 0.0f);
	EXPECT_EQ(Count(LogSinceStart(), "Vertex has more than four bones affecting it"), 1u);
}

// On the asset thread: the import's textures are decoded there and uploaded at the next frame
// start; a background reload removes the previous import's materials and textures.
TEST_F(MeshImportGpuTest, TheAssetThreadImportsAndReimportsWithTexturesUploadedNextFrame)
{
	WriteAsset("Skinned.gltf", SkinnedGltf());
	const AssetHandle handle = m_Manager->ImportAsset(AssetPath("Skinned.gltf"));
	const auto runFramesUntil = [this](const std::function<bool()>& done) {
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!done() && std::chrono::steady_clock::now() < deadline)
		{
			m_Application->ProcessEvents();
			m_Manager->SyncWithAssetThread();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return done();
	};
	ASSERT_TRUE(runFramesUntil([&] { return m_Manager->GetAssetAsync(handle).IsReady; }));
	const Ref<MeshSource> source = AssetManager::GetAsset<MeshSource>(handle);
	ASSERT_TRUE(source);
	const Ref<MaterialAsset> textured = MaterialOf(*source, source->GetSubmeshes()[1].MaterialIndex);
	ASSERT_TRUE(textured);
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(textured->GetAlbedoMapHandle());
	ASSERT_TRUE(texture);
	Renderer::BeginFrame();
	ASSERT_TRUE(texture->GetImage() && texture->GetImage()->GetHandle());
	EXPECT_EQ(texture->GetSize(), glm::uvec2(4, 2));

	const std::vector<AssetHandle> previous = source->GetImportedAssets();
	m_Manager->ReloadDataAsync(handle);
	ASSERT_TRUE(runFramesUntil([&] { return AssetManager::GetAsset<MeshSource>(handle) != source; }));
	for (AssetHandle asset : previous)
		EXPECT_FALSE(m_Manager->IsMemoryAsset(asset));
	for (AssetHandle asset : AssetManager::GetAsset<MeshSource>(handle)->GetImportedAssets())
		EXPECT_TRUE(m_Manager->IsMemoryAsset(asset));
}

TEST_F(MeshImportGpuTest, UnreadableFilesGiveNoSource)
{
	WriteAsset("Broken.gltf", "{ not a model");
	EXPECT_FALSE(Import("Broken.gltf"));
	EXPECT_FALSE(Import("Missing.obj"));
	EXPECT_EQ(Count(LogSinceStart(), "Failed to load mesh file: "), 2u);
	EXPECT_EQ(AssimpMeshImporter(AssetPath("Missing.obj")).GetAnimationCount(), 0u);
}

// Importers made on two threads at once install Assimp's logger once, and its messages reach the
// engine log under "Assimp".
TEST_F(MeshImportGpuTest, AssimpsLoggerIsInstalledOnceAcrossThreads)
{
	Log::SetTagDetails("Assimp", { true, Log::Level::Warn });
	std::thread other([] { AssimpMeshImporter importer("unused.obj"); });
	AssimpMeshImporter importer("unused.obj");
	other.join();
	ASSERT_FALSE(Assimp::DefaultLogger::isNullLogger());
	Assimp::DefaultLogger::get()->warn("probe message");
	EXPECT_NE(LogSinceStart().find("probe message"), std::string::npos);
}

TEST(AssimpAnimationImporterTest, ClipNamesAreSanitisedAndLookedUpByThem)
{
	aiScene scene;
	scene.mNumAnimations = 3;
	scene.mAnimations = new aiAnimation*[3];
	const char* names[] = { "Armature|Walk", "Run", "Rig|Pose|Walk" };
	for (int index = 0; index < 3; ++index)
	{
		scene.mAnimations[index] = new aiAnimation;
		scene.mAnimations[index]->mName = names[index];
	}
	EXPECT_EQ(AssimpAnimationImporter::GetAnimationNames(&scene), (std::vector<std::string>{ "Walk", "Run", "Walk" }));
	EXPECT_EQ(AssimpAnimationImporter::GetAnimationIndex(&scene, "Walk"), 0u);
	EXPECT_EQ(AssimpAnimationImporter::GetAnimationIndex(&scene, "Run"), 1u);
	EXPECT_EQ(AssimpAnimationImporter::GetAnimationIndex(&scene, "Armature|Walk"), 0xFFFFFFFFu);
	EXPECT_TRUE(AssimpAnimationImporter::GetAnimationNames(nullptr).empty());
	EXPECT_EQ(AssimpAnimationImporter::ImportSkeleton(nullptr), nullptr);
	EXPECT_EQ(AssimpAnimationImporter::GetSkeletonTransform(nullptr, nullptr), glm::mat4(1.0f));
}

} // namespace

} // namespace Vorna
