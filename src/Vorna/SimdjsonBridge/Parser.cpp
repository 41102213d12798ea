#include "Vorna/SimdjsonBridge/Parser.h"

#include "Vorna/SimdjsonBridge/RecordPool.h"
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

// The object or array that a value or the root turned out to be, entered once and kept: entering
// a container a second time would make the library take its middle for its start.
struct EnteredContainer
{
	enum class Kind : uint8_t
	{
		None,
		Object,
		Array
	};

	Kind Entered = Kind::None;
	od::object Object;
	od::array Array;
};

struct DocumentState
{
	ParserState* Owner = nullptr;
	// mutable: the library's liveness check is not const, though it changes nothing.
	mutable od::document Json;
	bool Valid = false;
	EnteredContainer Root;

	bool IsAlive() const { return Json.is_alive(); }
};

// A handle's place in its document. Every operation first checks that the document's cursor is
// still alive: a structural fault met by an earlier read abandons the cursor, and the library must
// not be driven any further over it.
template<typename JsonType>
struct HandleState
{
	DocumentState* Doc = nullptr;
	JsonType Json;

	bool IsAlive() const { return Doc->IsAlive(); }
	ParserState& Owner() const { return *Doc->Owner; }
};

struct ValueState : HandleState<od::value>, PooledRecord<ValueState>
{
	// A scalar was read or the whole value was taken as raw text: the cursor has moved past it,
	// and a later lookup would make the library resume an object that is not there.
	bool Consumed = false;
	EnteredContainer Container;
};

struct ObjectState : HandleState<od::object>, PooledRecord<ObjectState>
{
};

struct ArrayState : HandleState<od::array>, PooledRecord<ArrayState>
{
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

using Detail::DocumentState;
using Detail::EnteredContainer;
using Detail::HandleAccess;
using Detail::ParserState;

// Running out of memory for a handle's record shows as a failed lookup, never as an exception.
template<typename State, typename Json>
std::unique_ptr<State> MakeState(DocumentState* document, const Json& json)
{
	std::unique_ptr<State> state(new (std::nothrow) State);
	if (state)
	{
		state->Doc = document;
		state->Json = json;
	}
	return state;
}

template<typename Handle, typename State, typename Json>
Handle MakeHandle(DocumentState* document, const Json& json, Error errorWithoutMemory)
{
	std::unique_ptr<State> state = MakeState<State>(document, json);
	return state ? HandleAccess::Make<Handle>(std::move(state)) : HandleAccess::Fail<Handle>(errorWithoutMemory);
}

void Report(Error* out, Error error)
{
	if (out)
		*out = error;
}

// `source` is an od::value or the od::document.
template<typename Source>
bool EnterObject(Source& source, EnteredContainer& container)
{
	if (container.Entered == EnteredContainer::Kind::None && source.get_object().get(container.Object) == simdjson::SUCCESS)
		container.Entered = EnteredContainer::Kind::Object;
	return container.Entered == EnteredContainer::Kind::Object;
}

template<typename Source>
bool EnterArray(Source& source, EnteredContainer& container)
{
	if (container.Entered == EnteredContainer::Kind::None && source.get_array().get(container.Array) == simdjson::SUCCESS)
		container.Entered = EnteredContainer::Kind::Array;
	return container.Entered == EnteredContainer::Kind::Array;
}

// Searches from the cursor to the object's end, then once more from its first field. The library's
// own unordered lookup trusts, on its wrap-around, fields it has not checked, which malformed text
// breaks; this form reports every fault.
bool LookUp(od::object& object, std::string_view key, const DocumentState& document, od::value& field)
{
	if (object.find_field(key).get(field) == simdjson::SUCCESS)
		return true;
	bool hasFields = false;
	if (!document.IsAlive() || object.reset().get(hasFields) != simdjson::SUCCESS || !hasFields)
		return false;
	return object.find_field(key).get(field) == simdjson::SUCCESS;
}

Value LookUpField(od::object& object, std::string_view key, DocumentState* document)
{
	od::value field;
	if (!LookUp(object, key, *document, field))
		return HandleAccess::Fail<Value>(Error::NotFound);
	return MakeHandle<Value, Detail::ValueState>(document, field, Error::NotFound);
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
	if (!state->IsAlive() || state->Container.Entered != EnteredContainer::Kind::None || getter(state->Json).get(result) != simdjson::SUCCESS)
	{
		Report(error, Error::WrongType);
		return def;
	}
	state->Consumed = true;
	Report(error, Error::None);
	return result;
}

// The container's text from its opening bracket to the next token after it; consumes it.
template<typename Container>
std::string_view RawJsonOf(Container& container)
{
	std::string_view raw;
	return container.raw_json().get(raw) == simdjson::SUCCESS ? raw : std::string_view();
}

} // namespace

// Handles

namespace Detail {

template<typename State>
Handle<State>::Handle() = default;
template<typename State>
Handle<State>::Handle(Error error) : m_Error(error) {}
template<typename State>
Handle<State>::Handle(std::unique_ptr<State> state) : m_State(std::move(state)), m_Error(Error::None) {}
template<typename State>
Handle<State>::~Handle() = default;
template<typename State>
Handle<State>::Handle(Handle&& other) noexcept : m_State(std::move(other.m_State)), m_Error(std::exchange(other.m_Error, Error::NotFound)) {}
template<typename State>
Handle<State>& Handle<State>::operator=(Handle&& other) noexcept
{
	m_State = std::move(other.m_State);
	m_Error = std::exchange(other.m_Error, Error::NotFound);
	return *this;
}

template class Handle<ValueState>;
template class Handle<ObjectState>;
template class Handle<ArrayState>;

} // namespace Detail

// Value

std::string_view Value::GetString(Error* error)
{
	if (!m_State)
	{
		Report(error, m_Error);
		return {};
	}
	std::string_view text;
	const auto decode = [&] {
		// The raw token (the string and the whitespace after it) bounds the decoded length.
		const std::string_view token = m_State->Json.raw_json_token();
		if (token.empty() || token.front() != '"')
			return false;
		// Decode before stepping past the string, so one whose escapes fail is left unread.
		const od::raw_json_string raw(reinterpret_cast<const uint8_t*>(token.data() + 1));
		od::raw_json_string consumed;
		return m_State->Owner().Unescape(raw, token.size(), text) && m_State->Json.get_raw_json_string().get(consumed) == simdjson::SUCCESS;
	};
	if (!m_State->IsAlive() || m_State->Container.Entered != EnteredContainer::Kind::None || !decode())
	{
		Report(error, Error::WrongType);
		return {};
	}
	m_State->Consumed = true;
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
	std::string_view raw;
	od::json_type type;
	Detail::ValueState& state = *m_State;
	// A container already entered through this handle has been read.
	if (state.IsAlive() && state.Container.Entered == EnteredContainer::Kind::None && state.Json.type().get(type) == simdjson::SUCCESS)
	{
		if (type == od::json_type::object)
			raw = EnterObject(state.Json, state.Container) ? RawJsonOf(state.Container.Object) : std::string_view();
		else if (type == od::json_type::array)
			raw = EnterArray(state.Json, state.Container) ? RawJsonOf(state.Container.Array) : std::string_view();
		else
			raw = state.Json.raw_json_token();
		state.Consumed = state.Consumed || state.Container.Entered != EnteredContainer::Kind::None;
	}
	Report(error, raw.empty() ? Error::WrongType : Error::None);
	return raw;
}

Value Value::operator[](std::string_view key) { return FindField(key); }

Value Value::FindField(std::string_view key)
{
	if (!m_State)
		return HandleAccess::Fail<Value>(m_Error);
	if (m_State->Consumed || !m_State->IsAlive() || !EnterObject(m_State->Json, m_State->Container))
		return HandleAccess::Fail<Value>(Error::NotFound);
	return LookUpField(m_State->Container.Object, key, m_State->Doc);
}

Object Value::AsObject()
{
	if (!m_State)
		return HandleAccess::Fail<Object>(m_Error);
	if (m_State->Consumed || !m_State->IsAlive() || !EnterObject(m_State->Json, m_State->Container))
		return HandleAccess::Fail<Object>(Error::WrongType);
	return MakeHandle<Object, Detail::ObjectState>(m_State->Doc, m_State->Container.Object, Error::WrongType);
}

Array Value::GetArray()
{
	if (!m_State)
		return HandleAccess::Fail<Array>(m_Error);
	if (m_State->Consumed || !m_State->IsAlive() || !EnterArray(m_State->Json, m_State->Container))
		return HandleAccess::Fail<Array>(Error::WrongType);
	return MakeHandle<Array, Detail::ArrayState>(m_State->Doc, m_State->Container.Array, Error::WrongType);
}

// Object

Value Object::operator[](std::string_view key) { return FindField(key); }

Value Object::FindField(std::string_view key)
{
	if (!m_State)
		return HandleAccess::Fail<Value>(m_Error);
	if (!m_State->IsAlive())
		return HandleAccess::Fail<Value>(Error::NotFound);
	return LookUpField(m_State->Json, key, m_State->Doc);
}

void Object::ForEachField(const std::function<bool(std::string_view, Value)>& fn)
{
	// Start from the first field even when lookups have moved the cursor into the object.
	bool hasFields = false;
	if (!m_State || !m_State->IsAlive() || m_State->Json.reset().get(hasFields) != simdjson::SUCCESS || !hasFields)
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
		if (!m_State->Owner().Unescape(rawKey, rawBytes, key))
			continue; // the iterator skips the value of a field whose key does not decode
		if (!fn(key, MakeHandle<Value, Detail::ValueState>(m_State->Doc, field.value(), Error::NotFound)))
			return;
		// A fault met inside the callback's reads ends the walk before the iterator steps on.
		if (!m_State->IsAlive())
			return;
	}
}

// Array

void Array::ForEach(const std::function<bool(Value)>& fn)
{
	// A second walk starts again from the first element.
	bool hasElements = false;
	if (!m_State || !m_State->IsAlive() || m_State->Json.reset().get(hasElements) != simdjson::SUCCESS || !hasElements)
		return;
	for (auto elementResult : m_State->Json)
	{
		od::value element;
		if (std::move(elementResult).get(element) != simdjson::SUCCESS)
			return;
		if (!fn(MakeHandle<Value, Detail::ValueState>(m_State->Doc, element, Error::NotFound)))
			return;
		if (!m_State->IsAlive())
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
	if (!m_State->IsAlive() || !EnterObject(m_State->Json, m_State->Root))
		return HandleAccess::Fail<Value>(Error::NotFound);
	return LookUpField(m_State->Root.Object, key, m_State.get());
}

Object Document::AsObject()
{
	if (!IsValid())
		return HandleAccess::Fail<Object>(Error::InvalidDocument);
	if (!m_State->IsAlive() || !EnterObject(m_State->Json, m_State->Root))
		return HandleAccess::Fail<Object>(Error::WrongType);
	return MakeHandle<Object, Detail::ObjectState>(m_State.get(), m_State->Root.Object, Error::WrongType);
}

Array Document::GetArray()
{
	if (!IsValid())
		return HandleAccess::Fail<Array>(Error::InvalidDocument);
	if (!m_State->IsAlive() || !EnterArray(m_State->Json, m_State->Root))
		return HandleAccess::Fail<Array>(Error::WrongType);
	return MakeHandle<Array, Detail::ArrayState>(m_State.get(), m_State->Root.Array, Error::WrongType);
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
