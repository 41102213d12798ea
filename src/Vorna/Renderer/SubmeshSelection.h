#pragma once

#include "Vorna/Renderer/MeshGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorna {

// The submeshes a mesh draws out of a source with `submeshCount` of them: all in order for
// `All`, otherwise the listed ones in list order, leaving out any index the source does not have.
std::vector<uint32_t> SelectSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, size_t submeshCount);

// The mask a bare list asks for: None for a non-empty list, All for an empty one.
inline SubmeshMask MaskForList(const std::vector<uint32_t>& submeshes)
{
	return submeshes.empty() ? SubmeshMask::All : SubmeshMask::None;
}

} // namespace Vorna
