#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vorna {

// A hashed name: pins, endpoints, inputs and events of the graph runtimes are named by it. The
// hash is 32-bit FNV-1a over the bytes (each taken as a signed byte, as the managed side hashes
// them) with one more multiplication by the prime at the end, so managed code and the engine agree
// on every name. Two identifiers are equal when their hashes are. Any thread.
class Identifier
{
public:
	// The identifier of the empty name.
	Identifier() : Identifier(std::string_view()) {}
	explicit Identifier(std::string_view name);
	// An identifier known only by its hash (a script passes the hash of an input name).
	static Identifier FromHash(uint32_t hash);

	// The 32-bit hash of the name. Never fails.
	static uint32_t Hash(std::string_view name);

	uint32_t GetHash() const { return m_Hash; }
	const std::string& GetName() const { return m_Name; }

	bool operator==(const Identifier& other) const { return m_Hash == other.m_Hash; }

private:
	uint32_t m_Hash = 0;
	std::string m_Name;
};

} // namespace Vorna

template<>
struct std::hash<Vorna::Identifier>
{
	size_t operator()(const Vorna::Identifier& identifier) const noexcept { return identifier.GetHash(); }
};
