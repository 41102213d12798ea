#include "Vorna/Editor/RawPropertyState.h"

#include <algorithm>
#include <cstddef>

namespace Vorna {

void RawPropertyState::Apply()
{
	if (m_Size == 0)
		return;
	auto* target = static_cast<std::byte*>(m_Target);
	std::swap_ranges(target, target + m_Size, static_cast<std::byte*>(m_Data));
}

} // namespace Vorna
