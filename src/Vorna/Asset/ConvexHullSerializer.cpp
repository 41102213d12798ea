#include "Vorna/Asset/ConvexHullSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/ConvexHullFormat.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

namespace {

std::filesystem::path FileSystemPath(const AssetMetadata& metadata)
{
	return Project::GetActiveAssetDirectory() / metadata.FilePath;
}

} // namespace

void ConvexHullSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const std::filesystem::path path = FileSystemPath(metadata);
	if (!asset || asset->GetAssetType() != AssetType::ConvexHull)
	{
		VN_CORE_ERROR("ConvexHullSerializer: {} is not a convex hull asset; {} not written", asset ? Utils::AssetTypeToString(asset->GetAssetType()) : "null",
		              path.string());
		return;
	}
	// The writer fills a temporary sibling and renames it over the file only when every write
	// succeeded.
	FileStreamWriter stream(path);
	const bool written = ConvexHullFormat::Write(stream, *asset.As<ConvexHullAsset>());
	if (!stream.Close() || !written)
		VN_CORE_ERROR("ConvexHullSerializer: Failed to open file for writing: {}", path.string());
}

bool ConvexHullSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::filesystem::path path = FileSystemPath(metadata);
	FileStreamReader stream(path);
	if (!stream)
		return false;

	Ref<ConvexHullAsset> hulls = Ref<ConvexHullAsset>::Create();
	if (ConvexHullFormat::Read(stream, *hulls) != ConvexHullFormat::ReadResult::Ok)
	{
		VN_CORE_ERROR("ConvexHullSerializer: Invalid file format or version in {}", path.string());
		return false;
	}
	hulls->Handle = metadata.Handle;
	asset = hulls;
	return true;
}

void ConvexHullSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	const std::filesystem::path path = FileSystemPath(metadata);
	FileStreamReader stream(path);
	if (!stream)
	{
		VN_CORE_WARN("ConvexHullSerializer: Failed to open {} for dependency registration", path.string());
		return;
	}
	uint64_t sourceMesh = 0;
	if (!ConvexHullFormat::ReadSourceMesh(stream, sourceMesh))
	{
		VN_CORE_WARN("ConvexHullSerializer: Invalid format in {} during dependency registration", path.string());
		return;
	}
	if (sourceMesh == 0)
		return;
	if (Ref<AssetManagerBase> manager = Project::GetAssetManager())
		manager->RegisterDependency(sourceMesh, metadata.Handle);
}

bool ConvexHullSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	const Ref<ConvexHullAsset> hulls = AssetManager::GetAsset<ConvexHullAsset>(handle);
	if (!hulls)
		return false;
	info.Offset = stream.GetStreamPosition();
	if (!ConvexHullFormat::Write(stream, *hulls))
		return false;
	info.Size = stream.GetStreamPosition() - info.Offset;
	return true;
}

Ref<Asset> ConvexHullSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	Ref<ConvexHullAsset> hulls = Ref<ConvexHullAsset>::Create();
	switch (ConvexHullFormat::Read(stream, *hulls))
	{
		case ConvexHullFormat::ReadResult::Ok: return hulls;
		case ConvexHullFormat::ReadResult::WrongFormat: return nullptr;
		case ConvexHullFormat::ReadResult::Damaged: break;
	}
	VN_CORE_ERROR_TAG("AssetPack", "Convex hull asset at offset {} is damaged", info.PackedOffset);
	return nullptr;
}

} // namespace Vorna
