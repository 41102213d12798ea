#include "Vorna/Core/ECS/SparseSet.h"

namespace Vorna::ECS {

SparseSet::~SparseSet() = default;

SparseSet::Iterator SparseSet::begin()
{
	apply_order();
	return { &m_Packed, m_Packed.size() };
}

EntityHandle SparseSet::back()
{
	apply_order();
	return empty() ? Null : m_Packed.front();
}

void SparseSet::keep_sorted(Order order)
{
	m_KeptOrder = std::move(order);
	m_OrderStale = static_cast<bool>(m_KeptOrder);
}

void SparseSet::apply_order()
{
	if (!m_OrderStale)
		return;
	m_OrderStale = false;
	SortPositions([this](uint32_t lhs, uint32_t rhs) { return m_KeptOrder(m_Packed[lhs], m_Packed[rhs]); });
}

void SparseSet::Insert(EntityHandle entity)
{
	uint32_t& slot = AssureSlot(entity);
	m_Packed.push_back(entity);
	slot = static_cast<uint32_t>(m_Packed.size() - 1);

	// An element that sorts before the previous first one keeps the order; anything else breaks it.
	if (m_KeptOrder && !m_OrderStale && m_Packed.size() > 1)
		m_OrderStale = !m_KeptOrder(entity, m_Packed[m_Packed.size() - 2]);
}

void SparseSet::SwapAndPop(size_t position)
{
	const EntityHandle removed = m_Packed[position];
	const size_t last = m_Packed.size() - 1;
	++m_LayoutVersion;
	if (position != last)
	{
		m_Packed[position] = m_Packed[last];
		*FindSlot(m_Packed[position]) = static_cast<uint32_t>(position);
		m_OrderStale = static_cast<bool>(m_KeptOrder);
	}
	m_Packed.pop_back();
	*FindSlot(removed) = NoPosition;
}

void SparseSet::Permute(const std::vector<uint32_t>& source)
{
	++m_LayoutVersion;
	PermuteElements(source);
	std::vector<EntityHandle> reordered(m_Packed.size());
	for (size_t i = 0; i < source.size(); ++i)
		reordered[i] = m_Packed[source[i]];
	m_Packed = std::move(reordered);
	for (size_t i = 0; i < m_Packed.size(); ++i)
		*FindSlot(m_Packed[i]) = static_cast<uint32_t>(i);
}

uint32_t& SparseSet::AssureSlot(EntityHandle entity)
{
	const uint32_t index = EntityTraits::ToIndex(entity);
	const size_t page = index / SparsePageSize;
	if (page >= m_SparsePages.size())
		m_SparsePages.resize(page + 1);
	if (!m_SparsePages[page])
	{
		m_SparsePages[page] = std::make_unique<uint32_t[]>(SparsePageSize);
		std::fill_n(m_SparsePages[page].get(), SparsePageSize, NoPosition);
	}
	return m_SparsePages[page][index % SparsePageSize];
}

} // namespace Vorna::ECS
