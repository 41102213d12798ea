#include "AgentBridge/Mcp/HttpRequestGuards.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace Vorna::Bridge {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
	return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

std::string_view TrimBlanks(std::string_view text)
{
	const size_t first = text.find_first_not_of(" \t");
	if (first == std::string_view::npos)
		return {};
	const size_t last = text.find_last_not_of(" \t");
	return text.substr(first, last - first + 1);
}

constexpr std::array<std::string_view, 2> s_LoopbackNames = { "127.0.0.1", "localhost" };

bool IsLoopbackName(std::string_view name)
{
	return std::ranges::any_of(s_LoopbackNames, [&](std::string_view loopback) { return EqualsIgnoringCase(name, loopback); });
}

// A decimal port of one to five digits within 16 bits.
bool IsPortNumber(std::string_view text)
{
	unsigned value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	return !text.empty() && text.size() <= 5 && error == std::errc() && end == text.data() + text.size() && value <= 65535;
}

} // namespace

bool IsLoopbackHost(std::string_view host, uint16_t port)
{
	const size_t colon = host.rfind(':');
	if (colon == std::string_view::npos)
		return false;
	return IsLoopbackName(host.substr(0, colon)) && host.substr(colon + 1) == std::to_string(port);
}

bool IsLoopbackOrigin(std::string_view origin)
{
	constexpr std::string_view scheme = "http://";
	if (origin.size() < scheme.size() || !EqualsIgnoringCase(origin.substr(0, scheme.size()), scheme))
		return false;
	const std::string_view authority = origin.substr(scheme.size());
	const size_t colon = authority.find(':');
	if (colon == std::string_view::npos)
		return IsLoopbackName(authority);
	return IsLoopbackName(authority.substr(0, colon)) && IsPortNumber(authority.substr(colon + 1));
}

bool IsJsonContentType(std::string_view contentType)
{
	const std::string_view mediaType = TrimBlanks(contentType.substr(0, contentType.find(';')));
	return EqualsIgnoringCase(mediaType, "application/json");
}

bool MatchesBearerToken(std::string_view authorization, std::string_view token)
{
	constexpr std::string_view scheme = "Bearer ";
	if (!authorization.starts_with(scheme))
		return false;
	const std::string_view presented = authorization.substr(scheme.size());
	if (presented.size() != token.size() || token.empty())
		return false;
	// Every byte pair is looked at, so the time taken does not tell how much of a guess was right.
	uint8_t difference = 0;
	for (size_t i = 0; i < token.size(); ++i)
		difference |= uint8_t(presented[i] ^ token[i]);
	return difference == 0;
}

} // namespace Vorna::Bridge
