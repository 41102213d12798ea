#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna::Net {

// Address checks for the script networking client. ENet speaks IPv4 only. Any thread.
class Utils
{
public:
	// Whether the text is a dotted IPv4 address, optionally followed by ":" and a port (0-65535).
	static bool IsValidIPAddress(std::string_view text);
	// A host name, optionally followed by ":" and a port, as its first IPv4 address (with the port
	// when one was given); empty, with the lookup error on standard error, when it cannot be resolved
	// or the text holds more than one ':'.
	static std::string ResolveDomainName(std::string_view text);

	struct Endpoint
	{
		std::string Host; // dotted IPv4
		uint16_t Port = 0;
	};
	// The address and port of an "a.b.c.d:port" text; none when it is not one (a port is required).
	static std::optional<Endpoint> ParseEndpoint(std::string_view text);
};

} // namespace Vorna::Net
