#include "AgentBridge/Mcp/McpHttpSessionTable.h"

#include "Vorna/Core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <sys/random.h>

namespace Vorna::Bridge {

namespace {

// 128 bits from the kernel's random source: an id that another local program cannot guess from
// ids it has seen, as it could from a seeded generator.
std::optional<std::string> GenerateSessionId()
{
	std::array<uint8_t, 16> bytes{};
	size_t filled = 0;
	while (filled < bytes.size())
	{
		const ssize_t count = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
		{
			VN_CORE_ERROR("[McpHttp] no random bytes for a session id: {}", errno);
			return std::nullopt;
		}
		filled += size_t(count);
	}
	constexpr std::string_view digits = "0123456789abcdef";
	std::string id;
	id.reserve(bytes.size() * 2);
	for (const uint8_t byte : bytes)
	{
		id += digits[byte >> 4];
		id += digits[byte & 0x0f];
	}
	return id;
}

} // namespace

McpHttpSessionTable::McpHttpSessionTable(std::chrono::seconds idleTimeout, McpHttpConfig::Clock clock)
	: m_IdleTimeout(idleTimeout), m_Clock(std::move(clock))
{
}

std::optional<std::string> McpHttpSessionTable::Create()
{
	std::optional<std::string> id = GenerateSessionId();
	if (!id)
		return std::nullopt;
	const TimePoint now = Now();
	std::lock_guard lock(m_SessionsMutex);
	if (m_LastSeen.size() >= MaxSessions)
		EvictLeastRecentlySeen();
	m_LastSeen[*id] = now;
	return id;
}

bool McpHttpSessionTable::Touch(std::string_view id)
{
	const TimePoint now = Now();
	std::lock_guard lock(m_SessionsMutex);
	const auto found = m_LastSeen.find(std::string(id));
	if (found == m_LastSeen.end())
		return false;
	found->second = now;
	return true;
}

bool McpHttpSessionTable::Erase(std::string_view id)
{
	std::lock_guard lock(m_SessionsMutex);
	return m_LastSeen.erase(std::string(id)) > 0;
}

void McpHttpSessionTable::Sweep()
{
	const TimePoint oldestKept = Now() - m_IdleTimeout;
	std::lock_guard lock(m_SessionsMutex);
	std::erase_if(m_LastSeen, [&](const auto& session) { return session.second < oldestKept; });
}

void McpHttpSessionTable::Clear()
{
	std::lock_guard lock(m_SessionsMutex);
	m_LastSeen.clear();
}

size_t McpHttpSessionTable::Size() const
{
	std::lock_guard lock(m_SessionsMutex);
	return m_LastSeen.size();
}

void McpHttpSessionTable::EvictLeastRecentlySeen()
{
	const auto oldest = std::ranges::min_element(m_LastSeen, {}, [](const auto& session) { return session.second; });
	if (oldest != m_LastSeen.end())
		m_LastSeen.erase(oldest);
}

} // namespace Vorna::Bridge
