#include "Vorna/Renderer/MaterialTable.h"

#include "Vorna/Core/Assert.h"

#include <algorithm>

namespace Vorna {

MaterialTable::MaterialTable(const Ref<MaterialTable>& other)
{
	if (!other)
		return;
	m_MaterialCount = other->m_MaterialCount;
	for (const auto& [slot, material] : other->m_Materials)
		SetMaterial(slot, material);
}

UUID MaterialTable::GetMaterial(uint32_t slot) const
{
	auto it = m_Materials.find(slot);
	VN_CORE_VERIFY(it != m_Materials.end(), "Material table has no material in slot {}", slot);
	return it->second;
}

void MaterialTable::SetMaterial(uint32_t slot, UUID material)
{
	m_Materials[slot] = material;
	m_MaterialCount = std::max(m_MaterialCount, slot + 1);
}

void MaterialTable::ClearMaterial(uint32_t slot)
{
	m_Materials.erase(slot);
	m_MaterialCount = std::max(m_MaterialCount, slot + 1);
}

} // namespace Vorna
