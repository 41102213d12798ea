#include "Vorna/Asset/AudioFileSourceSerializer.h"
#include "Vorna/Audio/AudioFile.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Vorna {

namespace {

template<typename T>
void Append(std::string& bytes, T value)
{
	bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A PCM WAV file of silence: 44-byte header, then the frames.
std::string MakeWav(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample, uint32_t frames)
{
	const uint32_t dataSize = frames * channels * (bitsPerSample / 8);
	std::string bytes = "RIFF";
	Append<uint32_t>(bytes, 36 + dataSize);
	bytes += "WAVEfmt ";
	Append<uint32_t>(bytes, 16);
	Append<uint16_t>(bytes, 1); // PCM
	Append<uint16_t>(bytes, channels);
	Append<uint32_t>(bytes, sampleRate);
	Append<uint32_t>(bytes, sampleRate * channels * (bitsPerSample / 8));
	Append<uint16_t>(bytes, uint16_t(channels * (bitsPerSample / 8)));
	Append<uint16_t>(bytes, bitsPerSample);
	bytes += "data";
	Append<uint32_t>(bytes, dataSize);
	bytes.append(dataSize, '\0');
	return bytes;
}

class AudioFileSourceSerializerTest : public TestSupport::AssetSerializerFixture
{
protected:
	Ref<AudioFile> Load(const std::string& path)
	{
		Ref<Asset> asset;
		EXPECT_TRUE(m_Serializer.TryLoadData(Metadata(AssetType::Audio, path), asset)) << "an audio asset always loads";
		return asset.As<AudioFile>();
	}

	AudioFileSourceSerializer m_Serializer;
};

// The decoder's view of the file, the extension compared without regard to case; anything it
// cannot read is an AudioFile of zeros.
TEST_F(AudioFileSourceSerializerTest, ReadsTheFilesFormatOrZeros)
{
	const std::string wav = MakeWav(48000, 2, 16, 48000);
	WriteAssetFile("Tone.wav", wav);
	WriteAssetFile("Loud.WAV", MakeWav(22050, 1, 8, 11025));
	WriteAssetFile("Broken.ogg", "OggS this is no Vorbis stream");
	WriteAssetFile("Tone.mp3", wav);

	const Ref<AudioFile> tone = Load("Tone.wav");
	ASSERT_TRUE(tone);
	EXPECT_EQ(tone->Handle, AssetHandle(77));
	EXPECT_DOUBLE_EQ(tone->Duration, 1.0);
	EXPECT_EQ(tone->SamplingRate, 48000u);
	EXPECT_EQ(tone->BitDepth, 16u);
	EXPECT_EQ(tone->NumChannels, 2u);
	EXPECT_EQ(tone->FileSize, wav.size());

	const Ref<AudioFile> loud = Load("Loud.WAV");
	ASSERT_TRUE(loud);
	EXPECT_DOUBLE_EQ(loud->Duration, 0.5);
	EXPECT_EQ(loud->BitDepth, 8u);
	EXPECT_EQ(loud->NumChannels, 1u);

	for (const char* path : { "Broken.ogg", "Tone.mp3", "Missing.wav" })
	{
		SCOPED_TRACE(path);
		const Ref<AudioFile> file = Load(path);
		ASSERT_TRUE(file);
		EXPECT_EQ(file->Duration, 0.0);
		EXPECT_EQ(file->SamplingRate, 0u);
		EXPECT_EQ(file->BitDepth, 0u);
		EXPECT_EQ(file->NumChannels, 0u);
		EXPECT_EQ(file->FileSize, 0u);
	}
}

// Packs hold nothing for audio files, and saving one leaves the user's file alone.
TEST_F(AudioFileSourceSerializerTest, PacksHoldNothingAndFilesAreNeverWritten)
{
	const std::string wav = MakeWav(8000, 1, 16, 80);
	WriteAssetFile("Tone.wav", wav);
	m_Serializer.Serialize(Metadata(AssetType::Audio, "Tone.wav"), Load("Tone.wav"));
	EXPECT_EQ(ReadAssetFile("Tone.wav"), wav);

	const std::filesystem::path pack = m_Root / "pack.bin";
	AssetSerializationInfo info{ 3, 0 };
	{
		FileStreamWriter writer(pack);
		ASSERT_TRUE(m_Serializer.SerializeToAssetPack(77, writer, info));
		EXPECT_EQ(writer.GetStreamPosition(), 0u);
	}
	EXPECT_EQ(info.Offset, 3u);
	EXPECT_EQ(info.Size, 0u);

	FileStreamReader reader(pack);
	const Ref<AudioFile> read = m_Serializer.DeserializeFromAssetPack(reader, {}).As<AudioFile>();
	ASSERT_TRUE(read);
	EXPECT_EQ(read->SamplingRate, 0u);
	EXPECT_EQ(read->GetAssetType(), AssetType::Audio);
}

} // namespace

} // namespace Vorna
