#include "Vorna/Renderer/SubmeshSelection.h"

#include <numeric>

namespace Vorna {

std::vector<uint32_t> SelectSubmeshes(SubmeshMask mask, const std::vector<uint32_t>& submeshes, size_t submeshCount)
{
	std::vector<uint32_t> selected;
	if (mask == SubmeshMask::All)
	{
		selected.resize(submeshCount);
		std::iota(selected.begin(), selected.end(), 0u);
		return selected;
	}
	for (uint32_t index : submeshes)
	{
		if (index < submeshCount)
			selected.push_back(index);
	}
	return selected;
}

} // namespace Vorna
