#include "Vorna/Policy/CommandStore.h"

namespace Vorna::Policy {

std::string CommandStore::ResolveAlias(std::string_view name) const
{
	const auto alias = m_Aliases.find(std::string(name));
	return alias != m_Aliases.end() ? alias->second : std::string(name);
}

template<typename T>
T CommandStore::Get(ValueMap<T> CommandStore::*map, std::string_view name, const T& def) const
{
	const ValueMap<T>& values = this->*map;
	if (const auto value = values.find(ResolveAlias(name)); value != values.end())
		return value->second;
	// The parent resolves the name through its own aliases.
	return m_Parent ? m_Parent->Get(map, name, def) : def;
}

void CommandStore::SetFloat(std::string_view name, float value) { m_Floats[ResolveAlias(name)] = value; }
void CommandStore::SetBool(std::string_view name, bool value) { m_Bools[ResolveAlias(name)] = value; }
void CommandStore::SetInt(std::string_view name, int32_t value) { m_Ints[ResolveAlias(name)] = value; }
void CommandStore::SetUInt(std::string_view name, uint32_t value) { m_UInts[ResolveAlias(name)] = value; }
void CommandStore::SetVec2(std::string_view name, const glm::vec2& value) { m_Vec2s[ResolveAlias(name)] = value; }
void CommandStore::SetVec3(std::string_view name, const glm::vec3& value) { m_Vec3s[ResolveAlias(name)] = value; }
void CommandStore::SetVec4(std::string_view name, const glm::vec4& value) { m_Vec4s[ResolveAlias(name)] = value; }
void CommandStore::SetString(std::string_view name, std::string_view value) { m_Strings[ResolveAlias(name)] = std::string(value); }

float CommandStore::GetFloat(std::string_view name, float def) const { return Get(&CommandStore::m_Floats, name, def); }
bool CommandStore::GetBool(std::string_view name, bool def) const { return Get(&CommandStore::m_Bools, name, def); }
int32_t CommandStore::GetInt(std::string_view name, int32_t def) const { return Get(&CommandStore::m_Ints, name, def); }
uint32_t CommandStore::GetUInt(std::string_view name, uint32_t def) const { return Get(&CommandStore::m_UInts, name, def); }
glm::vec2 CommandStore::GetVec2(std::string_view name) const { return Get(&CommandStore::m_Vec2s, name, glm::vec2(0.0f)); }
glm::vec3 CommandStore::GetVec3(std::string_view name) const { return Get(&CommandStore::m_Vec3s, name, glm::vec3(0.0f)); }
glm::vec4 CommandStore::GetVec4(std::string_view name) const { return Get(&CommandStore::m_Vec4s, name, glm::vec4(0.0f)); }
std::string CommandStore::GetString(std::string_view name) const { return Get(&CommandStore::m_Strings, name, std::string()); }

void CommandStore::ClearValues()
{
	m_Floats.clear();
	m_Bools.clear();
	m_Ints.clear();
	m_UInts.clear();
	m_Vec2s.clear();
	m_Vec3s.clear();
	m_Vec4s.clear();
	m_Strings.clear();
}

} // namespace Vorna::Policy
