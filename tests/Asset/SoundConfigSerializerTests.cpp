#include "Vorna/Asset/SoundConfigSerializer.h"
#include "Vorna/Audio/SoundConfig.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetFileTestProject.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorna {

namespace {

struct TestAudioFile : Asset
{
	static constexpr AssetType GetStaticType() { return AssetType::Audio; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

class SoundConfigSerializerTest : public TestSupport::AssetFileProjectTest
{
protected:
	void SetUp() override
	{
		AssetFileProjectTest::SetUp();
		m_Manager->Known[KnownSource] = Ref<TestAudioFile>::Create();
	}

	static AssetMetadata ConfigMetadata() { return Metadata("Engine.vsoundc", AssetType::SoundConfig); }

	// Loads the file's text into a new configuration; null when the load failed.
	Ref<SoundConfig> Load(const std::string& text)
	{
		WriteAsset("Engine.vsoundc", text);
		Ref<Asset> asset;
		if (!m_Serializer.TryLoadData(ConfigMetadata(), asset))
			return nullptr;
		return asset.As<SoundConfig>();
	}

	static constexpr uint64_t KnownSource = 900;
	SoundConfigSerializer m_Serializer;
};

} // namespace

TEST_F(SoundConfigSerializerTest, NewConfigurationIsTheHandWrittenFile)
{
	m_Serializer.Serialize(ConfigMetadata(), Ref<SoundConfig>::Create());
	EXPECT_EQ(ReadAsset("Engine.vsoundc"), TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Asset/Golden/New.vsoundc"));
}

TEST_F(SoundConfigSerializerTest, ReadsTableOfFiles)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		std::function<void(const SoundConfig&)> Check;
		const char* CoreLogPart; // expected in the core log; empty: nothing at error level expected
		bool AppLogError;
	};
	const std::string filePath = (m_AssetDirectory / "Engine.vsoundc").string();
	const Case cases[] = {
		{ "missing keys get the read defaults", "IsLooping: true\nSpatialization:\n  Enabled: true\n",
		  [](const SoundConfig& c) {
			  EXPECT_TRUE(c.bLooping);
			  EXPECT_FLOAT_EQ(c.LPFilterValue, 20000.0f);
			  EXPECT_FLOAT_EQ(c.Spatialization->Rolloff, 1.0f) << "not the 0.6 of a new configuration";
			  EXPECT_TRUE(c.bSpatializationEnabled);
		  },
		  "", false },
		{ "a value that does not convert", "AssetID: 900\nVolumeMultiplier: loud\nPitchMultiplier: 2\n",
		  [](const SoundConfig& c) {
			  EXPECT_FLOAT_EQ(c.VolumeMultiplier, 1.0f);
			  EXPECT_FLOAT_EQ(c.PitchMultiplier, 2.0f);
		  },
		  "", true },
		{ "a known source", "AssetID: 900\n", [](const SoundConfig& c) { EXPECT_EQ(c.DataSourceAsset, KnownSource); }, "", false },
		{ "an unknown source", "AssetID: 77\n", [](const SoundConfig& c) { EXPECT_EQ(c.DataSourceAsset, 0u); },
		  "Tried to load invalid audio source asset (UUID 77) in SoundConfig: ", false },
		{ "a model out of range and an angle", "AssetID: 900\nSpatialization:\n  AttenuationModel: 7\n  ConeInnerAngle: 1.5\n",
		  [](const SoundConfig& c) {
			  EXPECT_EQ(int32_t(c.Spatialization->AttenuationMod), 7);
			  EXPECT_FLOAT_EQ(c.Spatialization->ConeInnerAngleInRadians, 1.5f);
		  },
		  "", false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const size_t coreStart = CoreLog().size();
		const size_t appStart = AppLog().size();
		Ref<SoundConfig> loaded = Load(c.Text);
		ASSERT_TRUE(loaded);
		EXPECT_EQ(loaded->Handle, 4242u);
		c.Check(*loaded);
		const std::string coreLog = CoreLog().substr(coreStart);
		if (*c.CoreLogPart)
			EXPECT_NE(coreLog.find(std::string(c.CoreLogPart) + filePath), std::string::npos) << coreLog;
		else
			EXPECT_EQ(coreLog.find("[error]"), std::string::npos) << coreLog;
		EXPECT_EQ(AppLog().size() > appStart, c.AppLogError);
	}
}

TEST_F(SoundConfigSerializerTest, FailedLoadsLeaveTheReferenceAlone)
{
	const Ref<Asset> held = Ref<SoundConfig>::Create();
	for (const char* text : { "", "[1, 2]\n", "Spatialization: 3\n", "Spatialization:\n  Enabled: perhaps\n" })
	{
		SCOPED_TRACE(text);
		WriteAsset("Engine.vsoundc", text);
		Ref<Asset> asset = held;
		EXPECT_FALSE(m_Serializer.TryLoadData(ConfigMetadata(), asset));
		EXPECT_EQ(asset, held);
	}
	Ref<Asset> asset = held;
	EXPECT_FALSE(m_Serializer.TryLoadData(Metadata("Missing.vsoundc", AssetType::SoundConfig), asset));
	EXPECT_EQ(asset, held);
}

TEST_F(SoundConfigSerializerTest, ReloadWithoutSpatializationKeepsItAndARefusedSource)
{
	Ref<SoundConfig> live = Load("AssetID: 900\nVolumeMultiplier: 0.5\nSpatialization:\n  Enabled: true\n  MinGain: 0.3\n");
	ASSERT_TRUE(live);

	Ref<SoundConfig> reloaded = Load("AssetID: 77\nVolumeMultiplier: 0.75\n");
	ASSERT_TRUE(reloaded);
	ASSERT_TRUE(live->TakeReloadedValues(*reloaded));
	EXPECT_FLOAT_EQ(live->VolumeMultiplier, 0.75f);
	EXPECT_EQ(live->DataSourceAsset, KnownSource) << "a refused source keeps the previous one";
	EXPECT_TRUE(live->bSpatializationEnabled);
	EXPECT_FLOAT_EQ(live->Spatialization->MinGain, 0.3f);

	Ref<SoundConfig> withSpatialization = Load("Spatialization:\n  MaxGain: 2\n");
	ASSERT_TRUE(live->TakeReloadedValues(*withSpatialization));
	EXPECT_FALSE(live->bSpatializationEnabled);
	EXPECT_FLOAT_EQ(live->Spatialization->MinGain, 0.0f);
	EXPECT_FLOAT_EQ(live->Spatialization->MaxGain, 2.0f);
}

TEST_F(SoundConfigSerializerTest, PackEntryIsTheTextAsOneStringAndReadsBack)
{
	Ref<SoundConfig> config = Ref<SoundConfig>::Create();
	config->DataSourceAsset = KnownSource;
	config->bLooping = true;
	config->Spatialization->Rolloff = 3.0f;
	m_Manager->Known[5] = config;

	const std::filesystem::path pack = m_Root / "pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter writer(pack);
		ASSERT_TRUE(m_Serializer.SerializeToAssetPack(5, writer, info));
		ASSERT_TRUE(writer.Close());
	}
	const std::string text = SoundConfigSerializer::SerializeToYAML(config);
	EXPECT_EQ(info.Size, 8 + text.size());
	EXPECT_EQ(TestSupport::ReadTextFile(pack).substr(8), text);

	FileStreamReader reader(pack);
	AssetPackFile::AssetInfo entry;
	Ref<SoundConfig> read = m_Serializer.DeserializeFromAssetPack(reader, entry).As<SoundConfig>();
	ASSERT_TRUE(read);
	EXPECT_EQ(SoundConfigSerializer::SerializeToYAML(read), text);
}

} // namespace Vorna
