#include "Vorna/Core/Ref.h"

#include <mutex>
#include <unordered_map>

namespace Vorna {

namespace {

struct LiveReferences
{
	std::mutex Mutex; // guards Generations and NextGeneration
	std::unordered_map<void*, uint64_t> Generations;
	uint64_t NextGeneration = 1;
};

// Never destroyed: reference-counted statics may be released during static destruction,
// after a set with ordinary static lifetime would already be gone.
LiveReferences& GetLiveReferences()
{
	static LiveReferences* s_LiveReferences = new LiveReferences();
	return *s_LiveReferences;
}

} // namespace

void RefUtils::AddToLiveReferences(void* instance)
{
	LiveReferences& live = GetLiveReferences();
	std::scoped_lock lock(live.Mutex);
	live.Generations.try_emplace(instance, live.NextGeneration++);
}

void RefUtils::RemoveFromLiveReferences(void* instance)
{
	LiveReferences& live = GetLiveReferences();
	std::scoped_lock lock(live.Mutex);
	live.Generations.erase(instance);
}

bool RefUtils::IsLive(void* instance)
{
	LiveReferences& live = GetLiveReferences();
	std::scoped_lock lock(live.Mutex);
	return live.Generations.contains(instance);
}

uint64_t RefUtils::GetGeneration(void* instance)
{
	LiveReferences& live = GetLiveReferences();
	std::scoped_lock lock(live.Mutex);
	auto it = live.Generations.find(instance);
	return it == live.Generations.end() ? 0 : it->second;
}

bool RefUtils::IsLive(void* instance, uint64_t generation)
{
	LiveReferences& live = GetLiveReferences();
	std::scoped_lock lock(live.Mutex);
	auto it = live.Generations.find(instance);
	return it != live.Generations.end() && it->second == generation;
}

bool TryPromote(const RefCounted* instance, uint64_t generation)
{
	LiveReferences& live = GetLiveReferences();
	// Holding the set's lock keeps the object's memory valid: its destructor must take the same
	// lock to leave the set before the memory is freed.
	std::scoped_lock lock(live.Mutex);
	auto it = live.Generations.find(const_cast<RefCounted*>(instance));
	if (it == live.Generations.end() || it->second != generation)
		return false;

	uint32_t count = instance->m_ReferenceCount.load();
	while (count != 0)
	{
		if (instance->m_ReferenceCount.compare_exchange_weak(count, count + 1))
			return true;
	}
	return false;
}

} // namespace Vorna
