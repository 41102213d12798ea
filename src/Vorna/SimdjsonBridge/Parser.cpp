#include "Vorna/SimdjsonBridge/Parser.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>

namespace SimdjsonBridge {

namespace od = simdjson::ondemand;

using Detail::DocumentState;
using Detail::HandleAccess;
using Detail::ParserState;
using Detail::Stage;

namespace {

// Makes room for `length` bytes of text plus the padding. False when out of memory.
bool ReserveInput(ParserState& parser, size_t length)
{
	const size_t needed = length + simdjson::SIMDJSON_PADDING;
	if (needed > parser.InputCapacity)
	{
		parser.Input.reset(new (std::nothrow) char[needed]);
		parser.InputCapacity = parser.Input ? needed : 0;
		if (!parser.Input)
			return false;
	}
	std::memset(parser.Input.get() + length, 0, simdjson::SIMDJSON_PADDING);
	parser.InputOffset = 0;
	parser.InputLength = length;
	return true;
}

void SkipByteOrderMark(ParserState& parser)
{
	if (parser.InputLength >= 3 && std::memcmp(parser.Input.get(), "\xEF\xBB\xBF", 3) == 0)
	{
		parser.InputOffset = 3;
		parser.InputLength -= 3;
	}
}

Document IndexInput(ParserState& parser)
{
	DocumentState& document = parser.CurrentDocument;
	document.Owner = &parser;
	SkipByteOrderMark(parser);
	// One pass over the document decodes at most its length in strings.
	parser.Text.Reset(parser.InputLength + simdjson::SIMDJSON_PADDING);
	const char* text = parser.Input.get() + parser.InputOffset;
	document.Valid = parser.Json.iterate(text, parser.InputLength, parser.InputLength + simdjson::SIMDJSON_PADDING).get(document.Json) == simdjson::SUCCESS;
	return HandleAccess::MakeDocument(&document);
}

// The container's text from its opening bracket to the next token after it; consumes it.
template<typename Container>
std::string_view RawJsonOf(Container& container)
{
	std::string_view raw;
	return container.raw_json().get(raw) == simdjson::SUCCESS ? raw : std::string_view();
}

} // namespace

bool HandleAccess::FindFromStart(od::object object, std::string_view key, const DocumentState& document, od::value& field)
{
	// The object's record names its place; resetting moves the document's cursor, not the record.
	bool hasFields = false;
	return document.IsAlive() && object.reset().get(hasFields) == simdjson::SUCCESS && hasFields
		&& object.find_field(key).get(field) == simdjson::SUCCESS;
}

// Value

std::string_view Value::GetRawJson(Error* error)
{
	if (!m_Document)
	{
		HandleAccess::Report(error, m_Error);
		return {};
	}
	std::string_view raw;
	od::json_type type;
	// A container already entered through this handle has been read.
	if (od::value* json = HandleAccess::ScalarOf(*this); json && json->type().get(type) == simdjson::SUCCESS)
	{
		const bool unread = m_Stage == Stage::Unread;
		if (type == od::json_type::object)
			raw = unread && HandleAccess::EnterObject(*this) ? RawJsonOf(m_Cursor.Object) : std::string_view();
		else if (type == od::json_type::array)
			raw = unread && HandleAccess::EnterArray(*this) ? RawJsonOf(m_Cursor.Array) : std::string_view();
		else
			raw = json->raw_json_token();
		if (m_Stage == Stage::InObject || m_Stage == Stage::InArray)
			m_Stage = Stage::Spent;
	}
	HandleAccess::Report(error, raw.empty() ? Error::WrongType : Error::None);
	return raw;
}

// Object

void Object::ForEachField(const std::function<bool(std::string_view, Value)>& fn)
{
	WalkFields(fn);
}

// Array

void Array::ForEach(const std::function<bool(Value)>& fn)
{
	Walk(fn);
}

// Document

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&& other) noexcept : m_State(std::exchange(other.m_State, nullptr)) {}
Document& Document::operator=(Document&& other) noexcept
{
	m_State = std::exchange(other.m_State, nullptr);
	return *this;
}

// Parser

Parser::Parser([[maybe_unused]] size_t capacity) : m_State(new (std::nothrow) ParserState()) {}
Parser::~Parser() = default;
Parser::Parser(Parser&& other) noexcept = default;
Parser& Parser::operator=(Parser&& other) noexcept = default;

Document Parser::Parse(std::string_view json)
{
	if (!m_State)
		return Document();
	// Handles of the previous document find it dead from here on, whatever becomes of this parse.
	m_State->CurrentDocument = DocumentState();
	if (json.size() > simdjson::SIMDJSON_MAXSIZE_BYTES || !ReserveInput(*m_State, json.size()))
		return Document();
	std::memcpy(m_State->Input.get(), json.data(), json.size());
	return IndexInput(*m_State);
}

Document Parser::Parse(const std::string& json)
{
	return Parse(std::string_view(json));
}

Document Parser::Parse(const char* json)
{
	return Parse(std::string_view(json ? json : ""));
}

Document Parser::ParseFile(const std::string& path)
{
	if (!m_State)
		return Document();
	m_State->CurrentDocument = DocumentState();
	std::ifstream file(path, std::ios::binary | std::ios::ate);
	if (!file)
		return Document();
	const std::streamoff size = file.tellg();
	if (size < 0 || uint64_t(size) > simdjson::SIMDJSON_MAXSIZE_BYTES)
		return Document();
	// A fresh buffer, so a failed read never leaves part of an earlier text behind.
	m_State->InputCapacity = 0;
	if (!ReserveInput(*m_State, size_t(size)))
		return Document();
	file.seekg(0);
	if (!file.read(m_State->Input.get(), size))
		return Document();
	return IndexInput(*m_State);
}

// Free getters

std::string GetString(Object& object, std::string_view key, const std::string& def)
{
	if (!object.IsValid())
		return def;
	Error error = Error::None;
	const std::string_view text = object[key].GetString(&error);
	if (error == Error::None)
		return std::string(text);
	return error == Error::NotFound ? def : std::string();
}

float GetFloat(Object& object, std::string_view key, float def)
{
	const double value = object[key].GetDouble(double(def));
	// Beyond the float range the nearest float is an infinity; converting directly would be undefined.
	constexpr float infinity = std::numeric_limits<float>::infinity();
	if (std::isfinite(value) && std::fabs(value) > double(std::numeric_limits<float>::max()))
		return value > 0 ? infinity : -infinity;
	return float(value);
}

int GetInt(Object& object, std::string_view key, int def)
{
	Error error = Error::None;
	const long long value = object[key].GetInt64(def, &error);
	if (error != Error::None || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
		return def;
	return int(value);
}

bool GetBool(Object& object, std::string_view key, bool def)
{
	return object[key].GetBool(def);
}

} // namespace SimdjsonBridge
