#pragma once

#include "Vorna/Asset/Asset.h"

namespace Vorna::InternalCalls {

// True when the active project's asset manager knows the handle and it names a static mesh (not
// a dynamic mesh, a mesh source or anything else). False without a project.
bool IsKnownStaticMesh(AssetHandle handle);
// True when the active project's asset manager knows the handle. False without a project.
bool IsKnownAsset(AssetHandle handle);

} // namespace Vorna::InternalCalls
