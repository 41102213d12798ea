#pragma once

#include "Vorna/Asset/AssetSerializer.h"

#include <memory>

namespace Vorna {

class Scene;

// Owns one serializer per asset type and dispatches saving, loading, dependency registration and
// packing to the serializer of the right type. The table is rebuilt by every asset manager's
// constructor and emptied at the end of the program; in between it is only read, from any thread.
class AssetImporter
{
public:
	// Rebuilds the table with the serializer of every asset type the engine can store.
	static void Init();
	static void Shutdown();

	// Replaces (or adds) the serializer of one type. Only while no load is in flight.
	static void RegisterSerializer(AssetType type, std::unique_ptr<AssetSerializer> serializer);
	static bool HasSerializer(AssetType type);
	static size_t GetSerializerCount();

	// Writes the asset with the serializer of its own type, once the metadata's type is known to
	// have one.
	static void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset);
	// False (with a warning) when the type has no serializer or the file cannot be read; a
	// serializer that throws or yields no asset fails the load (logged), never the caller.
	static bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset);
	static void RegisterDependencies(const AssetMetadata& metadata);
	// Writes the asset of the handle into the pack; false when the handle is unknown, the asset
	// cannot be loaded or its type has no serializer.
	static bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info);
	// Empty when the entry's type has no serializer or the data cannot be read.
	static Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info);
	// The scene of a pack's scene entry; empty when scenes have no serializer or the record cannot
	// be read.
	static Ref<Scene> DeserializeSceneFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& info);

private:
	static const AssetSerializer* Find(AssetType type);
};

} // namespace Vorna
