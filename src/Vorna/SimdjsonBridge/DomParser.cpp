#include "Vorna/SimdjsonBridge/DomParser.h"

#include "Vorna/SimdjsonBridge/RecordPool.h"

#include <simdjson.h>

#include <new>

namespace SimdjsonBridge {

namespace Detail {

struct DomParserState
{
	simdjson::dom::parser Json;
	simdjson::error_code LastError = simdjson::SUCCESS;
};

struct DomElementState : PooledRecord<DomElementState>
{
	simdjson::dom::element Json;
};

} // namespace Detail

namespace {

std::unique_ptr<Detail::DomElementState> MakeState(simdjson::dom::element element)
{
	std::unique_ptr<Detail::DomElementState> state(new (std::nothrow) Detail::DomElementState);
	if (state)
		state->Json = element;
	return state;
}

std::unique_ptr<Detail::DomElementState> CopyState(const std::unique_ptr<Detail::DomElementState>& state)
{
	return state ? MakeState(state->Json) : nullptr;
}

// The member of an object element; false when there is none.
bool FindMember(const std::unique_ptr<Detail::DomElementState>& state, std::string_view key, simdjson::dom::element& member)
{
	return state && state->Json.at_key(key).get(member) == simdjson::SUCCESS;
}

template<typename T>
T ReadOr(const std::unique_ptr<Detail::DomElementState>& state, T def)
{
	T value{};
	if (!state || state->Json.get(value) != simdjson::SUCCESS)
		return def;
	return value;
}

// DomArray handles are made only from array elements.
simdjson::dom::array AsArray(const Detail::DomElementState& state)
{
	return state.Json.get_array().value_unsafe();
}

} // namespace

// DomHandle

namespace Detail {

DomHandle::DomHandle() = default;
DomHandle::DomHandle(std::unique_ptr<DomElementState> state) : m_State(std::move(state)) {}
DomHandle::~DomHandle() = default;
DomHandle::DomHandle(const DomHandle& other) : m_State(CopyState(other.m_State)) {}
DomHandle& DomHandle::operator=(const DomHandle& other)
{
	if (this != &other)
		m_State = CopyState(other.m_State);
	return *this;
}
DomHandle::DomHandle(DomHandle&& other) noexcept = default;
DomHandle& DomHandle::operator=(DomHandle&& other) noexcept = default;

} // namespace Detail

// DomElement

DomElement DomElement::operator[](std::string_view key) const
{
	simdjson::dom::element member;
	return FindMember(m_State, key, member) ? DomElement(MakeState(member)) : DomElement();
}

bool DomElement::HasField(std::string_view key) const
{
	simdjson::dom::element member;
	return FindMember(m_State, key, member);
}

bool DomElement::IsObject() const
{
	return m_State && m_State->Json.is_object();
}

std::string_view DomElement::GetString(std::string_view def) const { return ReadOr<std::string_view>(m_State, def); }
long long DomElement::GetInt64(long long def) const { return ReadOr<int64_t>(m_State, def); }
double DomElement::GetDouble(double def) const { return ReadOr<double>(m_State, def); }
bool DomElement::GetBool(bool def) const { return ReadOr<bool>(m_State, def); }

DomArray DomElement::GetArray() const
{
	if (!m_State || !m_State->Json.is_array())
		return DomArray();
	return DomArray(CopyState(m_State));
}

void DomElement::ForEachField(const std::function<bool(std::string_view, const DomElement&)>& fn) const
{
	simdjson::dom::object object;
	if (!m_State || m_State->Json.get(object) != simdjson::SUCCESS)
		return;
	for (const simdjson::dom::key_value_pair member : object)
	{
		if (!fn(member.key, DomElement(MakeState(member.value))))
			return;
	}
}

// DomArray

size_t DomArray::Size() const
{
	return m_State ? AsArray(*m_State).size() : 0;
}

void DomArray::ForEach(const std::function<bool(const DomElement&)>& fn) const
{
	if (!m_State)
		return;
	for (simdjson::dom::element element : AsArray(*m_State))
	{
		if (!fn(DomElement(MakeState(element))))
			return;
	}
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
	return m_State->LastError == simdjson::SUCCESS ? DomElement(MakeState(root)) : DomElement();
}

DomElement DomParser::ParseFile(const std::string& path)
{
	simdjson::dom::element root;
	if (!m_State)
		return DomElement();
	m_State->LastError = m_State->Json.load(path).get(root);
	return m_State->LastError == simdjson::SUCCESS ? DomElement(MakeState(root)) : DomElement();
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
