// Fuzz target for the JSON reading layer: random text read through a random sequence of lookups,
// getters and walks. The sequence keeps the readers' rules (a container is finished before the next
// step in its parent) and drives both the on-demand and the tree reader over the same text.
//
// Input: one byte N, then N bytes of operations, then the JSON text.

#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace SimdjsonBridge;

namespace {

constexpr int MaxDepth = 48;

constexpr std::array<std::string_view, 12> Keys = {
	"a", "b", "name", "choices", "delta", "content", "index", "id", "", "arguments", "a\\u0062", "ab",
};

class Operations
{
public:
	Operations(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

	// The next operation byte; 0 once they are used up, which ends every loop.
	uint8_t Next() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
	bool Done() const { return m_Position >= m_Size; }
	std::string_view NextKey() { return Keys[Next() % Keys.size()]; }

private:
	const uint8_t* m_Data;
	size_t m_Size;
	size_t m_Position = 0;
};

// Touches every byte of a view so the sanitizer sees any view into freed or foreign memory.
volatile uint8_t g_Sink = 0;
void Touch(std::string_view text)
{
	for (const char c : text)
		g_Sink = g_Sink ^ uint8_t(c);
}

void WalkValue(Value value, Operations& ops, int depth);

void WalkObject(Object object, Operations& ops, int depth)
{
	for (int step = 0; step < 8 && !ops.Done(); ++step)
	{
		switch (ops.Next() % 7)
		{
			case 0: return;
			case 1: WalkValue(object[ops.NextKey()], ops, depth + 1); break;
			case 2: Touch(GetString(object, ops.NextKey(), "default")); break;
			case 3: g_Sink = g_Sink ^ uint8_t(GetInt(object, ops.NextKey(), 7)); break;
			case 4: g_Sink = g_Sink ^ uint8_t(GetFloat(object, ops.NextKey(), 0.5f) > 1.0f); break;
			case 5: g_Sink = g_Sink ^ uint8_t(GetBool(object, ops.NextKey(), true)); break;
			case 6:
				object.ForEachField([&](std::string_view key, Value field) {
					Touch(key);
					if (ops.Next() % 3 != 0)
						WalkValue(std::move(field), ops, depth + 1);
					return ops.Next() % 5 != 0;
				});
				return; // the walk leaves the object behind
		}
	}
}

void WalkArray(Array array, Operations& ops, int depth)
{
	array.ForEach([&](Value element) {
		if (ops.Next() % 3 != 0)
			WalkValue(std::move(element), ops, depth + 1);
		return ops.Next() % 6 != 0;
	});
}

void WalkValue(Value value, Operations& ops, int depth)
{
	if (depth > MaxDepth)
		return;
	Error error = Error::None;
	// Failed reads consume nothing, so several getters may be tried until one succeeds.
	for (int attempt = 0; attempt < 3; ++attempt)
	{
		switch (ops.Next() % 10)
		{
			case 0: return;
			case 1: Touch(value.GetString(&error)); break;
			case 2: g_Sink = g_Sink ^ uint8_t(value.GetInt64(1, &error)); break;
			case 3: g_Sink = g_Sink ^ uint8_t(value.GetUInt64(1, &error)); break;
			case 4: g_Sink = g_Sink ^ uint8_t(value.GetDouble(1.0, &error) > 0); break;
			case 5: g_Sink = g_Sink ^ uint8_t(value.GetBool(false, &error)); break;
			case 6: Touch(value.GetRawJson(&error)); return;
			case 7: WalkObject(value.AsObject(), ops, depth); return;
			case 8: WalkArray(value.GetArray(), ops, depth); return;
			case 9:
				// Lookups among the fields of one object, each finished before the next.
				for (int i = 0; i < 3 && ops.Next() % 2; ++i)
					WalkValue(value[ops.NextKey()], ops, depth + 1);
				return;
		}
		if (error == Error::None)
		{
			// Reading a string again must stay within its storage.
			if (ops.Next() % 4 == 0)
				Touch(value.GetString());
			return;
		}
	}
}

void WalkDocument(Document document, Operations& ops)
{
	switch (ops.Next() % 3)
	{
		case 0: WalkObject(document.AsObject(), ops, 0); break;
		case 1: WalkArray(document.GetArray(), ops, 0); break;
		case 2:
			for (int i = 0; i < 4 && !ops.Done(); ++i)
				WalkValue(document[ops.NextKey()], ops, 1);
			break;
	}
}

void WalkDom(const DomElement& element, Operations& ops, int depth)
{
	if (depth > MaxDepth || !element.IsValid())
		return;
	for (int step = 0; step < 6 && !ops.Done(); ++step)
	{
		switch (ops.Next() % 8)
		{
			case 0: return;
			case 1: Touch(element.GetString("d")); break;
			case 2: g_Sink = g_Sink ^ uint8_t(element.GetInt64(3)) ^ uint8_t(element.GetDouble(2.0) > 0) ^ uint8_t(element.GetBool()); break;
			case 3: WalkDom(element[ops.NextKey()], ops, depth + 1); break;
			case 4: g_Sink = g_Sink ^ uint8_t(element.HasField(ops.NextKey())); break;
			case 5: Touch(DomGetString(element, ops.NextKey(), "d")); break;
			case 6: g_Sink = g_Sink ^ uint8_t(DomGetInt(element, ops.NextKey(), 1)) ^ uint8_t(DomGetBool(element, ops.NextKey(), false)); break;
			case 7:
			{
				const DomArray array = element.GetArray();
				g_Sink = g_Sink ^ uint8_t(array.Size());
				array.ForEach([&](const DomElement& child) {
					const DomElement copy = child;
					WalkDom(copy, ops, depth + 1);
					return ops.Next() % 4 != 0;
				});
				break;
			}
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const size_t operationCount = std::min<size_t>(data[0], size - 1);
	const uint8_t* operations = data + 1;
	const std::string json(reinterpret_cast<const char*>(data + 1 + operationCount), size - 1 - operationCount);

	{
		Parser parser;
		Operations ops(operations, operationCount);
		WalkDocument(parser.Parse(json), ops);
		// A second document on the same parser reuses its buffers.
		Operations again(operations, operationCount);
		WalkDocument(parser.Parse(json.substr(0, json.size() / 2)), again);
	}
	{
		DomParser parser;
		Operations ops(operations, operationCount);
		const DomElement root = parser.Parse(json);
		WalkDom(root, ops, 0);
	}
	return 0;
}
