#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/MeshSerializer.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

class MeshSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	// The static mesh the file loads as, or null when it does not.
	Ref<StaticMesh> LoadStatic(const std::string& text, const std::string& file = "Meshes/Crate.vsmesh")
	{
		WriteAssetFile(file, text);
		Ref<Asset> asset;
		if (!StaticMeshSerializer().TryLoadData(Metadata(AssetType::StaticMesh, file), asset))
			return nullptr;
		return asset.As<StaticMesh>();
	}

	std::string SaveStatic(const Ref<StaticMesh>& mesh, const std::string& file = "Meshes/Crate.vsmesh")
	{
		StaticMeshSerializer().Serialize(Metadata(AssetType::StaticMesh, file), mesh);
		return ReadAssetFile(file);
	}
};

struct FileCase
{
	std::string Name;
	std::string Mesh; // the lines under "Mesh:"
	uint64_t Source;
	SubmeshMask Mask;
	std::vector<uint32_t> Submeshes;
	bool GenerateColliders;
};

} // namespace

TEST_F(MeshSerializerTest, MeshFilesLoadTheirSourceSelectionAndColliderFlag)
{
	const std::vector<FileCase> cases = {
		{ "source only", "  MeshSource: 42\n", 42, SubmeshMask::All, { 0 }, false },
		{ "None without a list draws submesh 0", "  MeshSource: 42\n  SubmeshMask: None\n", 42, SubmeshMask::None, { 0 }, false },
		{ "mask names are exact", "  MeshSource: 42\n  SubmeshMask: none\n", 42, SubmeshMask::All, { 0 }, false },
		{ "any other mask text is All", "  MeshSource: 42\n  SubmeshMask: Some\n  SubmeshIndices: [1]\n", 42, SubmeshMask::All, { 1 }, false },
		{ "an empty list alone is All", "  MeshSource: 42\n  SubmeshIndices: []\n", 42, SubmeshMask::All, {}, false },
		{ "a list alone is None", "  MeshSource: 42\n  SubmeshIndices: [2, 0]\n", 42, SubmeshMask::None, { 2, 0 }, false },
		{ "MeshAsset wins over MeshSource", "  MeshAsset: 7\n  MeshSource: 42\n", 7, SubmeshMask::All, { 0 }, false },
		{ "colliders asked for", "  MeshSource: 42\n  GenerateColliders: true\n", 42, SubmeshMask::All, { 0 }, true },
		{ "a collider flag that is no boolean is false", "  MeshSource: 42\n  GenerateColliders: maybe\n", 42, SubmeshMask::All, { 0 }, false },
	};
	for (const FileCase& c : cases)
	{
		m_Manager->RegisteredDependencies.clear();
		const Ref<StaticMesh> mesh = LoadStatic("Mesh:\n" + c.Mesh);
		ASSERT_TRUE(mesh) << c.Name;
		EXPECT_EQ(mesh->Handle, AssetHandle(77)) << c.Name;
		EXPECT_EQ(uint64_t(mesh->GetMeshSource()), c.Source) << c.Name;
		EXPECT_EQ(mesh->GetSubmeshMask(), c.Mask) << c.Name;
		EXPECT_EQ(mesh->GetSubmeshIndices(), c.Submeshes) << c.Name;
		EXPECT_EQ(mesh->GeneratesColliders(), c.GenerateColliders) << c.Name;
		// The mesh reloads with the source it loaded from.
		ASSERT_EQ(m_Manager->RegisteredDependencies.size(), 1u) << c.Name;
		EXPECT_EQ(uint64_t(m_Manager->RegisteredDependencies[0].first), c.Source) << c.Name;
		EXPECT_EQ(m_Manager->RegisteredDependencies[0].second, AssetHandle(77)) << c.Name;
	}

	for (const std::string& refused : { "Other:\n  MeshSource: 42\n", "Mesh:\n  SubmeshMask: All\n", "Mesh:\n  MeshSource: crate\n", "Mesh: [\n" })
		EXPECT_FALSE(LoadStatic(refused)) << refused;
	EXPECT_FALSE(LoadStatic("", "Meshes/Missing.vsmesh"));
}

TEST_F(MeshSerializerTest, SavingWritesSourceMaskAndOnlyWhatItNeeds)
{
	// A map holding only the source saves as source and mask, nothing else.
	EXPECT_EQ(SaveStatic(LoadStatic("Mesh:\n  MeshSource: 42\n")), "Mesh:\n  MeshSource: 42\n  SubmeshMask: All\n");
	EXPECT_EQ(SaveStatic(Ref<StaticMesh>::Create(AssetHandle(42), SubmeshMask::None, std::vector<uint32_t>{ 2, 0 }, false)),
			  "Mesh:\n  MeshSource: 42\n  SubmeshMask: None\n  SubmeshIndices: [2, 0]\n");
	// The list of an All mesh is not saved.
	EXPECT_EQ(SaveStatic(Ref<StaticMesh>::Create(AssetHandle(42), SubmeshMask::All, std::vector<uint32_t>{ 2 }, false)),
			  "Mesh:\n  MeshSource: 42\n  SubmeshMask: All\n");

	// The collider flag survives a save and a reload.
	const Ref<StaticMesh> withColliders = LoadStatic("Mesh:\n  MeshSource: 42\n  GenerateColliders: true\n");
	EXPECT_EQ(SaveStatic(withColliders), "Mesh:\n  MeshSource: 42\n  SubmeshMask: All\n  GenerateColliders: true\n");
	EXPECT_TRUE(LoadStatic(ReadAssetFile("Meshes/Crate.vsmesh"))->GeneratesColliders());

	// Meshes write the same form.
	MeshSerializer().Serialize(Metadata(AssetType::Mesh, "Meshes/Arm.vmesh"), Ref<Mesh>::Create(AssetHandle(9), std::vector<uint32_t>{ 1 }, false));
	EXPECT_EQ(ReadAssetFile("Meshes/Arm.vmesh"), "Mesh:\n  MeshSource: 9\n  SubmeshMask: None\n  SubmeshIndices: [1]\n");
}

TEST_F(MeshSerializerTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone)
{
	// The folder the file would go to is a file.
	WriteAssetFile("Blocked", "not a folder");
	const std::filesystem::path path = AssetFolder() / "Blocked" / "Crate.vsmesh";
	EXPECT_FALSE(WriteMeshFile(path, "Mesh:\n  MeshSource: 1\n"));
	EXPECT_NE(CoreLog().find("Failed to serialize mesh to file '" + path.string() + "'"), std::string::npos);
	EXPECT_EQ(ReadAssetFile("Blocked"), "not a folder");
}

TEST_F(MeshSerializerTest, PacksHoldTheSameText)
{
	const Ref<StaticMesh> mesh = Ref<StaticMesh>::Create(AssetHandle(42), SubmeshMask::None, std::vector<uint32_t>{ 1 }, true);
	const AssetHandle handle = AssetManager::AddMemoryOnlyAsset(mesh);
	const std::filesystem::path path = m_Root / "Meshes.vpack";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(path);
		ASSERT_TRUE(StaticMeshSerializer().SerializeToAssetPack(handle, stream, info));
	}
	FileStreamReader stream(path);
	AssetPackFile::AssetInfo entry;
	entry.PackedOffset = info.Offset;
	entry.PackedSize = info.Size;
	const Ref<StaticMesh> read = StaticMeshSerializer().DeserializeFromAssetPack(stream, entry).As<StaticMesh>();
	ASSERT_TRUE(read);
	EXPECT_EQ(read->GetMeshSource(), AssetHandle(42));
	EXPECT_EQ(read->GetSubmeshMask(), SubmeshMask::None);
	EXPECT_EQ(read->GetSubmeshIndices(), std::vector<uint32_t>{ 1 });
	EXPECT_TRUE(read->GeneratesColliders());
}

} // namespace Vorna
