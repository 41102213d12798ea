#include "Tessel/TypeCache.h"

#include "Tessel/ManagedFunctions.h"

namespace Tessel {

TypeCache& TypeCache::Get()
{
	static TypeCache s_Cache;
	return s_Cache;
}

Type* TypeCache::CacheType(Type&& type)
{
	Type* stored = &m_Storage.Insert(std::move(type)).second;
	String name = stored->GetFullName();
	if (name.m_Text)
	{
		m_TypesByName[std::string(name)] = stored;
		String::Free(name);
	}
	m_TypesById[stored->GetTypeId()] = stored;
	return stored;
}

Type* TypeCache::GetTypeByName(std::string_view fullName) const
{
	auto found = m_TypesByName.find(std::string(fullName));
	return found != m_TypesByName.end() ? found->second : nullptr;
}

Type* TypeCache::GetTypeByID(int32_t id) const
{
	auto found = m_TypesById.find(id);
	return found != m_TypesById.end() ? found->second : nullptr;
}

void TypeCache::Clear()
{
	m_Storage.Clear();
	m_TypesByName.clear();
	m_TypesById.clear();
}

ReflectionType::operator Type&() const
{
	if (Type* type = TypeCache::Get().GetTypeByID(m_TypeID))
		return *type;
	if (Type* type = TypeCache::Get().CacheType(Type(m_TypeID)))
		return *type;
	return NullType();
}

} // namespace Tessel
