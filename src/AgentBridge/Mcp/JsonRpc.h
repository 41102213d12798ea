#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The JSON-RPC 2.0 message layer of the MCP server: one request text (a TCP line or an HTTP body)
// in, reply texts out. Replies are written as text, fixed fragments plus escaped values, so the
// byte layout here is the wire format. Free functions without state: any thread, concurrently.

namespace Vorna::Bridge {

// The error codes the server sends; no others exist.
enum class JsonRpcErrorCode : int32_t
{
	ParseError = -32700,     // a line or body that is not a usable request
	MethodNotFound = -32601, // an unknown method, an unknown tool, or a tool that threw
	InvalidParams = -32602   // a "tools/call" without a string "name"
};

// The id a request carried; its reply carries it back in the same form.
struct JsonRpcId
{
	enum class Kind : uint8_t
	{
		None,   // no id, or one of another kind (null, fraction, boolean, object...): a notification
		Number, // an integer within the signed 64-bit range, written back bare
		String  // any string, the empty one included, written back quoted
	};

	Kind IdKind = Kind::None;
	std::string Text; // an integer's decimal digits, or a string's unescaped content; empty for None

	bool IsPresent() const { return IdKind != Kind::None; }
};

struct JsonRpcRequest
{
	JsonRpcId Id;
	std::string Method;
	// The "params" value as compact JSON text (the parser library's own serialization: no
	// whitespace), or "{}" when the request has none.
	std::string Params = "{}";
};

// The text escaped for use inside a JSON string literal, without the quotes: quote, backslash and
// control bytes are escaped (\b \t \n \f \r, others as \u00XX); every ill-formed UTF-8 sequence
// (each maximal ill-formed part of one) becomes \ufffd, so the reply is always valid UTF-8;
// well-formed text and 0x7F pass unchanged.
std::string EscapeJsonString(std::string_view text);

// True when the text is one whole valid JSON document (any kind of value).
bool IsJsonText(std::string_view text);

// The request in one message, or empty when the text is not valid JSON, its root is not an object,
// or its first "method" member is missing or not a string. The first of duplicate members counts;
// "jsonrpc" and unknown members are not checked.
std::optional<JsonRpcRequest> ParseJsonRpcLine(std::string_view text);

// The id as JSON: "null", the bare integer, or the quoted escaped string.
std::string FormatId(const JsonRpcId& id);

// {"jsonrpc":"2.0","id":<id>,"result":<result>} without a line end; `result` is inserted verbatim
// (the caller passes valid JSON) and an empty one is written as null.
std::string BuildJsonRpcResult(const JsonRpcId& id, std::string_view result);

// {"jsonrpc":"2.0","id":<id>,"error":{"code":<code>,"message":"<escaped message>"}} without a line end.
std::string BuildJsonRpcError(const JsonRpcId& id, JsonRpcErrorCode code, std::string_view message);

} // namespace Vorna::Bridge
