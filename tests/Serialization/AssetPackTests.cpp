#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/AssetPack.h"

#include "Asset/AssetSerializerFixture.h"
#include "Serialization/AssetPackTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Vorna {

namespace {

using TestSupport::BlobAsset;
using TestSupport::BlobLog;
using TestSupport::BlobSerializer;
using TestSupport::HandEntry;

class AssetPackTest : public TestSupport::AssetSerializerFixture
{
protected:
	void SetUp() override
	{
		AssetSerializerFixture::SetUp();
		AssetImporter::Init();
		AssetImporter::RegisterSerializer(AssetType::Material, std::make_unique<BlobSerializer>(AssetType::Material, m_Blobs));
	}

	void TearDown() override
	{
		AssetImporter::Shutdown();
		AssetSerializerFixture::TearDown();
	}

	static std::string TextOf(const Ref<Asset>& asset) { return asset ? asset.As<BlobAsset>()->Text : "(none)"; }

	std::filesystem::path PackPath() const { return m_Root / "Test.vap"; }
	std::shared_ptr<BlobLog> m_Blobs = std::make_shared<BlobLog>();
};

// Scenes 10 and 20 both list asset 7, each with data of its own; only scene 10 lists asset 8.
TEST_F(AssetPackTest, AssetsAreFoundUnderTheirSceneElseUnderTheLowestSceneListingThem)
{
	TestSupport::WriteHandPack(PackPath(), {
		{ 20, { { 7, { AssetType::Material, "seven of twenty" } } } },
		{ 10, { { 7, { AssetType::Material, "seven of ten" } }, { 8, { AssetType::Material, "eight of ten" } } } },
	});
	Ref<AssetPack> pack = AssetPack::Load(PackPath());
	ASSERT_TRUE(pack);

	struct Case
	{
		uint64_t Scene;
		uint64_t Asset;
		const char* Expected;
	};
	for (const Case& test : std::vector<Case>{
			 { 0, 7, "seven of ten" },   // no scene: the lowest scene that lists it
			 { 20, 7, "seven of twenty" },
			 { 99, 7, "seven of ten" },  // a scene not in the pack falls back
			 { 20, 8, "eight of ten" },  // a scene that does not list it falls back
			 { 10, 9, "(none)" },        // no scene lists it
		 })
	{
		SCOPED_TRACE(testing::Message() << "scene " << test.Scene << ", asset " << test.Asset);
		const Ref<Asset> asset = pack->LoadAsset(test.Scene, test.Asset);
		EXPECT_EQ(TextOf(asset), test.Expected);
		if (asset)
		{
			EXPECT_EQ(asset->Handle, test.Asset);
		}
		EXPECT_EQ(pack->GetAssetType(test.Scene, test.Asset), asset ? AssetType::Material : AssetType::None);
	}

	EXPECT_FALSE(pack->IsAssetHandleValid(20, 8)) << "the two-handle form looks in its scene only";
	EXPECT_TRUE(pack->IsAssetHandleValid(10, 8));
	EXPECT_TRUE(pack->IsAssetHandleValid(8));
	EXPECT_TRUE(pack->IsAssetHandleValid(20)) << "a scene handle is a handle of the pack";
	EXPECT_FALSE(pack->IsAssetHandleValid(9));
	EXPECT_FALSE(pack->LoadScene(99));
}

TEST_F(AssetPackTest, EntriesWithoutDataOrOutsideTheFileGiveNothingAndSayWhy)
{
	const uint64_t farAway = uint64_t(1) << 40;
	TestSupport::WriteHandPack(PackPath(), { { 10, {
		{ 1, { AssetType::Material, "whole" } },
		{ 2, { AssetType::Material, "no data", std::nullopt, 0 } },
		{ 3, { AssetType::Material, "far", farAway } },
		{ 4, { AssetType::Material, "too long", std::nullopt, farAway } },
		{ 5, { AssetType::Material, "wraps", UINT64_MAX - 4, 16 } },
		{ 6, { AssetType::Material, "its string runs past its region", std::nullopt, 12 } },
		{ 7, { AssetType::ScriptFile, "", std::nullopt, 0 } },
	} } });
	Ref<AssetPack> pack = AssetPack::Load(PackPath());
	ASSERT_TRUE(pack);

	EXPECT_EQ(TextOf(pack->LoadAsset(10, 1)), "whole");
	for (uint64_t handle : { 2, 3, 4, 5, 6 })
		EXPECT_FALSE(pack->LoadAsset(10, handle)) << handle;
	EXPECT_EQ(m_Blobs->Reads.load(), 2) << "only the whole entry and the one whose string is cut reach the reader";
	const std::string log = CoreLog();
	EXPECT_NE(log.find("Asset 2 (Material) has no data"), std::string::npos);
	EXPECT_NE(log.find("Asset 3 lies outside"), std::string::npos);
	EXPECT_NE(log.find("Asset 4 lies outside"), std::string::npos);
	EXPECT_NE(log.find("Asset 5 lies outside"), std::string::npos);

	// A type whose pack form is empty goes to its own reader, which knows there is nothing there.
	EXPECT_FALSE(pack->LoadAsset(10, 7));
	EXPECT_EQ(CoreLog().find("Asset 7 (ScriptFile) has no data"), std::string::npos);
}

TEST_F(AssetPackTest, TheApplicationBinaryIsReadOnlyWhenItsRecordAgreesWithTheIndex)
{
	TestSupport::WriteHandPack(PackPath(), { { 10, { { 1, { AssetType::Material, "x" } } } } }, "managed assembly");
	{
		Ref<AssetPack> pack = AssetPack::Load(PackPath());
		ASSERT_TRUE(pack);
		Buffer binary = pack->ReadAppBinary();
		EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.Data), binary.Size), "managed assembly");
		binary.Release();
		EXPECT_EQ(pack->GetBuildVersion(), 202612170900u);
	}

	// AppBinarySize sits at byte 24; the record's own length stays 16.
	const std::string good = TestSupport::ReadTextFile(PackPath());
	for (uint64_t size : { uint64_t(8 + 15), uint64_t(8 + 17), uint64_t(7), uint64_t(1) << 40, UINT64_MAX })
	{
		std::string bytes = good;
		std::memcpy(bytes.data() + 24, &size, 8);
		std::ofstream(PackPath(), std::ios::binary | std::ios::trunc) << bytes;
		Ref<AssetPack> pack = AssetPack::Load(PackPath());
		ASSERT_TRUE(pack);
		Buffer binary = pack->ReadAppBinary();
		EXPECT_EQ(binary.Data, nullptr) << size;
		EXPECT_EQ(binary.Size, 0u) << size;
	}
}

TEST_F(AssetPackTest, TheDumpListsEveryEntryAndCountsASharedAssetOnce)
{
	TestSupport::WriteHandPack(PackPath(), {
		{ 10, { { 7, { AssetType::MeshCollider, "c" } }, { 8, { AssetType::ConvexHull, "h" } } } },
		{ 20, { { 7, { AssetType::MeshCollider, "c" } } } },
	});
	Ref<AssetPack> pack = AssetPack::Load(PackPath());
	ASSERT_TRUE(pack);
	pack->DumpAssetPackContentsToLog();

	// The lines in order, without the log file's prefix.
	std::vector<std::string> lines;
	std::istringstream log(CoreLog());
	for (std::string line; std::getline(log, line);)
	{
		const size_t at = line.find("VORNA: ");
		lines.push_back(at == std::string::npos ? line : line.substr(at + 7));
	}
	const std::string rule(53, '-');
	const std::vector<std::string> expected = { rule, "AssetPack Dump " + PackPath().string(), rule, "Scene 10:", "  MeshCollider - 7", "  ConvexHull - 8", "Scene 20:",
		"  MeshCollider - 7", rule, "Summary:" };
	ASSERT_GE(lines.size(), expected.size() + 3);
	const auto start = std::find(lines.begin(), lines.end(), rule);
	ASSERT_NE(start, lines.end());
	EXPECT_EQ(std::vector<std::string>(start, start + expected.size()), expected);
	std::vector<std::string> summary(start + expected.size(), start + expected.size() + 2);
	std::sort(summary.begin(), summary.end());
	EXPECT_EQ(summary, (std::vector<std::string>{ "  1 ConvexHull", "  1 MeshCollider" }));
	EXPECT_EQ(*(start + expected.size() + 2), rule);
}

TEST_F(AssetPackTest, OnlyAPackOfThisVersionLoads)
{
	TestSupport::WriteHandPack(PackPath(), { { 10, {} } }, "", 2);
	EXPECT_FALSE(AssetPack::Load(PackPath()));
	EXPECT_NE(CoreLog().find("AssetPack version 2 is not compatible with current version 3"), std::string::npos);
	EXPECT_FALSE(AssetPack::Load(m_Root / "Missing.vap"));
}

} // namespace

} // namespace Vorna
