#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// Blocking HTTP(S) requests over libcurl, one easy handle per request. Only http and https URLs
// are fetched, redirects included; peers and host names are verified against Debian's certificate
// store (or the engine's own bundle, when one is shipped). Any thread; the calling thread waits for
// the whole transfer.
class HttpClient
{
public:
	struct Request
	{
		std::string Method = "GET";          // "GET" or "POST"
		std::string Url;
		std::string Body;                     // POST only; sent up to its first NUL byte
		std::vector<std::string> Headers;     // complete lines: name, colon, value
		long TotalTimeoutSeconds = 30;
		long ConnectTimeoutSeconds = 10;
		uint64_t MaxReplyBytes = 64ull << 20; // a larger reply is aborted as a transport failure
	};

	enum class Failure
	{
		None,
		Setup,    // libcurl's global state or an easy handle could not be made
		Transfer, // refused URL, no connection, time-out, certificate, oversized reply
	};

	struct Reply
	{
		bool Transferred = false; // a reply arrived; false on any transport failure
		Failure Failed = Failure::None;
		long Status = 0;          // HTTP status when Transferred
		std::string Body;         // empty unless Transferred
		std::string Error;        // why the transfer failed; empty when Transferred
	};

	static constexpr std::string_view UserAgent = "Vorna-HttpClient/1.0";

	// Performs the request and waits for it. Never throws; failures come back in the reply.
	static Reply Perform(const Request& request);
	// The non-empty lines of a header text separated by "\n", each kept as it stands (a trailing
	// carriage return stays part of its line).
	static std::vector<std::string> SplitHeaderLines(std::string_view text);
};

} // namespace Vorna
