#include "Vorna/Serialization/AssetPack.h"

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/AssetPackSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"

#include <exception>
#include <map>

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetPack";
constexpr const char* DumpRule = "-----------------------------------------------------";

// Types whose pack form is empty: their files are read by the subsystems that own them, so a
// pack entry of size 0 is all they ever have. Any other type with no bytes is a damaged entry.
bool HasEmptyPackForm(AssetType type)
{
	switch (type)
	{
		case AssetType::Audio:
		case AssetType::ScriptFile:
		case AssetType::OnnxModel:
		case AssetType::OnnxPolicy:
		case AssetType::ParquetFile:
			return true;
		default:
			return false;
	}
}

// Whether [offset, offset + size) lies inside a file of `fileSize` bytes, without overflow.
bool RegionInside(uint64_t offset, uint64_t size, uint64_t fileSize)
{
	return offset <= fileSize && size <= fileSize - offset;
}

uint64_t FileSize(const std::filesystem::path& path)
{
	std::error_code error;
	const uint64_t size = std::filesystem::file_size(path, error);
	return error ? 0 : size;
}

} // namespace

AssetPack::AssetPack(const std::filesystem::path& path) : m_Path(path)
{
}

Ref<AssetPack> AssetPack::Load(const std::filesystem::path& path)
{
	Ref<AssetPack> pack = Ref<AssetPack>::Create(path);
	if (!AssetPackSerializer::DeserializeIndex(pack->m_Path, pack->m_File))
		return nullptr;
	for (const auto& [sceneHandle, scene] : pack->m_File.Index.Scenes)
	{
		pack->m_AssetHandleIndex.insert(sceneHandle);
		for (const auto& [assetHandle, asset] : scene.Assets)
			pack->m_AssetHandleIndex.insert(assetHandle);
	}
	return pack;
}

Ref<AssetPack> AssetPack::LoadActiveProject()
{
	return Load(Project::GetActiveAssetDirectory() / "AssetPack.vap");
}

Ref<Scene> AssetPack::LoadScene(AssetHandle sceneHandle)
{
	const auto it = m_File.Index.Scenes.find(sceneHandle);
	if (it == m_File.Index.Scenes.end())
		return nullptr;
	const AssetPackFile::SceneInfo& info = it->second;
	if (info.PackedSize == 0 || !RegionInside(info.PackedOffset, info.PackedSize, FileSize(m_Path)))
	{
		VN_CORE_ERROR_TAG(LogTag, "Scene {} has no data inside {} (offset {}, size {})", sceneHandle, m_Path.string(), info.PackedOffset, info.PackedSize);
		return nullptr;
	}

	FileStreamReader stream(m_Path);
	stream.SetReadLimit(info.PackedOffset + info.PackedSize);
	Ref<Scene> scene;
	try
	{
		scene = AssetImporter::DeserializeSceneFromAssetPack(stream, info);
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Scene {} in {} cannot be read: {}", sceneHandle, m_Path.string(), exception.what());
		return nullptr;
	}
	if (scene)
		scene->Handle = sceneHandle;
	return scene;
}

const AssetPackFile::AssetInfo* AssetPack::FindAssetInfo(AssetHandle sceneHandle, AssetHandle assetHandle) const
{
	const auto& scenes = m_File.Index.Scenes;
	if (sceneHandle != 0)
	{
		if (const auto scene = scenes.find(sceneHandle); scene != scenes.end())
		{
			if (const auto asset = scene->second.Assets.find(assetHandle); asset != scene->second.Assets.end())
				return &asset->second;
		}
	}
	for (const auto& [handle, scene] : scenes)
	{
		if (const auto asset = scene.Assets.find(assetHandle); asset != scene.Assets.end())
			return &asset->second;
	}
	return nullptr;
}

Ref<Asset> AssetPack::LoadAsset(AssetHandle sceneHandle, AssetHandle assetHandle)
{
	const AssetPackFile::AssetInfo* info = FindAssetInfo(sceneHandle, assetHandle);
	if (!info)
		return nullptr;
	if (info->PackedSize == 0 && !HasEmptyPackForm(info->Type))
	{
		VN_CORE_ERROR_TAG(LogTag, "Asset {} ({}) has no data in {}", assetHandle, Utils::AssetTypeToString(info->Type), m_Path.string());
		return nullptr;
	}
	if (!RegionInside(info->PackedOffset, info->PackedSize, FileSize(m_Path)))
	{
		VN_CORE_ERROR_TAG(LogTag, "Asset {} lies outside {} (offset {}, size {})", assetHandle, m_Path.string(), info->PackedOffset, info->PackedSize);
		return nullptr;
	}

	FileStreamReader stream(m_Path);
	stream.SetReadLimit(info->PackedOffset + info->PackedSize);
	Ref<Asset> asset;
	try
	{
		asset = AssetImporter::DeserializeFromAssetPack(stream, *info);
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Asset {} in {} cannot be read: {}", assetHandle, m_Path.string(), exception.what());
		return nullptr;
	}
	if (asset)
		asset->Handle = assetHandle;
	return asset;
}

bool AssetPack::IsAssetHandleValid(AssetHandle assetHandle) const
{
	return m_AssetHandleIndex.contains(assetHandle);
}

bool AssetPack::IsAssetHandleValid(AssetHandle sceneHandle, AssetHandle assetHandle) const
{
	const auto scene = m_File.Index.Scenes.find(sceneHandle);
	return scene != m_File.Index.Scenes.end() && scene->second.Assets.contains(assetHandle);
}

AssetType AssetPack::GetAssetType(AssetHandle sceneHandle, AssetHandle assetHandle) const
{
	const AssetPackFile::AssetInfo* info = FindAssetInfo(sceneHandle, assetHandle);
	return info ? info->Type : AssetType::None;
}

Buffer AssetPack::ReadAppBinary()
{
	const AssetPackFile::IndexTable& index = m_File.Index;
	if (index.AppBinarySize < sizeof(uint64_t) || !RegionInside(index.AppBinaryOffset, index.AppBinarySize, FileSize(m_Path)))
	{
		VN_CORE_ERROR_TAG(LogTag, "The application binary of {} lies outside the file (offset {}, size {})", m_Path.string(), index.AppBinaryOffset, index.AppBinarySize);
		return {};
	}

	FileStreamReader stream(m_Path);
	stream.SetStreamPosition(index.AppBinaryOffset);
	stream.SetReadLimit(index.AppBinaryOffset + index.AppBinarySize);
	uint64_t length = 0;
	if (!stream.ReadRaw(length) || length != index.AppBinarySize - sizeof(uint64_t))
	{
		VN_CORE_ERROR_TAG(LogTag, "The application binary of {} does not match its index entry (size {})", m_Path.string(), index.AppBinarySize);
		return {};
	}
	Buffer binary;
	if (length != 0 && !stream.ReadBuffer(binary, length))
	{
		VN_CORE_ERROR_TAG(LogTag, "The application binary of {} cannot be read", m_Path.string());
		return {};
	}
	return binary;
}

void AssetPack::DumpAssetPackContentsToLog()
{
	const auto print = [](std::string_view line) { Log::PrintMessage(Log::Type::Core, Log::Level::Info, "{}", line); };
	print(DumpRule);
	Log::PrintMessage(Log::Type::Core, Log::Level::Info, "AssetPack Dump {}", m_Path.string());
	print(DumpRule);

	std::unordered_set<AssetHandle> counted;
	std::map<AssetType, uint32_t> typeCounts;
	for (const auto& [sceneHandle, scene] : m_File.Index.Scenes)
	{
		Log::PrintMessage(Log::Type::Core, Log::Level::Info, "Scene {}:", sceneHandle);
		for (const auto& [assetHandle, asset] : scene.Assets)
		{
			Log::PrintMessage(Log::Type::Core, Log::Level::Info, "  {} - {}", Utils::AssetTypeToString(asset.Type), assetHandle);
			if (counted.insert(assetHandle).second)
				typeCounts[asset.Type]++;
		}
	}

	print(DumpRule);
	print("Summary:");
	for (const auto& [type, count] : typeCounts)
		Log::PrintMessage(Log::Type::Core, Log::Level::Info, "  {} {}", count, Utils::AssetTypeToString(type));
	print(DumpRule);
}

} // namespace Vorna
