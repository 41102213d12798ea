#include "Vorna/Asset/AssetTypes.h"

#include <array>

namespace Vorna::Utils {

namespace {

constexpr std::array<const char*, AssetTypeCount> s_AssetTypeNames = {
	"None", "Scene", "Prefab", "Mesh", "StaticMesh", "MeshSource", "ConvexHull", "Material", "Texture",
	"EnvMap", "Audio", "SoundConfig", "SpatializationConfig", "Font", "Script", "ScriptFile", "MeshCollider",
	"SoundGraphSound", "Animation", "AnimationGraph", "MujocoScene", "Motion", "MotionGraph", "OnnxModel",
	"OnnxPolicy", "ParquetFile",
};

} // namespace

AssetType AssetTypeFromString(std::string_view text)
{
	if (text == "MeshAsset")
		return AssetType::MeshSource;
	for (uint16_t value = 0; value < AssetTypeCount; ++value)
	{
		if (text == s_AssetTypeNames[value])
			return AssetType(value);
	}
	return AssetType::None;
}

const char* AssetTypeToString(AssetType type)
{
	const auto value = uint16_t(type);
	return value < AssetTypeCount ? s_AssetTypeNames[value] : "None";
}

} // namespace Vorna::Utils
