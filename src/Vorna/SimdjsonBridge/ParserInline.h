#pragma once

// The on-demand reader's reading paths, inline so that the compiler sees through a handle to the
// library's cursor. Included by Parser.h only.

#include "Vorna/SimdjsonBridge/Parser.h"

// Forced like the library's own functions: left to itself the compiler keeps a getter out of line,
// and the handle then travels through memory to it on every read.
#define VN_JSON_INLINE [[gnu::always_inline]] inline

namespace SimdjsonBridge {
namespace Detail {

// Makes and reads handles through their protected members.
struct HandleAccess
{
	[[gnu::always_inline]] static Value MakeValue(DocumentState* document, const od::value& value)
	{
		Value handle;
		handle.m_Document = document;
		handle.m_Error = Error::None;
		handle.m_Cursor.Value = value;
		return handle;
	}

	[[gnu::always_inline]] static Object MakeObject(DocumentState* document, const od::object& object)
	{
		Object handle;
		handle.m_Document = document;
		handle.m_Error = Error::None;
		handle.m_Cursor.Object = object;
		return handle;
	}

	[[gnu::always_inline]] static Array MakeArray(DocumentState* document, const od::array& array)
	{
		Array handle;
		handle.m_Document = document;
		handle.m_Error = Error::None;
		handle.m_Cursor.Array = array;
		return handle;
	}

	static Document MakeDocument(DocumentState* state) { return Document(state); }

	template<typename Handle>
	static Handle Fail(Error error)
	{
		return Handle(error);
	}

	[[gnu::always_inline]] static void Report(Error* out, Error error)
	{
		if (out)
			*out = error;
	}

	// Calls make(container) with the value's object, entering it on first use, or fail() when the
	// value is not (or no longer) an object. The container is handed on from where it was read, not
	// reloaded from the handle just written, which would stall the processor's store forwarding.
	template<typename Make, typename Fail>
	[[gnu::always_inline]] static auto WithObject(Value& value, Make make, Fail fail)
	{
		if (!value.m_Document->IsAlive())
			return fail();
		if (value.m_Stage == Stage::Unread)
		{
			od::object object;
			if (value.m_Cursor.Value.get_object().get(object) != simdjson::SUCCESS)
				return fail();
			value.m_Cursor.Object = object;
			value.m_Stage = Stage::InObject;
			return make(object);
		}
		return value.m_Stage == Stage::InObject ? make(value.m_Cursor.Object) : fail();
	}

	template<typename Make, typename Fail>
	[[gnu::always_inline]] static auto WithArray(Value& value, Make make, Fail fail)
	{
		if (!value.m_Document->IsAlive())
			return fail();
		if (value.m_Stage == Stage::Unread)
		{
			od::array array;
			if (value.m_Cursor.Value.get_array().get(array) != simdjson::SUCCESS)
				return fail();
			value.m_Cursor.Array = array;
			value.m_Stage = Stage::InArray;
			return make(array);
		}
		return value.m_Stage == Stage::InArray ? make(value.m_Cursor.Array) : fail();
	}

	// The value's object or array, entering it on first use; null when it is not (or no longer) one.
	static od::object* EnterObject(Value& value)
	{
		return WithObject(value, [&](od::object&) { return &value.m_Cursor.Object; }, [] { return static_cast<od::object*>(nullptr); });
	}

	static od::array* EnterArray(Value& value)
	{
		return WithArray(value, [&](od::array&) { return &value.m_Cursor.Array; }, [] { return static_cast<od::array*>(nullptr); });
	}

	// The value of a handle that may still be read as a scalar; null when it is a container entered
	// or taken whole, or when the document's cursor has failed.
	[[gnu::always_inline]] static od::value* ScalarOf(Value& value)
	{
		if ((value.m_Stage != Stage::Unread && value.m_Stage != Stage::ScalarRead) || !value.m_Document->IsAlive())
			return nullptr;
		return &value.m_Cursor.Value;
	}

	// Reads the value as the library's T: the value on success, `def` and WrongType otherwise.
	template<typename T>
	[[gnu::always_inline]] static T ReadScalar(Value& value, T def, Error* error)
	{
		if (!value.m_Document)
		{
			Report(error, value.m_Error);
			return def;
		}
		od::value* json = ScalarOf(value);
		T result{};
		if (!json || json->get(result) != simdjson::SUCCESS)
		{
			Report(error, Error::WrongType);
			return def;
		}
		value.m_Stage = Stage::ScalarRead;
		Report(error, Error::None);
		return result;
	}

	// Decodes the string before stepping past it, so one whose escapes fail is left unread.
	[[gnu::always_inline]] static bool DecodeString(od::value& json, ParserState& owner, std::string_view& text)
	{
		// The raw token (the string and the whitespace after it) bounds the decoded length.
		const std::string_view token = json.raw_json_token();
		if (token.empty() || token.front() != '"')
			return false;
		const od::raw_json_string raw(reinterpret_cast<const uint8_t*>(token.data() + 1));
		od::raw_json_string consumed;
		return owner.Unescape(raw, token.size(), text) && json.get_raw_json_string().get(consumed) == simdjson::SUCCESS;
	}

	// Searches from the cursor to the object's end, then once more from its first field. The
	// library's own unordered lookup trusts, on its wrap-around, fields it has not checked, which
	// malformed text breaks; this form reports every fault.
	[[gnu::always_inline]] static Value LookUp(od::object& object, std::string_view key, DocumentState* document)
	{
		od::value field;
		if (object.find_field(key).get(field) == simdjson::SUCCESS)
			return MakeValue(document, field);
		od::value wrapped;
		if (!FindFromStart(object, key, *document, wrapped))
			return Fail<Value>(Error::NotFound);
		return MakeValue(document, wrapped);
	}

	// The wrap-around of LookUp, rarely taken when fields are read in document order. It takes the
	// object by value and finds into a place of its own, so that nothing of the common path has to
	// live in memory for its sake.
	static bool FindFromStart(od::object object, std::string_view key, const DocumentState& document, od::value& field);
};

} // namespace Detail

// Value

VN_JSON_INLINE std::string_view Value::GetString(Error* error)
{
	using Detail::HandleAccess;
	namespace od = Detail::od;
	if (!m_Document)
	{
		HandleAccess::Report(error, m_Error);
		return {};
	}
	od::value* json = HandleAccess::ScalarOf(*this);
	std::string_view text;
	if (!json || !HandleAccess::DecodeString(*json, *m_Document->Owner, text))
	{
		HandleAccess::Report(error, Error::WrongType);
		return {};
	}
	m_Stage = Detail::Stage::ScalarRead;
	HandleAccess::Report(error, Error::None);
	return text;
}

VN_JSON_INLINE long long Value::GetInt64(long long def, Error* error)
{
	return Detail::HandleAccess::ReadScalar<int64_t>(*this, def, error);
}

VN_JSON_INLINE unsigned long long Value::GetUInt64(unsigned long long def, Error* error)
{
	return Detail::HandleAccess::ReadScalar<uint64_t>(*this, def, error);
}

VN_JSON_INLINE double Value::GetDouble(double def, Error* error)
{
	return Detail::HandleAccess::ReadScalar<double>(*this, def, error);
}

VN_JSON_INLINE bool Value::GetBool(bool def, Error* error)
{
	return Detail::HandleAccess::ReadScalar<bool>(*this, def, error);
}

VN_JSON_INLINE Value Value::operator[](std::string_view key) { return FindField(key); }

VN_JSON_INLINE Value Value::FindField(std::string_view key)
{
	using Detail::HandleAccess;
	if (!m_Document)
		return HandleAccess::Fail<Value>(m_Error);
	return HandleAccess::WithObject(
		*this, [&](Detail::od::object& object) { return HandleAccess::LookUp(object, key, m_Document); },
		[] { return HandleAccess::Fail<Value>(Error::NotFound); });
}

VN_JSON_INLINE Object Value::AsObject()
{
	using Detail::HandleAccess;
	if (!m_Document)
		return HandleAccess::Fail<Object>(m_Error);
	return HandleAccess::WithObject(
		*this, [&](const Detail::od::object& object) { return HandleAccess::MakeObject(m_Document, object); },
		[] { return HandleAccess::Fail<Object>(Error::WrongType); });
}

VN_JSON_INLINE Array Value::GetArray()
{
	using Detail::HandleAccess;
	if (!m_Document)
		return HandleAccess::Fail<Array>(m_Error);
	return HandleAccess::WithArray(
		*this, [&](const Detail::od::array& array) { return HandleAccess::MakeArray(m_Document, array); },
		[] { return HandleAccess::Fail<Array>(Error::WrongType); });
}

// Object

VN_JSON_INLINE Value Object::operator[](std::string_view key) { return FindField(key); }

VN_JSON_INLINE Value Object::FindField(std::string_view key)
{
	using Detail::HandleAccess;
	if (!m_Document)
		return HandleAccess::Fail<Value>(m_Error);
	if (!m_Document->IsAlive())
		return HandleAccess::Fail<Value>(Error::NotFound);
	return HandleAccess::LookUp(m_Cursor.Object, key, m_Document);
}

template<typename Fn>
void Object::WalkFields(Fn& fn)
{
	using Detail::HandleAccess;
	namespace od = Detail::od;
	// Start from the first field even when lookups have moved the cursor into the object.
	bool hasFields = false;
	if (!m_Document || !m_Document->IsAlive() || m_Cursor.Object.reset().get(hasFields) != simdjson::SUCCESS || !hasFields)
		return;
	for (auto fieldResult : m_Cursor.Object)
	{
		od::field field;
		if (std::move(fieldResult).get(field) != simdjson::SUCCESS)
			return;
		// The key's raw text ends before the value's first token, which bounds its decoded length.
		const od::raw_json_string rawKey = field.key();
		const size_t rawBytes = size_t(field.value().raw_json_token().data() - rawKey.raw());
		std::string_view key;
		if (!m_Document->Owner->Unescape(rawKey, rawBytes, key))
			continue; // the iterator skips the value of a field whose key does not decode
		if (!fn(key, HandleAccess::MakeValue(m_Document, field.value())))
			return;
		// A fault met inside the callback's reads ends the walk before the iterator steps on.
		if (!m_Document->IsAlive())
			return;
	}
}

// Array

template<typename Fn>
void Array::Walk(Fn& fn)
{
	// A second walk starts again from the first element.
	bool hasElements = false;
	if (!m_Document || !m_Document->IsAlive() || m_Cursor.Array.reset().get(hasElements) != simdjson::SUCCESS || !hasElements)
		return;
	for (auto elementResult : m_Cursor.Array)
	{
		Detail::od::value element;
		if (std::move(elementResult).get(element) != simdjson::SUCCESS)
			return;
		if (!fn(Detail::HandleAccess::MakeValue(m_Document, element)))
			return;
		// A fault met inside the callback's reads ends the walk before the iterator steps on.
		if (!m_Document->IsAlive())
			return;
	}
}

// Document

VN_JSON_INLINE bool Document::IsValid() const { return m_State && m_State->Valid; }

VN_JSON_INLINE Value Document::operator[](std::string_view key) { return FindField(key); }

VN_JSON_INLINE Value Document::FindField(std::string_view key)
{
	using Detail::HandleAccess;
	if (!IsValid())
		return HandleAccess::Fail<Value>(Error::InvalidDocument);
	if (!m_State->IsAlive() || !EnterRootObject())
		return HandleAccess::Fail<Value>(Error::NotFound);
	return HandleAccess::LookUp(m_State->Root.Object, key, m_State);
}

VN_JSON_INLINE Object Document::AsObject()
{
	using Detail::HandleAccess;
	if (!IsValid())
		return HandleAccess::Fail<Object>(Error::InvalidDocument);
	if (!m_State->IsAlive() || !EnterRootObject())
		return HandleAccess::Fail<Object>(Error::WrongType);
	return HandleAccess::MakeObject(m_State, m_State->Root.Object);
}

VN_JSON_INLINE Array Document::GetArray()
{
	using Detail::HandleAccess;
	if (!IsValid())
		return HandleAccess::Fail<Array>(Error::InvalidDocument);
	if (!m_State->IsAlive() || !EnterRootArray())
		return HandleAccess::Fail<Array>(Error::WrongType);
	return HandleAccess::MakeArray(m_State, m_State->Root.Array);
}

VN_JSON_INLINE bool Document::EnterRootObject()
{
	Detail::EnteredRoot& root = m_State->Root;
	if (root.Entered == Detail::EnteredRoot::Kind::None && m_State->Json.get_object().get(root.Object) == simdjson::SUCCESS)
		root.Entered = Detail::EnteredRoot::Kind::Object;
	return root.Entered == Detail::EnteredRoot::Kind::Object;
}

VN_JSON_INLINE bool Document::EnterRootArray()
{
	Detail::EnteredRoot& root = m_State->Root;
	if (root.Entered == Detail::EnteredRoot::Kind::None && m_State->Json.get_array().get(root.Array) == simdjson::SUCCESS)
		root.Entered = Detail::EnteredRoot::Kind::Array;
	return root.Entered == Detail::EnteredRoot::Kind::Array;
}

} // namespace SimdjsonBridge

#undef VN_JSON_INLINE
