#pragma once

#include "Vorna/Asset/AssetMetadata.h"

#include <string>

namespace Vorna {

// The whole text of the asset's file (the active project's asset folder joined with the
// metadata's path); empty, silently, when the file cannot be read. The YAML asset readers take
// their text from here and treat an empty text as their own failure. Any thread.
std::string GetYAML(const AssetMetadata& metadata);

} // namespace Vorna
