#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna::Bridge {

// Checks that the MCP HTTP transport makes on a request's headers before it serves it. Pure
// functions of header values, any thread.

// True when the Host header names this server on loopback: "127.0.0.1:<port>" or
// "localhost:<port>". Anything else may be a DNS-rebinding page that resolved its own name to
// 127.0.0.1.
bool IsLoopbackHost(std::string_view host, uint16_t port);
// True when an Origin header (present) is http://127.0.0.1 or http://localhost, on any port or
// none: a page from anywhere else may not drive the editor.
bool IsLoopbackOrigin(std::string_view origin);
// True when the Content-Type's media type is application/json (parameters such as charset are
// allowed). Requiring it forces a browser to send a preflight, which is never granted.
bool IsJsonContentType(std::string_view contentType);
// True when the Authorization value is exactly "Bearer " followed by the token. The token is
// compared in time that does not depend on where the first difference lies.
bool MatchesBearerToken(std::string_view authorization, std::string_view token);

} // namespace Vorna::Bridge
