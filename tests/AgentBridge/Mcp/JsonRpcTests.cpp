#include "AgentBridge/Mcp/JsonRpc.h"

#include <gtest/gtest.h>

namespace Vorna::Bridge {

namespace {

using Kind = JsonRpcId::Kind;

} // namespace

TEST(JsonRpcTest, IdsKeepTheirKindAndOnlyIntegersAndStringsCount)
{
	struct Case
	{
		const char* Id;
		Kind ExpectedKind;
		const char* ExpectedText;
		const char* WrittenBack;
	};
	const Case cases[] = {
		{ "-3", Kind::Number, "-3", "-3" },
		{ R"("-3")", Kind::String, "-3", R"("-3")" },
		{ "9223372036854775807", Kind::Number, "9223372036854775807", "9223372036854775807" },
		{ "9223372036854775808", Kind::None, "", "null" }, // beyond the signed range
		{ "1.5", Kind::None, "", "null" },
		{ "null", Kind::None, "", "null" },
		{ "true", Kind::None, "", "null" },
		{ R"({"a":1})", Kind::None, "", "null" },
		{ R"("")", Kind::String, "", R"("")" }, // must still be answered
		{ R"("a\"b\u00e9")", Kind::String, "a\"b\xC3\xA9", R"("a\"b)" "\xC3\xA9\"" },
	};
	for (const Case& c : cases)
	{
		const std::optional<JsonRpcRequest> request = ParseJsonRpcLine(std::string(R"({"jsonrpc":"2.0","id":)") + c.Id + R"(,"method":"ping"})");
		ASSERT_TRUE(request.has_value()) << c.Id;
		EXPECT_EQ(request->Id.IdKind, c.ExpectedKind) << c.Id;
		EXPECT_EQ(request->Id.Text, c.ExpectedText) << c.Id;
		EXPECT_EQ(FormatId(request->Id), c.WrittenBack) << c.Id;
	}
	EXPECT_FALSE(ParseJsonRpcLine(R"({"method":"ping"})")->Id.IsPresent());
}

TEST(JsonRpcTest, TextsThatAreNotRequests)
{
	const std::pair<const char*, bool> cases[] = { // text, whether it is JSON at all
		{ "", false },
		{ "   ", false },
		{ "[]", true },
		{ "42", true },
		{ R"("ping")", true },
		{ R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", true }, // batches are not served
		{ R"({"id":1})", true },
		{ R"({"id":1,"method":5})", true },
		{ R"({"id":1,"method":null})", true },
		{ R"({"id":1,"method":"ping"} trailing)", false },
		{ R"({"id":1,"method":"ping")", false },
		{ "{\"id\":1,\"method\":\"p\xFFing\"}", false }, // invalid UTF-8
		{ "POST / HTTP/1.1", false },
	};
	for (const auto& [text, isJson] : cases)
	{
		EXPECT_FALSE(ParseJsonRpcLine(text).has_value()) << text;
		EXPECT_EQ(IsJsonText(text), isJson) << text;
	}
}

TEST(JsonRpcTest, MembersAndParams)
{
	struct Case
	{
		const char* Line;
		const char* Method;
		const char* Params;
	};
	const Case cases[] = {
		{ R"({"method":"ping"})", "ping", "{}" },
		{ R"({"method":"m","params":[1, 2]})", "m", "[1,2]" },
		{ R"({"method":"m","params":null})", "m", "null" },
		{ R"({ "params" : { "a b" : "x \" y" , "n" : [ ] } , "method" : "m" })", "m", R"({"a b":"x \" y","n":[]})" },
		{ R"({"method":"first","method":"second","params":[1],"params":[2]})", "first", "[1]" },
		{ R"({"method":"m\u0065"})", "me", "{}" },
	};
	for (const Case& c : cases)
	{
		const std::optional<JsonRpcRequest> request = ParseJsonRpcLine(c.Line);
		ASSERT_TRUE(request.has_value()) << c.Line;
		EXPECT_EQ(request->Method, c.Method) << c.Line;
		EXPECT_EQ(request->Params, c.Params) << c.Line;
	}
	EXPECT_EQ(ParseJsonRpcLine(R"({"id":1,"id":"two","method":"m"})")->Id.Text, "1") << "the first id counts";
	EXPECT_EQ(ParseJsonRpcLine(R"({"id":null,"id":2,"method":"m"})")->Id.IdKind, Kind::None) << "the first id counts even when unusable";
	EXPECT_FALSE(ParseJsonRpcLine(R"({"method":1,"method":"m"})").has_value()) << "the first method counts";
}

TEST(JsonRpcTest, EscapingIsByteExactAndAlwaysValidUtf8)
{
	const std::pair<std::string, std::string> cases[] = {
		{ "\x08", "\\b" },
		{ "\x09", "\\t" },
		{ "\x0A", "\\n" },
		{ "\x0C", "\\f" },
		{ "\x0D", "\\r" },
		{ "\x1B", "\\u001b" },
		{ std::string(1, '\0'), "\\u0000" },
		{ "\x22", "\\\"" },
		{ "\x5C", "\\\\" },
		{ "\x7F", "\x7F" },
		{ "a/b", "a/b" },
		{ "", "" },
		{ "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA4\x96", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA4\x96" }, // 2, 3 and 4 bytes
		{ "\xE2\x82", "\\ufffd" },                    // truncated at the end
		{ "\xE2\x82" "A", "\\ufffd" "A" },            // truncated before ASCII: the A survives
		{ "\x80", "\\ufffd" },                        // lone continuation byte
		{ "\xC0\xAF", "\\ufffd\\ufffd" },             // overlong "/": bad lead, then a lone continuation
		{ "\xE0\x80\xAF", "\\ufffd\\ufffd\\ufffd" },  // overlong three-byte form
		{ "\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd" },  // a UTF-16 surrogate
		{ "\xF4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd" }, // beyond U+10FFFF
		{ "Latin-1 caf\xE9!", "Latin-1 caf\\ufffd!" },
	};
	for (const auto& [input, expected] : cases)
		EXPECT_EQ(EscapeJsonString(input), expected) << ::testing::PrintToString(input);
}

TEST(JsonRpcTest, RepliesAreByteExact)
{
	const JsonRpcId seven{ Kind::Number, "7" };
	const JsonRpcId quoted{ Kind::String, "a\"b" };
	EXPECT_EQ(BuildJsonRpcResult(seven, "{}"), R"({"jsonrpc":"2.0","id":7,"result":{}})");
	EXPECT_EQ(BuildJsonRpcResult(quoted, ""), R"({"jsonrpc":"2.0","id":"a\"b","result":null})");
	EXPECT_EQ(BuildJsonRpcError({}, JsonRpcErrorCode::ParseError, "malformed JSON-RPC"),
		R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"malformed JSON-RPC"}})");
	EXPECT_EQ(BuildJsonRpcError({ Kind::String, "" }, JsonRpcErrorCode::MethodNotFound, "tab\there"),
		R"({"jsonrpc":"2.0","id":"","error":{"code":-32601,"message":"tab\there"}})");
}

} // namespace Vorna::Bridge
