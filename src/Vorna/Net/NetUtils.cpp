#include "Vorna/Net/NetUtils.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdio>
#include <memory>

namespace Vorna::Net {

namespace {

bool ParsePort(std::string_view text, uint16_t& port)
{
	unsigned value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 65535)
		return false;
	port = uint16_t(value);
	return true;
}

bool IsIPv4(const std::string& host)
{
	in_addr address{};
	return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

} // namespace

bool Utils::IsValidIPAddress(std::string_view text)
{
	const size_t colon = text.find(':');
	uint16_t port = 0;
	if (colon != std::string_view::npos && !ParsePort(text.substr(colon + 1), port))
		return false;
	return IsIPv4(std::string(text.substr(0, colon)));
}

std::optional<Utils::Endpoint> Utils::ParseEndpoint(std::string_view text)
{
	const size_t colon = text.find(':');
	Endpoint endpoint;
	if (colon == std::string_view::npos || !ParsePort(text.substr(colon + 1), endpoint.Port))
		return std::nullopt;
	endpoint.Host = std::string(text.substr(0, colon));
	if (!IsIPv4(endpoint.Host))
		return std::nullopt;
	return endpoint;
}

std::string Utils::ResolveDomainName(std::string_view text)
{
	std::string host(text);
	std::string port;
	if (const size_t colon = text.find(':'); colon != std::string_view::npos)
	{
		if (text.find(':', colon + 1) != std::string_view::npos)
			return {};
		host = std::string(text.substr(0, colon));
		port = std::string(text.substr(colon + 1));
	}

	addrinfo hints{};
	hints.ai_flags = AI_CANONNAME;
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* results = nullptr;
	if (const int error = getaddrinfo(host.c_str(), nullptr, &hints, &results); error != 0)
	{
		std::fprintf(stderr, "getaddrinfo: %s\n", gai_strerror(error));
		return {};
	}
	const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(results, &freeaddrinfo);
	char buffer[100] = {};
	if (!inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr, buffer, sizeof(buffer)))
		return {};
	return port.empty() ? std::string(buffer) : std::string(buffer) + ":" + port;
}

} // namespace Vorna::Net
