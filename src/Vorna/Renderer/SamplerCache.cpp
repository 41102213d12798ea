#include "Vorna/Renderer/SamplerCache.h"

#include <mutex>

namespace Vorna {

Ref<Sampler> SamplerCache::GetOrCreate(const SamplerSpecification& specification)
{
	{
		std::shared_lock lock(m_Mutex);
		if (auto it = m_Samplers.find(specification); it != m_Samplers.end())
			return it->second;
	}
	std::unique_lock lock(m_Mutex);
	auto [it, inserted] = m_Samplers.try_emplace(specification);
	if (inserted)
		it->second = Ref<Sampler>::Create(specification);
	return it->second;
}

size_t SamplerCache::GetSize() const
{
	std::shared_lock lock(m_Mutex);
	return m_Samplers.size();
}

void SamplerCache::Clear()
{
	std::unique_lock lock(m_Mutex);
	m_Samplers.clear();
}

} // namespace Vorna
