#include "AgentBridge/Mcp/HttpRequestGuards.h"

#include <gtest/gtest.h>

namespace Vorna::Bridge {

TEST(HttpRequestGuardsTest, HostMustNameThisServerOnLoopback)
{
	const std::pair<const char*, bool> cases[] = {
		{ "127.0.0.1:19331", true },
		{ "localhost:19331", true },
		{ "LocalHost:19331", true },
		{ "127.0.0.1:19332", false },   // another port: another program
		{ "127.0.0.1", false },         // no port
		{ "localhost", false },
		{ "evil.example:19331", false }, // a rebound name resolving to 127.0.0.1
		{ "localhost.evil.example:19331", false },
		{ "127.0.0.1:19331:19331", false },
		{ "", false },
	};
	for (const auto& [host, allowed] : cases)
		EXPECT_EQ(IsLoopbackHost(host, 19331), allowed) << host;
}

TEST(HttpRequestGuardsTest, OriginMustBeLoopbackOverHttp)
{
	const std::pair<const char*, bool> cases[] = {
		{ "http://127.0.0.1", true },
		{ "http://localhost", true },
		{ "http://localhost:5173", true },
		{ "http://127.0.0.1:1", true },
		{ "http://evil.example", false },
		{ "http://localhost.evil.example", false },
		{ "http://localhost@evil.example", false },
		{ "https://localhost", false },
		{ "http://localhost:", false },
		{ "http://localhost:99999", false },
		{ "http://localhost:80/path", false },
		{ "null", false }, // a sandboxed frame or a file page
		{ "", false },
	};
	for (const auto& [origin, allowed] : cases)
		EXPECT_EQ(IsLoopbackOrigin(origin), allowed) << origin;
}

TEST(HttpRequestGuardsTest, ContentTypeMustBeJsonWithAnyParameters)
{
	const std::pair<const char*, bool> cases[] = {
		{ "application/json", true },
		{ "application/json; charset=utf-8", true },
		{ "Application/JSON;charset=UTF-8", true },
		{ " application/json ", true },
		{ "text/plain", false }, // what a page may send without a preflight
		{ "application/x-www-form-urlencoded", false },
		{ "multipart/form-data; boundary=x", false },
		{ "application/jsonp", false },
		{ "application/json-patch+json", false },
		{ "", false },
	};
	for (const auto& [contentType, allowed] : cases)
		EXPECT_EQ(IsJsonContentType(contentType), allowed) << contentType;
}

TEST(HttpRequestGuardsTest, BearerTokenMustMatchExactly)
{
	const std::string token = "s3cret-token";
	const std::pair<std::string, bool> cases[] = {
		{ "Bearer s3cret-token", true },
		{ "bearer s3cret-token", false },
		{ "Bearer  s3cret-token", false },
		{ "Bearer s3cret-toke", false },
		{ "Bearer s3cret-tokenX", false },
		{ "Bearer S3cret-token", false },
		{ "Bearer ", false },
		{ "Basic czNjcmV0LXRva2Vu", false },
		{ "", false },
	};
	for (const auto& [authorization, allowed] : cases)
		EXPECT_EQ(MatchesBearerToken(authorization, token), allowed) << authorization;
	// With no token configured nothing matches, not even an empty presented token.
	EXPECT_FALSE(MatchesBearerToken("Bearer ", ""));
}

} // namespace Vorna::Bridge
