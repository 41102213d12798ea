#include "Vorna/SimdjsonBridge/Parser.h"

#include "Vorna/SimdjsonBridge/TextStorage.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>

namespace SimdjsonBridge {

namespace od = simdjson::ondemand;

namespace Detail {

struct ParserState
{
	od::parser Json{ simdjson::SIMDJSON_MAXSIZE_BYTES };
	// The current text followed by SIMDJSON_PADDING zero bytes; a byte order mark stays in front of
	// InputOffset.
	std::unique_ptr<char[]> Input;
	size_t InputCapacity = 0;
	size_t InputOffset = 0;
	size_t InputLength = 0;
	TextStorage Text;

	// Makes room for `length` bytes of text plus the padding. False when out of memory.
	bool ReserveInput(size_t length)
	{
		const size_t needed = length + simdjson::SIMDJSON_PADDING;
		if (needed > InputCapacity)
		{
			Input.reset(new (std::nothrow) char[needed]);
			InputCapacity = Input ? needed : 0;
			if (!Input)
				return false;
		}
		std::memset(Input.get() + length, 0, simdjson::SIMDJSON_PADDING);
		InputOffset = 0;
		InputLength = length;
		return true;
	}

	void SkipByteOrderMark()
	{
		if (InputLength >= 3 && std::memcmp(Input.get(), "\xEF\xBB\xBF", 3) == 0)
		{
			InputOffset = 3;
			InputLength -= 3;
		}
	}

	// Decodes a JSON string whose raw text is at most `rawBytes` long into the text storage.
	bool Unescape(od::raw_json_string raw, size_t rawBytes, std::string_view& out)
	{
		uint8_t* cursor = Text.Reserve(rawBytes + simdjson::SIMDJSON_PADDING);
		if (!cursor)
			return false;
		if (Json.unescape(raw, cursor).get(out) != simdjson::SUCCESS)
			return false;
		Text.Commit(cursor);
		return true;
	}
};

struct DocumentState
{
	ParserState* Owner = nullptr;
	od::document Json;
	bool Valid = false;
};

struct ValueState
{
	ParserState* Owner = nullptr;
	od::value Json;
};

struct ObjectState
{
	ParserState* Owner = nullptr;
	od::object Json;
};

struct ArrayState
{
	ParserState* Owner = nullptr;
	od::array Json;
};

// Makes handles through their private constructors.
struct HandleAccess
{
	template<typename Handle, typename State>
	static Handle Make(std::unique_ptr<State> state)
	{
		return Handle(std::move(state));
	}

	template<typename Handle>
	static Handle Fail(Error error)
	{
		return Handle(error);
	}
};

} // namespace Detail

namespace {

using Detail::HandleAccess;

using Detail::ParserState;

// Running out of memory for a handle's record shows as a failed lookup, never as an exception.
template<typename State, typename Json>
std::unique_ptr<State> MakeState(ParserState* owner, Json&& json)
{
	std::unique_ptr<State> state(new (std::nothrow) State());
	if (state)
	{
		state->Owner = owner;
		state->Json = std::forward<Json>(json);
	}
	return state;
}

template<typename Handle, typename State, typename Json>
Handle MakeHandle(ParserState* owner, Json&& json, Error errorWithoutMemory)
{
	std::unique_ptr<State> state = MakeState<State>(owner, std::forward<Json>(json));
	return state ? HandleAccess::Make<Handle>(std::move(state)) : HandleAccess::Fail<Handle>(errorWithoutMemory);
}

void Report(Error* out, Error error)
{
	if (out)
		*out = error;
}

// Runs one scalar getter of the library: the value on success, `def` and WrongType otherwise.
template<typename T, typename Getter>
T ReadScalar(Detail::ValueState* state, Error handleError, T def, Error* error, Getter getter)
{
	if (!state)
	{
		Report(error, handleError);
		return def;
	}
	T result{};
	if (getter(state->Json).get(result) != simdjson::SUCCESS)
	{
		Report(error, Error::WrongType);
		return def;
	}
	Report(error, Error::None);
	return result;
}

template<typename Container>
std::string_view ContainerRawJson(od::value& value)
{
	Container container;
	std::string_view raw;
	if (value.get(container) != simdjson::SUCCESS || container.raw_json().get(raw) != simdjson::SUCCESS)
		return {};
	return raw;
}

Document IndexInput(std::unique_ptr<ParserState>& parser);

} // namespace

// Value

Value::Value() = default;
Value::~Value() = default;
Value::Value(Value&& other) noexcept : m_State(std::move(other.m_State)), m_Error(std::exchange(other.m_Error, Error::NotFound)) {}
Value& Value::operator=(Value&& other) noexcept
{
	m_State = std::move(other.m_State);
	m_Error = std::exchange(other.m_Error, Error::NotFound);
	return *this;
}
Value::Value(Error error) : m_Error(error) {}
Value::Value(std::unique_ptr<Detail::ValueState> state) : m_State(std::move(state)), m_Error(Error::None) {}

bool Value::IsValid() const { return m_State != nullptr; }
Error Value::GetError() const { return m_State ? Error::None : m_Error; }

std::string_view Value::GetString(Error* error)
{
	if (!m_State)
	{
		Report(error, m_Error);
		return {};
	}
	// The raw token (the string and the whitespace after it) bounds the decoded length.
	const size_t rawBytes = m_State->Json.raw_json_token().size();
	od::raw_json_string raw;
	std::string_view text;
	if (m_State->Json.get_raw_json_string().get(raw) != simdjson::SUCCESS || !m_State->Owner->Unescape(raw, rawBytes, text))
	{
		Report(error, Error::WrongType);
		return {};
	}
	Report(error, Error::None);
	return text;
}

long long Value::GetInt64(long long def, Error* error)
{
	return ReadScalar<int64_t>(m_State.get(), m_Error, def, error, [](od::value& v) { return v.get_int64(); });
}

unsigned long long Value::GetUInt64(unsigned long long def, Error* error)
{
	return ReadScalar<uint64_t>(m_State.get(), m_Error, def, error, [](od::value& v) { return v.get_uint64(); });
}

double Value::GetDouble(double def, Error* error)
{
	return ReadScalar<double>(m_State.get(), m_Error, def, error, [](od::value& v) { return v.get_double(); });
}

bool Value::GetBool(bool def, Error* error)
{
	return ReadScalar<bool>(m_State.get(), m_Error, def, error, [](od::value& v) { return v.get_bool(); });
}

std::string_view Value::GetRawJson(Error* error)
{
	if (!m_State)
	{
		Report(error, m_Error);
		return {};
	}
	od::json_type type;
	std::string_view raw;
	if (m_State->Json.type().get(type) == simdjson::SUCCESS)
	{
		if (type == od::json_type::object)
			raw = ContainerRawJson<od::object>(m_State->Json);
		else if (type == od::json_type::array)
			raw = ContainerRawJson<od::array>(m_State->Json);
		else
			raw = m_State->Json.raw_json_token();
	}
	Report(error, raw.empty() ? Error::WrongType : Error::None);
	return raw;
}

Value Value::operator[](std::string_view key) { return FindField(key); }

Value Value::FindField(std::string_view key)
{
	if (!m_State)
		return HandleAccess::Fail<Value>(m_Error);
	od::value field;
	if (m_State->Json.find_field_unordered(key).get(field) != simdjson::SUCCESS)
		return HandleAccess::Fail<Value>(Error::NotFound);
	return MakeHandle<Value, Detail::ValueState>(m_State->Owner, std::move(field), Error::NotFound);
}

Object Value::AsObject()
{
	if (!m_State)
		return HandleAccess::Fail<Object>(m_Error);
	od::object object;
	if (m_State->Json.get_object().get(object) != simdjson::SUCCESS)
		return HandleAccess::Fail<Object>(Error::WrongType);
	return MakeHandle<Object, Detail::ObjectState>(m_State->Owner, std::move(object), Error::WrongType);
}

Array Value::GetArray()
{
	if (!m_State)
		return HandleAccess::Fail<Array>(m_Error);
	od::array array;
	if (m_State->Json.get_array().get(array) != simdjson::SUCCESS)
		return HandleAccess::Fail<Array>(Error::WrongType);
	return MakeHandle<Array, Detail::ArrayState>(m_State->Owner, std::move(array), Error::WrongType);
}

// Object

Object::Object() = default;
Object::~Object() = default;
Object::Object(Object&& other) noexcept : m_State(std::move(other.m_State)), m_Error(std::exchange(other.m_Error, Error::NotFound)) {}
Object& Object::operator=(Object&& other) noexcept
{
	m_State = std::move(other.m_State);
	m_Error = std::exchange(other.m_Error, Error::NotFound);
	return *this;
}
Object::Object(Error error) : m_Error(error) {}
Object::Object(std::unique_ptr<Detail::ObjectState> state) : m_State(std::move(state)), m_Error(Error::None) {}

bool Object::IsValid() const { return m_State != nullptr; }
Error Object::GetError() const { return m_State ? Error::None : m_Error; }

Value Object::operator[](std::string_view key) { return FindField(key); }

Value Object::FindField(std::string_view key)
{
	if (!m_State)
		return HandleAccess::Fail<Value>(m_Error);
	od::value field;
	if (m_State->Json.find_field_unordered(key).get(field) != simdjson::SUCCESS)
		return HandleAccess::Fail<Value>(Error::NotFound);
	return MakeHandle<Value, Detail::ValueState>(m_State->Owner, std::move(field), Error::NotFound);
}

void Object::ForEachField(const std::function<bool(std::string_view, Value)>& fn)
{
	if (!m_State)
		return;
	for (auto fieldResult : m_State->Json)
	{
		od::field field;
		if (std::move(fieldResult).get(field) != simdjson::SUCCESS)
			return;
		// The key's raw text ends before the value's first token, which bounds its decoded length.
		const od::raw_json_string rawKey = field.key();
		const size_t rawBytes = size_t(field.value().raw_json_token().data() - rawKey.raw());
		std::string_view key;
		if (!m_State->Owner->Unescape(rawKey, rawBytes, key))
			continue; // the iterator skips the value of a field whose key does not decode
		if (!fn(key, MakeHandle<Value, Detail::ValueState>(m_State->Owner, std::move(field.value()), Error::NotFound)))
			return;
	}
}

// Array

Array::Array() = default;
Array::~Array() = default;
Array::Array(Array&& other) noexcept : m_State(std::move(other.m_State)), m_Error(std::exchange(other.m_Error, Error::NotFound)) {}
Array& Array::operator=(Array&& other) noexcept
{
	m_State = std::move(other.m_State);
	m_Error = std::exchange(other.m_Error, Error::NotFound);
	return *this;
}
Array::Array(Error error) : m_Error(error) {}
Array::Array(std::unique_ptr<Detail::ArrayState> state) : m_State(std::move(state)), m_Error(Error::None) {}

bool Array::IsValid() const { return m_State != nullptr; }
Error Array::GetError() const { return m_State ? Error::None : m_Error; }

void Array::ForEach(const std::function<bool(Value)>& fn)
{
	if (!m_State)
		return;
	for (auto elementResult : m_State->Json)
	{
		od::value element;
		if (std::move(elementResult).get(element) != simdjson::SUCCESS)
			return;
		if (!fn(MakeHandle<Value, Detail::ValueState>(m_State->Owner, std::move(element), Error::NotFound)))
			return;
	}
}

// Document

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&& other) noexcept = default;
Document& Document::operator=(Document&& other) noexcept = default;
Document::Document(std::unique_ptr<Detail::DocumentState> state) : m_State(std::move(state)) {}

bool Document::IsValid() const { return m_State && m_State->Valid; }

Value Document::operator[](std::string_view key) { return FindField(key); }

Value Document::FindField(std::string_view key)
{
	if (!IsValid())
		return HandleAccess::Fail<Value>(Error::InvalidDocument);
	od::value field;
	if (m_State->Json.find_field_unordered(key).get(field) != simdjson::SUCCESS)
		return HandleAccess::Fail<Value>(Error::NotFound);
	return MakeHandle<Value, Detail::ValueState>(m_State->Owner, std::move(field), Error::NotFound);
}

Object Document::AsObject()
{
	if (!IsValid())
		return HandleAccess::Fail<Object>(Error::InvalidDocument);
	od::object object;
	if (m_State->Json.get_object().get(object) != simdjson::SUCCESS)
		return HandleAccess::Fail<Object>(Error::WrongType);
	return MakeHandle<Object, Detail::ObjectState>(m_State->Owner, std::move(object), Error::WrongType);
}

Array Document::GetArray()
{
	if (!IsValid())
		return HandleAccess::Fail<Array>(Error::InvalidDocument);
	od::array array;
	if (m_State->Json.get_array().get(array) != simdjson::SUCCESS)
		return HandleAccess::Fail<Array>(Error::WrongType);
	return MakeHandle<Array, Detail::ArrayState>(m_State->Owner, std::move(array), Error::WrongType);
}

// Parser

namespace {

Document IndexInput(std::unique_ptr<ParserState>& parser)
{
	std::unique_ptr<Detail::DocumentState> document(new (std::nothrow) Detail::DocumentState());
	if (!document)
		return Document();
	document->Owner = parser.get();
	parser->SkipByteOrderMark();
	// One pass over the document decodes at most its length in strings.
	parser->Text.Reset(parser->InputLength + simdjson::SIMDJSON_PADDING);
	const char* text = parser->Input.get() + parser->InputOffset;
	document->Valid = parser->Json.iterate(text, parser->InputLength, parser->InputLength + simdjson::SIMDJSON_PADDING).get(document->Json) == simdjson::SUCCESS;
	return HandleAccess::Make<Document>(std::move(document));
}

} // namespace

Parser::Parser([[maybe_unused]] size_t capacity) : m_State(new (std::nothrow) ParserState()) {}
Parser::~Parser() = default;
Parser::Parser(Parser&& other) noexcept = default;
Parser& Parser::operator=(Parser&& other) noexcept = default;

Document Parser::Parse(std::string_view json)
{
	if (!m_State || json.size() > simdjson::SIMDJSON_MAXSIZE_BYTES || !m_State->ReserveInput(json.size()))
		return Document();
	std::memcpy(m_State->Input.get(), json.data(), json.size());
	return IndexInput(m_State);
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
	std::ifstream file(path, std::ios::binary | std::ios::ate);
	if (!file)
		return Document();
	const std::streamoff size = file.tellg();
	if (size < 0 || uint64_t(size) > simdjson::SIMDJSON_MAXSIZE_BYTES)
		return Document();
	// A fresh buffer, so a failed read never leaves part of an earlier text behind.
	m_State->InputCapacity = 0;
	if (!m_State->ReserveInput(size_t(size)))
		return Document();
	file.seekg(0);
	if (!file.read(m_State->Input.get(), size))
		return Document();
	return IndexInput(m_State);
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
