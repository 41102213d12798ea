#pragma once

#include "Vorna/Asset/Asset.h"

#include <filesystem>
#include <vector>

struct aiScene;

namespace Vorna {

// The materials of an imported model file as memory-only PBR material assets on "VornaPBR_Static",
// one per Assimp material in scene order (the slots that submeshes index), with their maps as
// memory-only textures decoded from the file's embedded images or loaded from image files beside
// `meshPath`. A scene with meshes but no materials gets one "Vorna-Default" material. Every
// material and texture made is also appended to `madeAssets` (the shared error texture never is),
// so that a later import of the same file can remove them. Runs on the importing thread.
std::vector<AssetHandle> ImportMaterials(const aiScene& scene, const std::filesystem::path& meshPath, std::vector<AssetHandle>& madeAssets);

namespace Utils {

// The one texture that stands in for every imported texture that cannot be made: the engine's
// ErrorTexture.png, registered as a memory-only asset on first need and the same handle for the
// rest of the process, however many threads ask first at once.
AssetHandle GetOrCreateErrorTextureHandle();

} // namespace Utils

} // namespace Vorna
