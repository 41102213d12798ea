#include "Vorna/Asset/AudioFileSourceSerializer.h"

#include "Vorna/Audio/AudioFile.h"
#include "Vorna/Audio/AudioFileUtils.h"

namespace Vorna {

bool AudioFileSourceSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	Ref<AudioFile> file = Ref<AudioFile>::Create();
	if (const std::optional<AudioFileUtils::AudioFileInfo> info = AudioFileUtils::GetFileInfo(metadata))
		file = Ref<AudioFile>::Create(info->Duration, info->SamplingRate, info->BitDepth, info->NumChannels, info->FileSize);
	file->Handle = metadata.Handle;
	asset = file;
	return true;
}

bool AudioFileSourceSerializer::SerializeToAssetPack(UUID, FileStreamWriter&, AssetSerializationInfo&) const
{
	return true;
}

Ref<Asset> AudioFileSourceSerializer::DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo&) const
{
	return Ref<AudioFile>::Create();
}

} // namespace Vorna
