#include "Vorna/Serialization/AssetPackSerializer.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetPack";
constexpr uint64_t HeaderSize = sizeof(AssetPackFile::FileHeader);

// Progress is shown by another thread that only reads it; one writer, so a load and a store do.
void AddProgress(std::atomic<float>& progress, float step)
{
	progress.store(progress.load() + step);
}

void WriteIndex(FileStreamWriter& stream, const AssetPackFile& file)
{
	stream.WriteRaw(file.Index.AppBinaryOffset);
	stream.WriteRaw(file.Index.AppBinarySize);
	stream.WriteRaw(uint32_t(file.Index.Scenes.size()));
	for (const auto& [sceneHandle, scene] : file.Index.Scenes)
	{
		stream.WriteRaw(sceneHandle);
		stream.WriteRaw(scene.PackedOffset);
		stream.WriteRaw(scene.PackedSize);
		stream.WriteRaw(scene.Flags);
		stream.WriteMap(scene.Assets);
	}
}

bool ReadIndex(FileStreamReader& stream, AssetPackFile::IndexTable& index)
{
	uint32_t sceneCount = 0;
	if (!stream.ReadRaw(index.AppBinaryOffset) || !stream.ReadRaw(index.AppBinarySize) || !stream.ReadRaw(sceneCount))
		return false;
	// A count the rest of the file cannot hold is a damaged pack, not a reason to loop for long.
	if (sceneCount > stream.GetRemainingBytes() / AssetPackSerializer::SceneRecordSize)
		return false;
	for (uint32_t i = 0; i < sceneCount; i++)
	{
		uint64_t sceneHandle = 0;
		if (!stream.ReadRaw(sceneHandle))
			return false;
		AssetPackFile::SceneInfo& scene = index.Scenes[sceneHandle];
		if (!stream.ReadRaw(scene.PackedOffset) || !stream.ReadRaw(scene.PackedSize) || !stream.ReadRaw(scene.Flags) || !stream.ReadMap(scene.Assets))
			return false;
	}
	return true;
}

} // namespace

uint64_t AssetPackSerializer::CalculateIndexTableSize(const AssetPackFile& file)
{
	uint64_t size = sizeof(uint64_t) * 2 + sizeof(uint32_t);
	for (const auto& [sceneHandle, scene] : file.Index.Scenes)
		size += SceneRecordSize + AssetRecordSize * scene.Assets.size();
	return size;
}

bool AssetPackSerializer::Serialize(const std::filesystem::path& path, AssetPackFile& file, Buffer appBinary, std::atomic<float>& progress)
{
	uint32_t entryCount = 0;
	for (const auto& [sceneHandle, scene] : file.Index.Scenes)
		entryCount += uint32_t(scene.Assets.size());
	VN_CORE_TRACE("Serializing AssetPack to {}", path.string());
	VN_CORE_TRACE("  {} scenes", file.Index.Scenes.size());
	VN_CORE_TRACE("  {} assets (including duplicates)", entryCount);

	FileStreamWriter stream(path);
	stream.WriteRaw(file.Header);
	const uint64_t indexPosition = stream.GetStreamPosition();
	stream.WriteZero(CalculateIndexTableSize(file));

	file.Index.AppBinaryOffset = stream.GetStreamPosition();
	stream.WriteBuffer(appBinary);
	file.Index.AppBinarySize = stream.GetStreamPosition() - file.Index.AppBinaryOffset;
	appBinary.Release();

	std::unordered_map<uint64_t, AssetSerializationInfo> written;
	const float step = file.Index.Scenes.empty() ? 0.0f : 0.4f / float(file.Index.Scenes.size());
	for (auto& [sceneHandle, scene] : file.Index.Scenes)
	{
		AssetSerializationInfo sceneInfo;
		AssetImporter::SerializeToAssetPack(sceneHandle, stream, sceneInfo);
		scene.PackedOffset = sceneInfo.Offset;
		scene.PackedSize = sceneInfo.Size;

		for (auto& [assetHandle, asset] : scene.Assets)
		{
			if (const auto it = written.find(assetHandle); it != written.end())
			{
				asset.PackedOffset = it->second.Offset;
				asset.PackedSize = it->second.Size;
				continue;
			}
			AssetSerializationInfo info;
			if (AssetImporter::SerializeToAssetPack(assetHandle, stream, info))
			{
				asset.PackedOffset = info.Offset;
				asset.PackedSize = info.Size;
				written.emplace(assetHandle, info);
			}
			else
			{
				// Left unrecorded, so the next scene that uses it tries again.
				VN_CORE_ERROR("Failed to serialize asset with handle {}", assetHandle);
			}
		}
		AddProgress(progress, step);
	}
	VN_CORE_TRACE("Serialized {} assets into AssetPack", written.size());

	stream.SetStreamPosition(indexPosition);
	WriteIndex(stream, file);
	AddProgress(progress, 0.1f);

	if (!stream.Close())
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not write the asset pack {}; an earlier pack there was left as it was", path.string());
		return false;
	}
	return true;
}

bool AssetPackSerializer::DeserializeIndex(const std::filesystem::path& path, AssetPackFile& file)
{
	VN_CORE_TRACE_TAG(LogTag, "Deserializing Asset Pack from {}", path.string());
	FileStreamReader stream(path);
	if (!stream.IsStreamGood())
		return false;

	AssetPackFile read;
	if (!stream.ReadRaw(read.Header))
		return false;
	if (std::string_view(read.Header.HeaderID, 4) != "VNAP")
		return false;
	if (read.Header.Version != CurrentVersion)
	{
		VN_CORE_ERROR_TAG(LogTag, "AssetPack version {} is not compatible with current version {}", read.Header.Version, CurrentVersion);
		return false;
	}
	if (!ReadIndex(stream, read.Index))
	{
		VN_CORE_ERROR_TAG(LogTag, "The index of {} is cut short or damaged", path.string());
		return false;
	}
	VN_CORE_TRACE_TAG(LogTag, "Deserialized index with {} scenes from AssetPack", read.Index.Scenes.size());
	file = std::move(read);
	return true;
}

} // namespace Vorna
