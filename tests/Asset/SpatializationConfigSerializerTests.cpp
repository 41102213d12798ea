#include "Vorna/Asset/SpatializationConfigSerializer.h"
#include "Vorna/Audio/SpatializationConfig.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetFileTestProject.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace Vorna {

namespace {

class SpatializationConfigSerializerTest : public TestSupport::AssetFileProjectTest
{
protected:
	static AssetMetadata ConfigMetadata() { return Metadata("Room.vspatconfig", AssetType::SpatializationConfig); }

	// Loads the file's text; the loaded configuration, or null when the load failed.
	Ref<SpatializationConfig> Load(const std::string& text)
	{
		WriteAsset("Room.vspatconfig", text);
		Ref<Asset> asset;
		if (!m_Serializer.TryLoadData(ConfigMetadata(), asset))
			return nullptr;
		return asset.As<SpatializationConfig>();
	}

	SpatializationConfigSerializer m_Serializer;
};

std::string OneMember(const std::string& key, const std::string& value)
{
	return "SpatializationConfig:\n  " + key + ": " + value + "\n";
}

} // namespace

TEST_F(SpatializationConfigSerializerTest, NewConfigurationIsTheHandWrittenFileAndReadsBackTheSame)
{
	m_Serializer.Serialize(ConfigMetadata(), Ref<SpatializationConfig>::Create());
	EXPECT_EQ(ReadAsset("Room.vspatconfig"), TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Asset/Golden/New.vspatconfig"));

	Ref<SpatializationConfig> loaded = Load(ReadAsset("Room.vspatconfig"));
	ASSERT_TRUE(loaded);
	EXPECT_EQ(loaded->Handle, 4242u);
	EXPECT_EQ(std::bit_cast<uint32_t>(loaded->ConeInnerAngleInRadians), 0x40c90fdau);
	EXPECT_FLOAT_EQ(loaded->Rolloff, 0.6f);
}

TEST_F(SpatializationConfigSerializerTest, ReadsTableOfFiles)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		bool Loads;
		std::function<void(const Ref<SpatializationConfig>&)> Check;
		const char* CoreLogPart;
	};
	const Case cases[] = {
		{ "enumerator name", OneMember("AttenuationMod", "Linear"), true, [](const Ref<SpatializationConfig>& c) { EXPECT_EQ(c->AttenuationMod, AttenuationModel::Linear); }, "" },
		{ "enumerator in the wrong case", OneMember("AttenuationMod", "linear"), true, [](const Ref<SpatializationConfig>& c) { EXPECT_EQ(c->AttenuationMod, AttenuationModel::Inverse); },
		  "[Serialization] Failed to deserialize enum value for property 'AttenuationMod'." },
		{ "one member", OneMember("MinGain", "0.5"), true,
		  [](const Ref<SpatializationConfig>& c) {
			  Ref<SpatializationConfig> expected = Ref<SpatializationConfig>::Create();
			  expected->MinGain = 0.5f;
			  EXPECT_EQ(SpatializationConfigSerializer::SerializeToYAML(c), SpatializationConfigSerializer::SerializeToYAML(expected));
		  },
		  "" },
		{ "word for a number", OneMember("MaxDistance", "far"), false, nullptr, "" },
		{ "empty file", "", false, nullptr, "" },
		{ "no configuration key", "Other:\n  MinGain: 1\n", false, nullptr, "" },
		{ "null configuration", "SpatializationConfig: ~\n", false, nullptr, "" },
		{ "text that does not parse", "SpatializationConfig: [unclosed\n", false, nullptr, "Could not read spatialization configuration" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const size_t logStart = CoreLog().size();
		Ref<SpatializationConfig> loaded = Load(c.Text);
		EXPECT_EQ(bool(loaded), c.Loads);
		if (loaded && c.Check)
			c.Check(loaded);
		if (*c.CoreLogPart)
		{
			EXPECT_NE(CoreLog().find(c.CoreLogPart, logStart), std::string::npos);
		}
	}
	EXPECT_NE(AppLog().find("bad conversion"), std::string::npos) << "the word for MaxDistance is shown to the user";
}

TEST_F(SpatializationConfigSerializerTest, ModelWithoutANameIsWrittenEmptyAndReadBackAsUnknown)
{
	Ref<SpatializationConfig> config = Ref<SpatializationConfig>::Create();
	config->AttenuationMod = AttenuationModel(5);
	const std::string text = SpatializationConfigSerializer::SerializeToYAML(config);
	EXPECT_NE(text.find("AttenuationMod: \"\"\n"), std::string::npos) << text;

	Ref<SpatializationConfig> loaded = Load(text);
	ASSERT_TRUE(loaded);
	EXPECT_EQ(loaded->AttenuationMod, AttenuationModel::Inverse);
	EXPECT_NE(CoreLog().find("property 'AttenuationMod'"), std::string::npos);
}

TEST_F(SpatializationConfigSerializerTest, ReloadReplacesOnlyTheMembersTheFileHolds)
{
	Ref<SpatializationConfig> live = Ref<SpatializationConfig>::Create();
	live->MinGain = 0.25f;
	live->MaxGain = 3.0f;

	Ref<SpatializationConfig> reloaded = Load(OneMember("MinGain", "0.5"));
	ASSERT_TRUE(reloaded);
	EXPECT_NE(reloaded, live) << "a load never writes into an object others hold";
	ASSERT_TRUE(live->TakeReloadedValues(*reloaded));
	EXPECT_FLOAT_EQ(live->MinGain, 0.5f);
	EXPECT_FLOAT_EQ(live->MaxGain, 3.0f);
}

TEST_F(SpatializationConfigSerializerTest, PackRecordIs54BytesOfMembersAndReadsBack)
{
	Ref<SpatializationConfig> config = Ref<SpatializationConfig>::Create();
	config->Handle = 7;
	config->AttenuationMod = AttenuationModel::Exponential;
	config->Rolloff = 2.5f;
	config->SpreadFromSourceSize = false;
	config->Focus = -1.0f;
	m_Manager->Known[7] = config;

	const std::filesystem::path pack = m_Root / "pack.bin";
	AssetSerializationInfo info;
	{
		FileStreamWriter writer(pack);
		writer.WriteRaw(uint32_t(0xABCD)); // the record need not start at 0
		ASSERT_TRUE(m_Serializer.SerializeToAssetPack(7, writer, info));
		ASSERT_TRUE(writer.Close());
	}
	EXPECT_EQ(info.Offset, 4u);
	EXPECT_EQ(info.Size, 54u);
	EXPECT_FALSE(m_Serializer.SerializeToAssetPack(8, *std::make_unique<FileStreamWriter>(m_Root / "none.bin"), info)) << "no asset, no record";

	const std::string bytes = TestSupport::ReadTextFile(pack).substr(4);
	ASSERT_EQ(bytes.size(), 54u);
	EXPECT_EQ(bytes[0], 3) << "AttenuationMod, little-endian";
	EXPECT_EQ(int(bytes[40]), 1) << "AirAbsorptionEnabled";
	EXPECT_EQ(int(bytes[41]), 0) << "SpreadFromSourceSize";

	FileStreamReader reader(pack);
	AssetPackFile::AssetInfo entry;
	entry.PackedOffset = 4;
	Ref<SpatializationConfig> read = m_Serializer.DeserializeFromAssetPack(reader, entry).As<SpatializationConfig>();
	ASSERT_TRUE(read);
	EXPECT_EQ(SpatializationConfigSerializer::SerializeToYAML(read), SpatializationConfigSerializer::SerializeToYAML(config));

	entry.PackedOffset = 30; // runs past the end
	FileStreamReader shortReader(pack);
	EXPECT_FALSE(m_Serializer.DeserializeFromAssetPack(shortReader, entry));
}

} // namespace Vorna
