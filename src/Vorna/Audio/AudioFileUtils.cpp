#include "Vorna/Audio/AudioFileUtils.h"

#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"

#include <miniaudio.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace Vorna::AudioFileUtils {

namespace {

// The decoder's container for the extension; unknown for files that are not audio assets.
ma_encoding_format EncodingFormatOf(const std::filesystem::path& path)
{
	std::string extension = path.extension().string();
	std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	if (extension == ".wav")
		return ma_encoding_format_wav;
	if (extension == ".ogg")
		return ma_encoding_format_vorbis;
	return ma_encoding_format_unknown;
}

} // namespace

std::optional<AudioFileInfo> GetFileInfo(const std::filesystem::path& path)
{
	const ma_encoding_format encoding = EncodingFormatOf(path);
	if (encoding == ma_encoding_format_unknown)
		return std::nullopt;

	// The file's own format, channels and rate: no conversion, so nothing is decoded up front.
	ma_decoder_config config = ma_decoder_config_init(ma_format_unknown, 0, 0);
	config.encodingFormat = encoding;
	ma_decoder decoder;
	if (ma_decoder_init_file(path.c_str(), &config, &decoder) != MA_SUCCESS)
		return std::nullopt;

	ma_format format = ma_format_unknown;
	ma_uint32 channels = 0;
	ma_uint32 sampleRate = 0;
	ma_uint64 frames = 0;
	const bool read = ma_decoder_get_data_format(&decoder, &format, &channels, &sampleRate, nullptr, 0) == MA_SUCCESS &&
		ma_decoder_get_length_in_pcm_frames(&decoder, &frames) == MA_SUCCESS && sampleRate != 0;
	ma_decoder_uninit(&decoder);
	if (!read)
		return std::nullopt;

	std::error_code error;
	const uintmax_t size = std::filesystem::file_size(path, error);
	AudioFileInfo info;
	info.Duration = double(frames) / double(sampleRate);
	info.SamplingRate = sampleRate;
	info.BitDepth = uint16_t(ma_get_bytes_per_sample(format) * 8);
	info.NumChannels = uint16_t(channels);
	info.FileSize = error ? 0 : uint64_t(size);
	return info;
}

std::optional<AudioFileInfo> GetFileInfo(const AssetMetadata& metadata)
{
	return GetFileInfo(EditorAssetSystem::GetFileSystemPath(metadata));
}

} // namespace Vorna::AudioFileUtils
