#include "Vorna/SimdjsonBridge/DomParser.h"

#include <simdjson.h>

#include <new>

namespace SimdjsonBridge {

namespace Detail {

struct DomParserState
{
	simdjson::dom::parser Json;
	simdjson::error_code LastError = simdjson::SUCCESS;
};

} // namespace Detail

// DomElement

void DomElement::ForEachField(const std::function<bool(std::string_view, const DomElement&)>& fn) const
{
	simdjson::dom::object object;
	if (!m_Valid || m_Element.get(object) != simdjson::SUCCESS)
		return;
	for (const simdjson::dom::key_value_pair member : object)
	{
		if (!fn(member.key, DomElement(member.value)))
			return;
	}
}

// DomArray

void DomArray::ForEach(const std::function<bool(const DomElement&)>& fn) const
{
	Walk(fn);
}

// DomParser

DomParser::DomParser() : m_State(new (std::nothrow) Detail::DomParserState()) {}
DomParser::~DomParser() = default;
DomParser::DomParser(DomParser&& other) noexcept = default;
DomParser& DomParser::operator=(DomParser&& other) noexcept = default;

DomElement DomParser::Parse(const std::string& json)
{
	simdjson::dom::element root;
	if (!m_State)
		return DomElement();
	// The library parses in place when the string's storage has the padding behind the text.
	m_State->LastError = m_State->Json.parse(json).get(root);
	return m_State->LastError == simdjson::SUCCESS ? DomElement(root) : DomElement();
}

DomElement DomParser::ParseFile(const std::string& path)
{
	simdjson::dom::element root;
	if (!m_State)
		return DomElement();
	m_State->LastError = m_State->Json.load(path).get(root);
	return m_State->LastError == simdjson::SUCCESS ? DomElement(root) : DomElement();
}

std::string_view DomParser::GetLastError() const
{
	if (!m_State || m_State->LastError == simdjson::SUCCESS)
		return {};
	return simdjson::error_message(m_State->LastError);
}

// Free getters

std::string DomGetString(const DomElement& object, std::string_view key, const std::string& def)
{
	const std::string_view text = object[key].GetString();
	return text.empty() ? def : std::string(text);
}

long long DomGetInt(const DomElement& object, std::string_view key, long long def)
{
	return object[key].GetInt64(def);
}

double DomGetDouble(const DomElement& object, std::string_view key, double def)
{
	return object[key].GetDouble(def);
}

bool DomGetBool(const DomElement& object, std::string_view key, bool def)
{
	return object[key].GetBool(def);
}

} // namespace SimdjsonBridge
