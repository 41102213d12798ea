#include "Vorna/Asset/MujocoScenePackRegion.h"
#include "Vorna/Asset/MujocoSceneSerializer.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Serialization/MemoryStreamReader.h"

#include "Asset/AssetSerializerFixture.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

#include <cstring>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

// A root model that includes a second model file and uses an OBJ mesh, in a subfolder of the
// asset folder, each file named relative to the root file's folder.
const char* const RootModel = R"(<mujoco model="packed">
  <include file="parts/arm.xml"/>
  <asset>
    <mesh name="tetra" file="meshes/tetra.obj"/>
  </asset>
  <worldbody>
    <body name="base" pos="0 0 1">
      <freejoint/>
      <geom type="mesh" mesh="tetra"/>
    </body>
  </worldbody>
</mujoco>
)";

const char* const IncludedModel = R"(<mujoco>
  <worldbody>
    <body name="arm" pos="1 0 0">
      <joint type="hinge" axis="0 0 1"/>
      <geom type="capsule" size="0.05 0.2"/>
      <geom type="sphere" size="0.1" pos="0 0 0.3"/>
    </body>
  </worldbody>
</mujoco>
)";

const char* const TetraMesh = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

// What an independent reader of the region finds: the layout written out field by field.
struct ParsedRegion
{
	uint16_t Version = 0;
	uint16_t Reserved = 0;
	std::string RootPath;
	uint64_t DataSize = 0;
	std::vector<MujocoVFS::PackedFileEntry> Files;
	std::string Data;
};

ParsedRegion Parse(const std::string& bytes)
{
	size_t at = 4;
	auto take = [&](auto& value) {
		std::memcpy(&value, bytes.data() + at, sizeof(value));
		at += sizeof(value);
	};
	auto takeString = [&] {
		uint64_t length = 0;
		take(length);
		std::string text = bytes.substr(at, length);
		at += length;
		return text;
	};
	ParsedRegion region;
	uint32_t count = 0;
	take(region.Version);
	take(region.Reserved);
	take(count);
	region.RootPath = takeString();
	take(region.DataSize);
	for (uint32_t i = 0; i < count; ++i)
	{
		MujocoVFS::PackedFileEntry entry;
		entry.Name = takeString();
		take(entry.Offset);
		take(entry.Size);
		region.Files.push_back(entry);
	}
	region.Data = bytes.substr(at);
	return region;
}

class MujocoSceneSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	void WriteModel()
	{
		WriteAssetFile("Robots/packed.xml", RootModel);
		WriteAssetFile("Robots/parts/arm.xml", IncludedModel);
		WriteAssetFile("Robots/meshes/tetra.obj", TetraMesh);
	}

	// The region of the model at `path` (relative to the asset folder), as the serializer packs it.
	std::optional<std::string> PackRegion(const fs::path& path)
	{
		std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(AssetFolder() / path, m_Project->GetConfig().ProjectDirectory);
		if (!pack)
			return std::nullopt;
		return WriteRegion(path, *pack);
	}

	std::string WriteRegion(const fs::path& rootPath, const MujocoScenePack& pack)
	{
		const fs::path file = m_Root / "Region.bin";
		{
			FileStreamWriter stream(file);
			EXPECT_TRUE(MujocoScenePackRegion::Write(stream, rootPath, pack));
			EXPECT_TRUE(stream.Close());
		}
		return TestSupport::ReadTextFile(file);
	}

	// The asset the serializer reads from `bytes` placed in a pack after a few other bytes.
	Ref<Asset> ReadAsset(const std::string& bytes)
	{
		const fs::path file = m_Root / "Pack.bin";
		std::ofstream(file, std::ios::binary) << "pad" << bytes;
		FileStreamReader reader(file);
		return MujocoSceneSerializer().DeserializeFromAssetPack(reader, { 3, bytes.size(), AssetType::MujocoScene, 0, 0 });
	}

	static Buffer Bytes(const std::string& text)
	{
		Buffer buffer;
		buffer.Allocate(text.size());
		buffer.Write(text.data(), text.size());
		return buffer;
	}
};

TEST_F(MujocoSceneSerializerTest, TheRegionOfAModelWithAnIncludeAndAMeshRebuildsTheSameModel)
{
	WriteModel();
	const std::optional<std::string> bytes = PackRegion("Robots/../Robots/packed.xml");
	ASSERT_TRUE(bytes);

	const ParsedRegion region = Parse(*bytes);
	EXPECT_EQ(bytes->substr(0, 4), "MJVP");
	EXPECT_EQ(region.Version, 1);
	EXPECT_EQ(region.Reserved, 0);
	EXPECT_EQ(region.RootPath, "Robots/packed.xml");
	std::map<std::string, std::string> expectedFiles = { { "packed.xml", RootModel }, { "parts/arm.xml", IncludedModel }, { "meshes/tetra.obj", TetraMesh } };
	ASSERT_EQ(region.Files.size(), expectedFiles.size());
	uint64_t offset = 0;
	uint64_t tableSize = 0;
	for (const MujocoVFS::PackedFileEntry& file : region.Files)
	{
		SCOPED_TRACE(file.Name);
		EXPECT_EQ(file.Offset, offset);
		ASSERT_TRUE(expectedFiles.contains(file.Name));
		EXPECT_EQ(region.Data.substr(file.Offset, file.Size), expectedFiles[file.Name]);
		offset += file.Size;
		tableSize += 8 + file.Name.size() + 16;
	}
	EXPECT_EQ(region.DataSize, offset);
	EXPECT_EQ(bytes->size(), 12 + (8 + region.RootPath.size()) + 8 + tableSize + region.DataSize);

	const Ref<Asset> asset = ReadAsset(*bytes);
	ASSERT_TRUE(asset);
	const mjModel* packed = asset.As<MujocoSceneAsset>()->GetModel();
	ASSERT_NE(packed, nullptr);
	char error[1000] = "";
	mjModel* fromDisk = mj_loadXML((AssetFolder() / "Robots/packed.xml").c_str(), nullptr, error, sizeof(error));
	ASSERT_NE(fromDisk, nullptr) << error;
	EXPECT_EQ(packed->nq, fromDisk->nq);
	EXPECT_EQ(packed->nbody, fromDisk->nbody);
	EXPECT_EQ(packed->ngeom, fromDisk->ngeom);
	EXPECT_EQ(packed->nmesh, 1);
	mj_deleteModel(fromDisk);
}

TEST_F(MujocoSceneSerializerTest, AOneFileModelGivesTheRegionSizeTheLayoutAdds)
{
	std::string model = "<mujoco><worldbody><geom size=\"0.1\"/></worldbody></mujoco>";
	model += std::string(100 - model.size() - 1, ' ') + "\n";
	ASSERT_EQ(model.size(), 100u);
	WriteAssetFile("Robots/arm.xml", model);

	const std::optional<std::string> bytes = PackRegion("Robots/arm.xml");
	ASSERT_TRUE(bytes);
	// Head 12, root path 8 + 14, data size 8, one record 8 + 7 + 16, data 100.
	EXPECT_EQ(bytes->size(), 173u);
	EXPECT_EQ(Parse(*bytes).DataSize, 100u);
	EXPECT_EQ(Parse(*bytes).Files, (std::vector<MujocoVFS::PackedFileEntry>{ { "arm.xml", 0, 100 } }));
}

TEST_F(MujocoSceneSerializerTest, FilesFollowEachOtherInTheDataBlock)
{
	Buffer blob = Bytes(std::string(10, 'a') + std::string(20, 'b'));
	const MujocoScenePack pack("scene.xml", { { "scene.xml", 0, 10 }, { "mesh.obj", 10, 20 } }, blob);
	const ParsedRegion region = Parse(WriteRegion("scene.xml", pack));
	EXPECT_EQ(region.DataSize, 30u);
	ASSERT_EQ(region.Files.size(), 2u);
	EXPECT_EQ(region.Files[0].Offset, 0u);
	EXPECT_EQ(region.Files[1].Offset, 10u);
	EXPECT_EQ(region.Data, std::string(10, 'a') + std::string(20, 'b'));
}

TEST_F(MujocoSceneSerializerTest, PackingRefusesAMissingEmptyOrOutsideDependency)
{
	struct Case
	{
		const char* Name;
		const char* MeshPath; // in the root model, relative to Assets/Robots
		const char* WrittenAt; // relative to the project folder; null: not written
		const char* Contents;
		const char* Message;
	};
	const Case cases[] = {
		{ "missing", "meshes/tetra.obj", nullptr, "", "MuJoCo dependency missing" },
		{ "empty", "meshes/tetra.obj", "Assets/Robots/meshes/tetra.obj", "", "Failed to read MuJoCo dependency" },
		{ "outside the project", "../../../Shared/tetra.obj", "../Shared/tetra.obj", TetraMesh, "outside the project folder" },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		fs::remove_all(AssetFolder() / "Robots");
		std::string model = RootModel;
		model.replace(model.find("meshes/tetra.obj"), std::strlen("meshes/tetra.obj"), test.MeshPath);
		WriteAssetFile("Robots/packed.xml", model);
		WriteAssetFile("Robots/parts/arm.xml", IncludedModel);
		if (test.WrittenAt)
			WriteAssetFile(fs::path("..") / test.WrittenAt, test.Contents);
		const size_t logBefore = AppLog().size();
		EXPECT_FALSE(PackRegion("Robots/packed.xml"));
		EXPECT_NE(AppLog().find(test.Message, logBefore), std::string::npos);
	}
}

TEST_F(MujocoSceneSerializerTest, AFolderAboveTheModelButInsideTheProjectStaysAllowed)
{
	std::string model = RootModel;
	model.replace(model.find("meshes/tetra.obj"), std::strlen("meshes/tetra.obj"), "../meshes/tetra.obj");
	WriteAssetFile("Robots/packed.xml", model);
	WriteAssetFile("Robots/parts/arm.xml", IncludedModel);
	WriteAssetFile("meshes/tetra.obj", TetraMesh);

	const std::optional<std::string> bytes = PackRegion("Robots/packed.xml");
	ASSERT_TRUE(bytes);
	const Ref<Asset> asset = ReadAsset(*bytes);
	ASSERT_TRUE(asset);
	EXPECT_NE(asset.As<MujocoSceneAsset>()->GetModel(), nullptr);
}

TEST_F(MujocoSceneSerializerTest, TheHeaderDecidesWhatIsRead)
{
	WriteModel();
	const std::string good = *PackRegion("Robots/packed.xml");
	auto patched = [&](size_t at, std::string_view bytes) {
		std::string copy = good;
		copy.replace(at, bytes.size(), bytes);
		return copy;
	};
	EXPECT_TRUE(ReadAsset(patched(6, std::string("\x07\x00", 2)))) << "the reserved field is not checked";
	EXPECT_FALSE(ReadAsset(patched(4, std::string("\x02\x00", 2))));
	EXPECT_NE(AppLog().find("Unsupported MuJoCo scene pack version: 2"), std::string::npos);
	EXPECT_FALSE(ReadAsset(patched(0, "MJVQ")));
	EXPECT_NE(AppLog().find("Invalid MuJoCo scene pack magic (expected 1347832397, got 1364609613)"), std::string::npos);
}

TEST_F(MujocoSceneSerializerTest, CutOrHostileRegionsAreRefusedWithoutReadingPastThem)
{
	WriteModel();
	const std::string good = *PackRegion("Robots/packed.xml");
	const ParsedRegion parsed = Parse(good);
	const size_t dataSizeAt = 12 + 8 + parsed.RootPath.size();
	const size_t firstRecordAt = dataSizeAt + 8;
	const size_t firstOffsetAt = firstRecordAt + 8 + parsed.Files[0].Name.size();

	auto withValue = [&](size_t at, auto value) {
		std::string copy = good;
		std::memcpy(copy.data() + at, &value, sizeof(value));
		return copy;
	};
	struct Case
	{
		const char* Name;
		std::string Bytes;
		uint64_t RegionSize;
	};
	const Case cases[] = {
		{ "cut in the head", good.substr(0, 9), 9 },
		{ "cut in the root path", good.substr(0, 20), 20 },
		{ "cut in the table", good.substr(0, firstOffsetAt + 3), firstOffsetAt + 3 },
		{ "cut in the data", good.substr(0, good.size() - 1), good.size() - 1 },
		{ "a region shorter than its data", good, good.size() - 1 },
		{ "a huge file count", withValue(8, uint32_t(0xFFFFFFFF)), good.size() },
		{ "a huge root path length", withValue(12, uint64_t(1) << 60), good.size() },
		{ "a huge data size", withValue(dataSizeAt, uint64_t(1) << 62), good.size() },
		{ "a huge path length", withValue(firstRecordAt, uint64_t(0xFFFFFFFFFFFFFF00)), good.size() },
		{ "an offset past the data", withValue(firstOffsetAt, parsed.DataSize), good.size() },
		{ "an offset that wraps", withValue(firstOffsetAt, uint64_t(0) - 1), good.size() },
		{ "an empty data block", withValue(dataSizeAt, uint64_t(0)), good.size() },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		Buffer buffer(const_cast<char*>(test.Bytes.data()), test.Bytes.size());
		MemoryStreamReader reader(buffer);
		EXPECT_FALSE(MujocoScenePackRegion::Read(reader, test.RegionSize));
	}
}

} // namespace

} // namespace Vorna
