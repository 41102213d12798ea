#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/Sampler.h"

#include <shared_mutex>
#include <unordered_map>

namespace Vorna {

// One shared Sampler per specification. Lookups share the lock; a miss takes it exclusively and
// looks again, so two threads asking for the same new specification get the same sampler. Any
// thread.
class SamplerCache
{
public:
	Ref<Sampler> GetOrCreate(const SamplerSpecification& specification);
	size_t GetSize() const;
	void Clear();

private:
	mutable std::shared_mutex m_Mutex; // guards m_Samplers
	std::unordered_map<SamplerSpecification, Ref<Sampler>, SamplerSpecificationHash> m_Samplers;
};

} // namespace Vorna
