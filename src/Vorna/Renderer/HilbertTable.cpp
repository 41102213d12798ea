#include "Vorna/Renderer/HilbertTable.h"

#include <utility>

namespace Vorna::Utils {

std::array<uint16_t, HilbertTableSide * HilbertTableSide> MakeHilbertTable()
{
	std::array<uint16_t, HilbertTableSide * HilbertTableSide> table{};
	for (uint32_t y = 0; y < HilbertTableSide; ++y)
	{
		for (uint32_t x = 0; x < HilbertTableSide; ++x)
		{
			uint32_t index = 0;
			uint32_t px = x;
			uint32_t py = y;
			for (uint32_t level = HilbertTableSide / 2; level > 0; level /= 2)
			{
				const uint32_t rx = (px & level) != 0 ? 1 : 0;
				const uint32_t ry = (py & level) != 0 ? 1 : 0;
				index += level * level * ((3 * rx) ^ ry);
				// Rotate the quadrant so the curve's sub-blocks join end to end.
				if (ry == 0)
				{
					if (rx == 1)
					{
						px = HilbertTableSide - 1 - px;
						py = HilbertTableSide - 1 - py;
					}
					std::swap(px, py);
				}
			}
			table[y * HilbertTableSide + x] = uint16_t(index);
		}
	}
	return table;
}

} // namespace Vorna::Utils
