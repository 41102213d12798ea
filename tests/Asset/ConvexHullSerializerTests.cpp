#include "Vorna/Asset/ConvexHullSerializer.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace Vorna {

namespace {

constexpr uint64_t EmptyFileSize = 51; // 43-byte header, two zero counts
constexpr uint64_t TetrahedronSize = 104; // two counts, 4 vertices of 12 bytes, 12 indices of 4

Decomposition::ConvexHull Tetrahedron()
{
	return { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { 0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3 } };
}

class ConvexHullSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	// An asset with every stored setting away from its default, two regions and two hulls.
	static Ref<ConvexHullAsset> BakedAsset()
	{
		Ref<ConvexHullAsset> asset = Ref<ConvexHullAsset>::Create();
		asset->SourceMesh = 987654321;
		Decomposition::Settings& settings = asset->Settings;
		settings.Backend = Decomposition::Backend::CoACD;
		settings.MaxHulls = 12;
		settings.MaxVerticesPerHull = 64;
		settings.Padding = 0.002f;
		settings.MinOccupancy = 0.25f;
		settings.AutoSubdivisions = 3;
		settings.DetailRegions = { { { 1, 2, 3 }, { 0.5f, 0.5f, 0.25f }, { 0, 1.5f, 0 }, 4 }, {} };
		settings.Threshold = 0.02f;
		settings.VoxelResolution = 1000;
		// Not stored: a load gives the defaults back.
		settings.VHACDMaxVerticesPerHull = 7;
		settings.VolumeErrorPct = 9.0f;
		settings.MaxRecursionDepth = 2;
		settings.VHACDInternalThreading = false;
		settings.ConcurrentBaking = true;
		asset->Hulls = { Tetrahedron(), { { { 5, 5, 5 } }, {} } };
		return asset;
	}

	std::string Bytes(const char* name) const { return ReadAssetFile(name); }

	Ref<Asset> Load(const char* name)
	{
		Ref<Asset> asset;
		return m_Serializer.TryLoadData(Metadata(AssetType::ConvexHull, name), asset) ? asset : nullptr;
	}

	ConvexHullSerializer m_Serializer;
};

TEST_F(ConvexHullSerializerTest, AnEmptyAssetIs51BytesAndEachHullAddsItsArrays)
{
	Ref<ConvexHullAsset> asset = Ref<ConvexHullAsset>::Create();
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Empty.vchull"), asset);
	const std::string empty = Bytes("Empty.vchull");
	ASSERT_EQ(empty.size(), EmptyFileSize);
	EXPECT_EQ(empty.substr(0, 4), "VHCH");
	uint16_t version = 0;
	std::memcpy(&version, empty.data() + 4, sizeof(version));
	EXPECT_EQ(version, 1);

	asset->Hulls.push_back(Tetrahedron());
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "One.vchull"), asset);
	EXPECT_EQ(Bytes("One.vchull").size(), EmptyFileSize + TetrahedronSize);
}

TEST_F(ConvexHullSerializerTest, StoredValuesRoundTripAndTheOthersLoadAtTheirDefaults)
{
	const Ref<ConvexHullAsset> baked = BakedAsset();
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Arm.vchull"), baked);
	const Ref<Asset> loaded = Load("Arm.vchull");
	ASSERT_TRUE(loaded);
	EXPECT_EQ(loaded->Handle, 77u);
	const Ref<ConvexHullAsset> read = loaded.As<ConvexHullAsset>();
	EXPECT_EQ(read->SourceMesh, baked->SourceMesh);
	EXPECT_EQ(read->Hulls, baked->Hulls);

	Decomposition::Settings expected = baked->Settings;
	const Decomposition::Settings defaults;
	expected.VHACDMaxVerticesPerHull = defaults.VHACDMaxVerticesPerHull;
	expected.VolumeErrorPct = defaults.VolumeErrorPct;
	expected.MaxRecursionDepth = defaults.MaxRecursionDepth;
	expected.VHACDInternalThreading = defaults.VHACDInternalThreading;
	expected.ConcurrentBaking = defaults.ConcurrentBaking;
	EXPECT_EQ(read->Settings, expected);
	EXPECT_EQ(defaults.VHACDMaxVerticesPerHull, 128u);
	EXPECT_EQ(defaults.MaxRecursionDepth, 10u);
}

TEST_F(ConvexHullSerializerTest, ThePackRegionHoldsTheFileBytesAndReadsBack)
{
	Ref<ConvexHullAsset> baked = BakedAsset();
	baked->Handle = 61;
	m_Manager->Known[61] = baked;
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Arm.vchull"), baked);

	const std::filesystem::path pack = m_Root / "Pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter stream(pack);
		ASSERT_TRUE(stream.WriteZero(3));
		ASSERT_TRUE(m_Serializer.SerializeToAssetPack(61, stream, info));
		ASSERT_TRUE(stream.Close());
	}
	EXPECT_EQ(info.Offset, 3u);
	EXPECT_EQ(TestSupport::ReadTextFile(pack).substr(3), Bytes("Arm.vchull"));

	FileStreamReader reader(pack);
	const Ref<Asset> read = m_Serializer.DeserializeFromAssetPack(reader, { info.Offset, info.Size, AssetType::ConvexHull, 0, 0 });
	ASSERT_TRUE(read);
	EXPECT_EQ(read.As<ConvexHullAsset>()->Hulls, baked->Hulls);
}

TEST_F(ConvexHullSerializerTest, AnotherVersionIsRefusedByTheLoaderAndTheDependencyScan)
{
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Arm.vchull"), BakedAsset());
	std::string bytes = Bytes("Arm.vchull");
	bytes[4] = 2;
	WriteAssetFile("Arm.vchull", bytes);

	EXPECT_FALSE(Load("Arm.vchull"));
	m_Serializer.RegisterDependencies(Metadata(AssetType::ConvexHull, "Arm.vchull"));
	EXPECT_TRUE(m_Manager->RegisteredDependencies.empty());
	const std::string log = CoreLog();
	EXPECT_NE(log.find("ConvexHullSerializer: Invalid file format or version in"), std::string::npos);
	EXPECT_NE(log.find("ConvexHullSerializer: Invalid format in"), std::string::npos);
}

TEST_F(ConvexHullSerializerTest, OnlyANonZeroSourceMeshIsRegistered)
{
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Baked.vchull"), BakedAsset());
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Bare.vchull"), Ref<ConvexHullAsset>::Create());

	m_Serializer.RegisterDependencies(Metadata(AssetType::ConvexHull, "Bare.vchull", 5));
	EXPECT_TRUE(m_Manager->RegisteredDependencies.empty());
	m_Serializer.RegisterDependencies(Metadata(AssetType::ConvexHull, "Baked.vchull", 6));
	EXPECT_EQ(m_Manager->RegisteredDependencies, (std::vector<std::pair<AssetHandle, AssetHandle>>{ { 987654321, 6 } }));
}

TEST_F(ConvexHullSerializerTest, CutOrHostileFilesFailCleanly)
{
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Arm.vchull"), BakedAsset());
	const std::string whole = Bytes("Arm.vchull");
	const size_t regionCountAt = 43;
	const size_t hullCountAt = regionCountAt + 4 + 2 * 40;

	auto withCount = [&](size_t at, uint32_t count) {
		std::string bytes = whole;
		std::memcpy(bytes.data() + at, &count, sizeof(count));
		return bytes;
	};
	struct Case
	{
		const char* Name;
		std::string Bytes;
	};
	const Case cases[] = {
		{ "cut in the magic", whole.substr(0, 3) },
		{ "cut in the header", whole.substr(0, 20) },
		{ "cut in a region", whole.substr(0, regionCountAt + 30) },
		{ "cut in a hull", whole.substr(0, hullCountAt + 30) },
		{ "cut one byte short", whole.substr(0, whole.size() - 1) },
		{ "a huge region count", withCount(regionCountAt, 0xFFFFFFFF) },
		{ "a huge hull count", withCount(hullCountAt, 0x40000000) },
		{ "a huge vertex count", withCount(hullCountAt + 4, 0xFFFFFFF0) },
		{ "a huge index count", withCount(hullCountAt + 8, 0xFFFFFFF0) },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.Name);
		WriteAssetFile("Damaged.vchull", test.Bytes);
		EXPECT_FALSE(Load("Damaged.vchull"));

		const std::filesystem::path pack = m_Root / "Damaged.pack";
		std::ofstream(pack, std::ios::binary) << test.Bytes;
		FileStreamReader reader(pack);
		EXPECT_FALSE(m_Serializer.DeserializeFromAssetPack(reader, { 0, test.Bytes.size(), AssetType::ConvexHull, 0, 0 }));
	}
	EXPECT_FALSE(Load("Missing.vchull"));
}

TEST_F(ConvexHullSerializerTest, AnAssetOfAnotherTypeIsRefusedWithALogLine)
{
	WriteAssetFile("Arm.vchull", "old");
	m_Serializer.Serialize(Metadata(AssetType::ConvexHull, "Arm.vchull"), Ref<Asset>::Create());
	EXPECT_EQ(Bytes("Arm.vchull"), "old");
	EXPECT_NE(CoreLog().find("is not a convex hull asset"), std::string::npos);
}

} // namespace

} // namespace Vorna
