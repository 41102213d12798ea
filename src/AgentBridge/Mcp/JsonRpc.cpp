#include "AgentBridge/Mcp/JsonRpc.h"

#include "AgentBridge/Json/Utf8Sequence.h"

#include "Vorna/SimdjsonBridge/CompactJson.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <fmt/format.h>

namespace Vorna::Bridge {

namespace {

void AppendEscapedAscii(std::string& out, unsigned char byte)
{
	switch (byte)
	{
	case 0x08: out += "\\b"; return;
	case 0x09: out += "\\t"; return;
	case 0x0A: out += "\\n"; return;
	case 0x0C: out += "\\f"; return;
	case 0x0D: out += "\\r"; return;
	case 0x22: out += "\\\""; return;
	case 0x5C: out += "\\\\"; return;
	default: break;
	}
	if (byte < 0x20)
		fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
	else
		out += static_cast<char>(byte);
}

JsonRpcId ReadId(SimdjsonBridge::Value& value)
{
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const long long number = value.GetInt64(0, &error);
	if (error == SimdjsonBridge::Error::None)
		return { JsonRpcId::Kind::Number, std::to_string(number) };
	const std::string_view text = value.GetString(&error);
	if (error == SimdjsonBridge::Error::None)
		return { JsonRpcId::Kind::String, std::string(text) };
	return {};
}

void AppendIdReplyHead(std::string& reply, const JsonRpcId& id)
{
	reply += R"({"jsonrpc":"2.0","id":)";
	reply += FormatId(id);
}

} // namespace

std::string EscapeJsonString(std::string_view text)
{
	std::string out;
	out.reserve(text.size() + 2);
	for (size_t at = 0; at < text.size();)
	{
		const auto byte = static_cast<unsigned char>(text[at]);
		if (byte < 0x80)
		{
			AppendEscapedAscii(out, byte);
			++at;
			continue;
		}
		size_t badLength = 0;
		if (const size_t length = Json::MeasureUtf8Sequence(text, at, badLength))
		{
			out.append(text.substr(at, length));
			at += length;
		}
		else
		{
			out += Json::ReplacementEscape;
			at += badLength;
		}
	}
	return out;
}

bool IsJsonText(std::string_view text)
{
	SimdjsonBridge::DomParser parser;
	return parser.Parse(std::string(text)).IsValid();
}

std::optional<JsonRpcRequest> ParseJsonRpcLine(std::string_view text)
{
	// The library's compact form both validates the whole text (the reader below checks only what
	// it reads) and is the serialization that "params" is passed on in.
	const std::optional<std::string> compact = SimdjsonBridge::CompactJson(text);
	if (!compact)
		return std::nullopt;

	SimdjsonBridge::Parser parser;
	SimdjsonBridge::Document document = parser.Parse(*compact);
	SimdjsonBridge::Object root = document.AsObject();
	if (!root.IsValid())
		return std::nullopt;

	JsonRpcRequest request;
	bool seenId = false, seenMethod = false, seenParams = false, methodIsString = false;
	// Fields are visited in document order, so the first of duplicate members is the one read.
	root.ForEachField([&](std::string_view key, SimdjsonBridge::Value value) {
		if (key == "id" && !seenId)
		{
			seenId = true;
			request.Id = ReadId(value);
		}
		else if (key == "method" && !seenMethod)
		{
			seenMethod = true;
			SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
			request.Method = value.GetString(&error);
			methodIsString = error == SimdjsonBridge::Error::None;
		}
		else if (key == "params" && !seenParams)
		{
			seenParams = true;
			request.Params = value.GetRawJson();
		}
		return true;
	});
	if (!methodIsString)
		return std::nullopt;
	return request;
}

std::string FormatId(const JsonRpcId& id)
{
	switch (id.IdKind)
	{
	case JsonRpcId::Kind::Number: return id.Text;
	case JsonRpcId::Kind::String: return "\"" + EscapeJsonString(id.Text) + "\"";
	case JsonRpcId::Kind::None: break;
	}
	return "null";
}

std::string BuildJsonRpcResult(const JsonRpcId& id, std::string_view result)
{
	std::string reply;
	reply.reserve(result.size() + id.Text.size() + 64);
	AppendIdReplyHead(reply, id);
	reply += R"(,"result":)";
	reply += result.empty() ? std::string_view("null") : result;
	reply += '}';
	return reply;
}

std::string BuildJsonRpcError(const JsonRpcId& id, JsonRpcErrorCode code, std::string_view message)
{
	std::string reply;
	reply.reserve(message.size() + id.Text.size() + 96);
	AppendIdReplyHead(reply, id);
	fmt::format_to(std::back_inserter(reply), R"(,"error":{{"code":{},"message":")", static_cast<int32_t>(code));
	reply += EscapeJsonString(message);
	reply += "\"}}";
	return reply;
}

} // namespace Vorna::Bridge
