#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Vorna::Policy {

// Named command values of one running policy ("SetVx", "Jump", ...), one map per type: a name may
// hold a float and a bool at once, and a value is never seen through another type's getter. An
// alias table lets one command be reached under other names (one level: an alias's target is used
// as it stands). A missing name falls back to the parent store, when one is bound, and then to the
// default. Nothing fails or logs. Main thread; no lock.
class CommandStore
{
public:
	using AliasTable = std::unordered_map<std::string, std::string>;

	// The alias target of `name`, or `name` itself.
	std::string ResolveAlias(std::string_view name) const;

	void SetAliases(AliasTable aliases) { m_Aliases = std::move(aliases); }
	const AliasTable& GetAliases() const { return m_Aliases; }
	// The store asked for names missing here; it must outlive this one. Null unbinds.
	void SetParent(const CommandStore* parent) { m_Parent = parent; }

	void SetFloat(std::string_view name, float value);
	void SetBool(std::string_view name, bool value);
	void SetInt(std::string_view name, int32_t value);
	void SetUInt(std::string_view name, uint32_t value);
	void SetVec2(std::string_view name, const glm::vec2& value);
	void SetVec3(std::string_view name, const glm::vec3& value);
	void SetVec4(std::string_view name, const glm::vec4& value);
	void SetString(std::string_view name, std::string_view value);
	// Store under `name` itself, not under its alias target: a command declared by a policy keeps
	// its own slot even when the same name is also an alias.
	void SetFloatExact(std::string_view name, float value) { m_Floats[std::string(name)] = value; }
	void SetBoolExact(std::string_view name, bool value) { m_Bools[std::string(name)] = value; }

	float GetFloat(std::string_view name, float def) const;
	bool GetBool(std::string_view name, bool def) const;
	int32_t GetInt(std::string_view name, int32_t def) const;
	uint32_t GetUInt(std::string_view name, uint32_t def) const;
	// A zero vector or an empty string when no store in the chain holds the name.
	glm::vec2 GetVec2(std::string_view name) const;
	glm::vec3 GetVec3(std::string_view name) const;
	glm::vec4 GetVec4(std::string_view name) const;
	std::string GetString(std::string_view name) const;

	// Forgets every value; the aliases and the parent stay.
	void ClearValues();

private:
	template<typename T>
	using ValueMap = std::unordered_map<std::string, T>;

	template<typename T>
	T Get(ValueMap<T> CommandStore::*map, std::string_view name, const T& def) const;

	AliasTable m_Aliases;
	ValueMap<float> m_Floats;
	ValueMap<bool> m_Bools;
	ValueMap<int32_t> m_Ints;
	ValueMap<uint32_t> m_UInts;
	ValueMap<glm::vec2> m_Vec2s;
	ValueMap<glm::vec3> m_Vec3s;
	ValueMap<glm::vec4> m_Vec4s;
	ValueMap<std::string> m_Strings;
	const CommandStore* m_Parent = nullptr;
};

} // namespace Vorna::Policy
