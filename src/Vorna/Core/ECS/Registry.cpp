#include "Vorna/Core/ECS/Registry.h"

#include <atomic>

namespace Vorna::ECS {

uint32_t Detail::NextTypeIndex()
{
	static std::atomic<uint32_t> s_Next = 0;
	return s_Next++;
}

Registry::Registry() = default;
Registry::~Registry() = default;

EntityHandle Registry::create()
{
	if (m_FreeList != EntityTraits::IndexMask)
	{
		const uint32_t index = m_FreeList;
		const EntityHandle freed = m_Entities[index];
		m_FreeList = EntityTraits::ToIndex(freed);
		--m_FreeCount;
		m_Entities[index] = EntityTraits::Combine(index, EntityTraits::ToVersion(freed));
		return m_Entities[index];
	}

	const size_t index = m_Entities.size();
	VN_CORE_VERIFY(index < EntityTraits::IndexMask, "Registry ran out of entity indices");
	m_Entities.push_back(EntityTraits::Combine(static_cast<uint32_t>(index), 0));
	return m_Entities.back();
}

void Registry::destroy(EntityHandle entity)
{
	VN_CORE_VERIFY(valid(entity), "Invalid entity handle");
	// By position, so a storage made by a destruction listener does not upset the walk.
	for (size_t i = m_CreationOrder.size(); i-- > 0;)
	{
		if (m_CreationOrder[i]->contains(entity))
			m_CreationOrder[i]->remove(*this, entity);
	}
	Release(entity);
}

void Registry::clear()
{
	for (size_t i = m_CreationOrder.size(); i-- > 0;)
		m_CreationOrder[i]->clear(*this);

	for (uint32_t index = 0; index < m_Entities.size(); ++index)
	{
		if (EntityTraits::ToIndex(m_Entities[index]) == index)
			Release(m_Entities[index]);
	}
}

void Registry::Release(EntityHandle entity)
{
	const uint32_t index = EntityTraits::ToIndex(entity);
	const uint32_t nextVersion = EntityTraits::ToVersion(entity) + 1;
	m_Entities[index] = EntityTraits::Combine(m_FreeList, nextVersion);
	m_FreeList = index;
	++m_FreeCount;
}

} // namespace Vorna::ECS
