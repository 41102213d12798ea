#include "Vorna/Asset/AssetExtensions.h"

#include "Vorna/Utilities/StringUtils.h"

#include <unordered_map>
#include <utility>

namespace Vorna {

namespace {

// In insertion order, which also decides the default extension of a type.
constexpr std::pair<std::string_view, AssetType> s_AssetExtensionTable[] = {
	{ ".vscene", AssetType::Scene },
	{ ".vmesh", AssetType::Mesh },
	{ ".vsmesh", AssetType::StaticMesh },
	{ ".vmaterial", AssetType::Material },
	{ ".vanim", AssetType::Animation },
	{ ".vanimgraph", AssetType::AnimationGraph },
	{ ".vmograph", AssetType::MotionGraph },
	{ ".vprefab", AssetType::Prefab },
	{ ".vsoundc", AssetType::SoundConfig },
	{ ".vspatconfig", AssetType::SpatializationConfig },
	{ ".vchull", AssetType::ConvexHull },
	{ ".cs", AssetType::ScriptFile },
	{ ".fbx", AssetType::MeshSource },
	{ ".gltf", AssetType::MeshSource },
	{ ".glb", AssetType::MeshSource },
	{ ".obj", AssetType::MeshSource },
	{ ".dae", AssetType::MeshSource },
	{ ".vrm", AssetType::MeshSource },
	{ ".stl", AssetType::MeshSource },
	{ ".json", AssetType::Motion },
	{ ".png", AssetType::Texture },
	{ ".jpg", AssetType::Texture },
	{ ".jpeg", AssetType::Texture },
	{ ".hdr", AssetType::EnvMap },
	{ ".wav", AssetType::Audio },
	{ ".ogg", AssetType::Audio },
	{ ".ttf", AssetType::Font },
	{ ".ttc", AssetType::Font },
	{ ".otf", AssetType::Font },
	{ ".vmc", AssetType::MeshCollider },
	{ ".sound_graph", AssetType::SoundGraphSound },
	{ ".xml", AssetType::MujocoScene },
	{ ".onnx", AssetType::OnnxModel },
	{ ".vonnx", AssetType::OnnxPolicy },
	{ ".parquet", AssetType::ParquetFile },
	{ ".parq", AssetType::ParquetFile },
	{ ".pq", AssetType::ParquetFile },
};

const std::unordered_map<std::string_view, AssetType>& GetExtensionMap()
{
	static const std::unordered_map<std::string_view, AssetType> s_AssetExtensionMap(std::begin(s_AssetExtensionTable), std::end(s_AssetExtensionTable));
	return s_AssetExtensionMap;
}

} // namespace

AssetType AssetExtensions::GetAssetTypeFromExtension(std::string_view extension)
{
	const std::string lower = Utils::String::ToLowerCopy(extension);
	const auto& map = GetExtensionMap();
	const auto it = map.find(lower);
	return it == map.end() ? AssetType::None : it->second;
}

AssetType AssetExtensions::GetAssetTypeFromPath(const std::filesystem::path& path)
{
	return GetAssetTypeFromExtension(path.extension().string());
}

std::string AssetExtensions::GetDefaultExtensionForAssetType(AssetType type)
{
	for (const auto& [extension, mappedType] : s_AssetExtensionTable)
	{
		if (mappedType == type)
			return std::string(extension);
	}
	return {};
}

} // namespace Vorna
