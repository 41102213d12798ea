#include "AgentBridge/Tools/TypedArgs.h"

#include "AgentBridge/Json/WriteEscaped.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"
#include "Vorna/Utilities/StringUtils.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace Vorna::TypedArgsDetail {

namespace {

constexpr size_t s_ArgumentsCapacityHint = 1024 * 1024;

std::string Problem(std::string_view path, std::string_view problem)
{
	return std::string(path) + ": " + std::string(problem);
}

bool FitsInt(int64_t value)
{
	return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

std::optional<std::string> VisitElements(SimdjsonBridge::Array& array, std::string_view path, const ElementParser& parse)
{
	std::optional<std::string> message;
	size_t index = 0;
	array.ForEach([&](SimdjsonBridge::Value element) {
		message = parse(element, std::string(path) + "[" + std::to_string(index) + "]");
		++index;
		return !message;
	});
	return message;
}

} // namespace

std::optional<std::string> ParseFieldIfPresent(SimdjsonBridge::Object& object, std::string_view key, bool& present, const ValueParser& parse)
{
	SimdjsonBridge::Value value = object.FindField(key);
	present = value.IsValid();
	if (!present)
		return std::nullopt;
	return parse(value);
}

std::optional<std::string> ParseString(SimdjsonBridge::Value& value, std::string& out, std::string_view path)
{
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const std::string_view text = value.GetString(&error);
	if (error != SimdjsonBridge::Error::None)
		return Problem(path, "expected string");
	out = text;
	return std::nullopt;
}

std::optional<std::string> ParseInt(SimdjsonBridge::Value& value, int& out, std::string_view path)
{
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const int64_t literal = value.GetInt64(0, &error);
	if (error == SimdjsonBridge::Error::None)
	{
		// A value beyond 32 bits would wrap into a plausible small one (2^32 + 1 into 1).
		if (!FitsInt(literal))
			return Problem(path, "expected integer");
		out = int(literal);
		return std::nullopt;
	}
	const std::string_view text = value.GetString(&error);
	int64_t number = 0;
	if (error != SimdjsonBridge::Error::None || text.empty())
		return Problem(path, "expected integer");
	const auto [end, conversion] = std::from_chars(text.data(), text.data() + text.size(), number);
	if (conversion != std::errc() || end != text.data() + text.size() || !FitsInt(number))
		return Problem(path, "expected integer");
	out = int(number);
	return std::nullopt;
}

std::optional<std::string> ParseBool(SimdjsonBridge::Value& value, bool& out, std::string_view path)
{
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const bool literal = value.GetBool(false, &error);
	if (error == SimdjsonBridge::Error::None)
	{
		out = literal;
		return std::nullopt;
	}
	const std::string_view text = value.GetString(&error);
	if (error == SimdjsonBridge::Error::None)
	{
		const std::string word = Utils::String::ToLowerCopy(text);
		if (word == "true" || word == "1")
		{
			out = true;
			return std::nullopt;
		}
		if (word == "false" || word == "0")
		{
			out = false;
			return std::nullopt;
		}
	}
	return Problem(path, "expected boolean");
}

std::optional<std::string> ForEachElement(SimdjsonBridge::Value& value, std::string_view path, const ElementParser& parse)
{
	SimdjsonBridge::Array array = value.GetArray();
	if (array.IsValid())
		return VisitElements(array, path, parse);

	// Some models send the list as a JSON text inside a string; that is read as the list.
	const std::string notAnArray = Problem(path, "expected array, e.g. [\"X\"] - pass JSON array, not a stringified one");
	SimdjsonBridge::Error error = SimdjsonBridge::Error::None;
	const std::string text(Utils::String::TrimWhitespaceView(value.GetString(&error)));
	if (error != SimdjsonBridge::Error::None || text.empty() || text.front() != '[')
		return notAnArray;
	// The forward reader finds faults only where it reads: the whole text is checked first, so a
	// malformed tail never passes as a shorter list.
	SimdjsonBridge::DomParser validator;
	if (!validator.Parse(text).GetArray().IsValid())
		return notAnArray;
	SimdjsonBridge::Parser parser(s_ArgumentsCapacityHint);
	SimdjsonBridge::Document document = parser.Parse(text);
	SimdjsonBridge::Array inner = document.GetArray();
	if (!inner.IsValid())
		return notAnArray;
	return VisitElements(inner, path, parse);
}

std::optional<std::string> ParseAsObject(SimdjsonBridge::Value& value, std::string_view path, const ObjectParser& parse)
{
	SimdjsonBridge::Object object = value.AsObject();
	if (!object.IsValid())
		return Problem(path, "expected object");
	return parse(object);
}

void WriteQuoted(std::ostream& out, std::string_view text)
{
	out << '"';
	Json::WriteEscaped(out, text);
	out << '"';
}

void WriteDescriptionAndEnum(std::ostream& out, std::string_view description, std::span<const std::string_view> enumValues)
{
	if (!description.empty())
	{
		out << R"(,"description":)";
		WriteQuoted(out, description);
	}
	if (!enumValues.empty())
	{
		out << R"(,"enum":[)";
		for (size_t index = 0; index < enumValues.size(); ++index)
		{
			if (index > 0)
				out << ',';
			WriteQuoted(out, enumValues[index]);
		}
		out << ']';
	}
}

} // namespace Vorna::TypedArgsDetail
