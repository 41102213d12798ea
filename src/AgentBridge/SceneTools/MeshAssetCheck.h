#pragma once

#include "Vorna/Asset/AssetTypes.h"

#include <cstdint>
#include <string>

namespace Vorna {

struct AssetMetadata;

// The registry entry of a mesh handle an agent gave to a mesh slot, in the active project. Empty
// when the handle names an asset of type `expected` (`found` then holds its entry); otherwise the
// whole reply: "ERROR: Mesh asset with handle <text> does not exist in the project" for a handle
// the registry does not hold (or with no project open), "ERROR: Asset '<stem>' (handle <text>) is
// not a <expected> asset" for any other type. `valueText` is the agent's text, quoted as given.
// Any thread (the registry is read under the asset manager's lock).
std::string CheckMeshAssetHandle(uint64_t handle, const std::string& valueText, AssetType expected, AssetMetadata& found);

} // namespace Vorna
