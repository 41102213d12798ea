#pragma once

#include "Tessel/StableVector.h"
#include "Tessel/Type.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tessel {

// Owns every cached Type. Its storage may grow from several threads, but the maps are not locked:
// CacheType, the lookups and Clear run on one thread at a time (the main thread).
class TypeCache
{
public:
	static TypeCache& Get();

	// Stores the type (always a new element) and maps its name and id to it, replacing older entries.
	Type* CacheType(Type&& type);
	// Null when absent.
	Type* GetTypeByName(std::string_view fullName) const;
	Type* GetTypeByID(int32_t id) const;
	// How many names the cache maps; a reload of the same assemblies gives the same count.
	size_t Size() const { return m_TypesByName.size(); }
	// Every Type pointer handed out before becomes invalid.
	void Clear();

private:
	StableVector<Type> m_Storage;
	std::unordered_map<std::string, Type*> m_TypesByName;
	std::unordered_map<int32_t, Type*> m_TypesById;
};

// A type as managed code passes it into an internal call.
struct ReflectionType
{
	int32_t m_TypeID = -1;
	// The cached type of the id (cached now if new), or the null type.
	operator Type&() const;
};

} // namespace Tessel
