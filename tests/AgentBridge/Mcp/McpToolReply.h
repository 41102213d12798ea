#pragma once

#include "Vorna/SimdjsonBridge/DomParser.h"

#include <string>

namespace Vorna::TestSupport {

// The text of the one content item of a "tools/call" reply, unescaped; empty when the reply has
// none (an error reply, or no reply at all).
inline std::string McpContentText(const std::string& replyJson)
{
	SimdjsonBridge::DomParser parser;
	std::string text;
	parser.Parse(replyJson)["result"]["content"].GetArray().ForEach([&text](const SimdjsonBridge::DomElement& item) {
		text = std::string(item["text"].GetString());
		return false;
	});
	return text;
}

// The tool's own reply out of its content text: a harness tool's JSON as it stands, a registry
// tool's "result", whether it succeeded or not (or, when the editor could not run the tool at all,
// the wrapper marked so the step fails).
inline std::string McpToolReplyText(const std::string& tool, const std::string& contentText)
{
	if (contentText.empty())
		return "<no tool text>";
	if (tool.starts_with("harness/"))
		return contentText;
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement inner = parser.Parse(contentText);
	// A failed tool's text comes with "ok" false, still as the "result".
	if (inner.HasField("result"))
		return std::string(inner["result"].GetString());
	return "<not run> " + contentText;
}

} // namespace Vorna::TestSupport
