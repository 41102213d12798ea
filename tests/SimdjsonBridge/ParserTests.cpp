#include "Vorna/SimdjsonBridge/Parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace SimdjsonBridge {

namespace {

// The document {"v": <valueText>} and its field "v".
struct FieldFixture
{
	explicit FieldFixture(const std::string& valueText) : Doc(JsonParser.Parse("{\"v\": " + valueText + "}")) {}

	Value Field() { return Doc["v"]; }

	Parser JsonParser;
	Document Doc;
};

} // namespace

TEST(JsonParserTest, EmptyOrBlankTextGivesAnInvalidDocument)
{
	Parser parser;
	for (const char* text : { "", "   \n\t", "{\"a\": \"unclosed}" })
	{
		Document document = parser.Parse(text);
		EXPECT_FALSE(document.IsValid()) << text;
		EXPECT_EQ(document["a"].GetError(), Error::InvalidDocument);
		EXPECT_EQ(document.AsObject().GetError(), Error::InvalidDocument);
		EXPECT_EQ(document.GetArray().GetError(), Error::InvalidDocument);
	}
	EXPECT_FALSE(Document().IsValid());
	EXPECT_FALSE(parser.ParseFile("/nonexistent/file.json").IsValid());
}

TEST(JsonParserTest, ByteOrderMarkIsSkippedInTextAndFiles)
{
	const std::string text = "\xEF\xBB\xBF{\"name\": \"arm\"}";
	const std::filesystem::path file = std::filesystem::temp_directory_path() / "bom.json";
	std::ofstream(file, std::ios::binary) << text;

	Parser parser;
	Document fromText = parser.Parse(text);
	EXPECT_EQ(fromText["name"].GetString(), "arm");
	Document fromFile = parser.ParseFile(file.string());
	EXPECT_EQ(fromFile["name"].GetString(), "arm");
}

TEST(JsonParserTest, FieldsAreFoundInAnyOrderAndEscapedKeysOnlyByTheirSpelling)
{
	Parser parser;
	Document document = parser.Parse(R"({"a":1,"b":2,"c":{"d":[10,20]},"a\u0062":3})");
	EXPECT_EQ(document["b"].GetInt64(), 2);
	EXPECT_EQ(document["a"].GetInt64(), 1);
	EXPECT_EQ(document["ab"].GetError(), Error::NotFound);
	EXPECT_EQ(document["a\\u0062"].GetInt64(), 3);
	Object c = document["c"].AsObject();
	std::vector<long long> elements;
	c["d"].GetArray().ForEach([&](Value element) {
		elements.push_back(element.GetInt64());
		return true;
	});
	EXPECT_EQ(elements, (std::vector<long long>{ 10, 20 }));
}

TEST(JsonParserTest, NumberAndLiteralGetters)
{
	struct Case
	{
		const char* Value;
		Error Int64Error;
		long long Int64;
		Error UInt64Error;
		unsigned long long UInt64;
		Error DoubleError;
		double Double;
	};
	constexpr Error ok = Error::None;
	constexpr Error wrong = Error::WrongType;
	const Case cases[] = {
		{ "3", ok, 3, ok, 3, ok, 3.0 },
		{ "1.0", wrong, -1, wrong, 99, ok, 1.0 },
		{ "-9223372036854775808", ok, std::numeric_limits<long long>::min(), wrong, 99, ok, -9223372036854775808.0 },
		{ "9223372036854775808", wrong, -1, ok, 9223372036854775808ull, ok, 9223372036854775808.0 }, // 2^63
		{ "18446744073709551616", wrong, -1, wrong, 99, ok, 18446744073709551616.0 },
		{ "\"5\"", wrong, -1, wrong, 99, wrong, -1.0 },
		{ "null", wrong, -1, wrong, 99, wrong, -1.0 },
		{ "1e400", wrong, -1, wrong, 99, wrong, -1.0 },
		{ "01", wrong, -1, wrong, 99, wrong, -1.0 },
	};
	for (const Case& c : cases)
	{
		Error error = Error::None;
		EXPECT_EQ(FieldFixture(c.Value).Field().GetInt64(-1, &error), c.Int64) << c.Value;
		EXPECT_EQ(error, c.Int64Error) << c.Value;
		EXPECT_EQ(FieldFixture(c.Value).Field().GetUInt64(99, &error), c.UInt64) << c.Value;
		EXPECT_EQ(error, c.UInt64Error) << c.Value;
		EXPECT_EQ(FieldFixture(c.Value).Field().GetDouble(-1.0, &error), c.Double) << c.Value;
		EXPECT_EQ(error, c.DoubleError) << c.Value;
	}

	Error error = Error::None;
	EXPECT_TRUE(FieldFixture("true").Field().GetBool(false, &error));
	EXPECT_EQ(error, Error::None);
	EXPECT_TRUE(FieldFixture("trueish").Field().GetBool(true, &error));
	EXPECT_EQ(error, Error::WrongType);
	EXPECT_FALSE(FieldFixture("1").Field().GetBool(false, &error));
	EXPECT_EQ(error, Error::WrongType);
}

TEST(JsonParserTest, Strings)
{
	const std::pair<const char*, const char*> decoded[] = {
		{ R"("plain")", "plain" },
		{ R"("tab\tquote\"slash\/")", "tab\tquote\"slash/" },
		{ R"("\u00e9\ud83d\ude00")", "\xC3\xA9\xF0\x9F\x98\x80" },
		{ R"("")", "" },
	};
	for (const auto& [text, expected] : decoded)
	{
		Error error = Error::WrongType;
		EXPECT_EQ(FieldFixture(text).Field().GetString(&error), expected) << text;
		EXPECT_EQ(error, Error::None) << text;
	}

	Error error = Error::None;
	EXPECT_EQ(FieldFixture(R"("\ud800 lone")").Field().GetString(&error), "");
	EXPECT_EQ(error, Error::WrongType);
	EXPECT_EQ(FieldFixture("null").Field().GetString(&error), "");
	EXPECT_EQ(error, Error::WrongType);

	FieldFixture absent("1");
	EXPECT_EQ(absent.Doc["missing"].GetString(&error), "");
	EXPECT_EQ(error, Error::NotFound);
}

TEST(JsonParserTest, AFailedReadLeavesTheValueForAnotherGetter)
{
	FieldFixture fixture("12");
	Value value = fixture.Field();
	Error error = Error::None;
	EXPECT_EQ(value.GetString(&error), "");
	EXPECT_EQ(error, Error::WrongType);
	EXPECT_EQ(value.GetInt64(0, &error), 12);
	EXPECT_EQ(error, Error::None);
}

TEST(JsonParserTest, AStringWhoseEscapesFailIsLeftUnread)
{
	Parser parser;
	Document document = parser.Parse(R"(["bad \u zz", 7, "ok"])");
	std::vector<std::string> seen;
	document.GetArray().ForEach([&](Value element) {
		Error error = Error::None;
		const std::string_view text = element.GetString(&error);
		if (error == Error::None)
		{
			seen.emplace_back(text);
			EXPECT_EQ(element["x"].GetError(), Error::NotFound) << "a read string is no object";
		}
		else
		{
			seen.emplace_back(element.GetRawJson());
			EXPECT_EQ(element["x"].GetError(), Error::NotFound);
		}
		return true;
	});
	EXPECT_EQ(seen, (std::vector<std::string>{ R"("bad \u zz")", "7", "ok" }));
}

TEST(JsonParserTest, AFailedLookupPassesItsErrorOn)
{
	FieldFixture fixture("{\"x\": 1}");
	Value missing = fixture.Doc["nope"];
	EXPECT_FALSE(missing.IsValid());
	Error error = Error::None;
	EXPECT_EQ(missing.GetInt64(5, &error), 5);
	EXPECT_EQ(error, Error::NotFound);
	EXPECT_EQ(missing.GetRawJson(&error), "");
	EXPECT_EQ(error, Error::NotFound);
	EXPECT_EQ(missing["x"].GetError(), Error::NotFound);
	EXPECT_EQ(missing.AsObject().GetError(), Error::NotFound);

	FieldFixture array("[1]");
	EXPECT_EQ(array.Field()["x"].GetError(), Error::NotFound);
	EXPECT_EQ(FieldFixture("[1]").Field().AsObject().GetError(), Error::WrongType);
	EXPECT_EQ(FieldFixture("{}").Field().GetArray().GetError(), Error::WrongType);
	EXPECT_EQ(Value().GetError(), Error::NotFound);
}

TEST(JsonParserTest, RawJsonKeepsTheTrailingWhitespaceAndConsumesContainers)
{
	Parser parser;
	Document document = parser.Parse(R"({"a": [1, 2] , "b": 0, "c": "x" })");
	EXPECT_EQ(document["a"].GetRawJson(), "[1, 2] ");
	EXPECT_EQ(document["b"].GetInt64(-1), 0);
	EXPECT_EQ(document["c"].GetRawJson(), "\"x\" ");
}

TEST(JsonParserTest, IterationStopsWhenTheCallbackSaysSo)
{
	Parser parser;
	Document document = parser.Parse(R"({"list": [1, 2, 3], "map": {"a\u0062": 1, "c": {"deep": true}, "d": 4}, "after": 5})");
	Object root = document.AsObject();

	int calls = 0;
	root["list"].GetArray().ForEach([&](Value) { return ++calls < 1; });
	EXPECT_EQ(calls, 1);

	std::vector<std::string> keys;
	root["map"].AsObject().ForEachField([&](std::string_view key, Value) {
		keys.emplace_back(key); // values left unread are skipped
		return true;
	});
	EXPECT_EQ(keys, (std::vector<std::string>{ "ab", "c", "d" }));
	EXPECT_EQ(root["after"].GetInt64(), 5);

	Object invalid;
	invalid.ForEachField([&](std::string_view, Value) { return ++calls > 0; });
	EXPECT_EQ(calls, 1);
}

TEST(JsonParserTest, WalksStartFromTheFirstFieldAfterLookups)
{
	Parser parser;
	Document document = parser.Parse(R"({"a": [1, 2], "b": {"c": 3}, "d": 4, "e": {}})");
	Object root = document.AsObject();
	EXPECT_EQ(root["d"].GetInt64(), 4);
	[[maybe_unused]] Value b = root["b"]; // looked up, left unread
	std::vector<std::string> keys;
	root.ForEachField([&](std::string_view key, Value) {
		keys.emplace_back(key);
		return true;
	});
	EXPECT_EQ(keys, (std::vector<std::string>{ "a", "b", "d", "e" }));

	Document again = parser.Parse(R"([1, 2, 3])");
	Array array = again.GetArray();
	std::vector<long long> first, second;
	array.ForEach([&](Value element) {
		first.push_back(element.GetInt64());
		return first.size() < 2;
	});
	array.ForEach([&](Value element) {
		second.push_back(element.GetInt64());
		return true;
	});
	EXPECT_EQ(first, (std::vector<long long>{ 1, 2 }));
	EXPECT_EQ(second, (std::vector<long long>{ 1, 2, 3 }));
}

TEST(JsonParserTest, AValueEnteredAsAContainerStaysThatContainer)
{
	Parser parser;
	Document document = parser.Parse(R"({"o": {"a": 1, "b": [2, 3], "c": "s"}, "l": [4, 5], "r": {"k": [6]}, "n": 7})");
	Value o = document["o"];
	Object object = o.AsObject();
	EXPECT_EQ(object["c"].GetString(), "s");
	EXPECT_EQ(o["a"].GetInt64(), 1) << "a lookup through the value wraps around the same object";
	EXPECT_EQ(o.AsObject()["c"].GetString(), "s");
	Error error = Error::None;
	EXPECT_EQ(o.GetInt64(-1, &error), -1);
	EXPECT_EQ(error, Error::WrongType);
	EXPECT_EQ(o.GetArray().GetError(), Error::WrongType);
	EXPECT_EQ(o.GetRawJson(&error), "");
	EXPECT_EQ(error, Error::WrongType) << "an entered object has been read";

	Value l = document["l"];
	std::vector<long long> elements;
	const auto collect = [&](Value element) {
		elements.push_back(element.GetInt64());
		return true;
	};
	l.GetArray().ForEach(collect);
	l.GetArray().ForEach(collect);
	EXPECT_EQ(elements, (std::vector<long long>{ 4, 5, 4, 5 }));
	EXPECT_EQ(l.AsObject().GetError(), Error::WrongType);
	EXPECT_EQ(l["x"].GetError(), Error::NotFound);

	// Taken whole as raw text, a container is spent: nothing more is read through its value.
	Value r = document["r"];
	EXPECT_EQ(r.GetRawJson(), R"({"k": [6]})");
	EXPECT_EQ(r["k"].GetError(), Error::NotFound);
	EXPECT_EQ(r.AsObject().GetError(), Error::WrongType);
	EXPECT_EQ(r.GetRawJson(&error), "");
	EXPECT_EQ(error, Error::WrongType);

	// A scalar once read can be read again, but it is no object.
	Value n = document["n"];
	EXPECT_EQ(n.GetInt64(), 7);
	EXPECT_EQ(n.GetDouble(), 7.0);
	EXPECT_EQ(n["x"].GetError(), Error::NotFound);
}

TEST(JsonParserTest, MovedHandlesLeaveEmptySources)
{
	Parser parser;
	Document document = parser.Parse(R"({"a": {"b": [1]}})");
	Value a = document["a"];
	Value movedValue = std::move(a);
	EXPECT_FALSE(a.IsValid());
	EXPECT_EQ(a.GetError(), Error::NotFound);
	EXPECT_EQ(a["b"].GetError(), Error::NotFound);

	Object object = movedValue.AsObject();
	Object movedObject;
	movedObject = std::move(object);
	EXPECT_FALSE(object.IsValid());
	Array array = movedObject["b"].GetArray();
	Array movedArray(std::move(array));
	EXPECT_FALSE(array.IsValid());
	int calls = 0;
	array.ForEach([&](Value) { return ++calls > 0; });
	EXPECT_EQ(calls, 0) << "an emptied array walks nothing";
	movedArray.ForEach([&](Value element) { return element.GetInt64() == 1 && ++calls > 0; });
	EXPECT_EQ(calls, 1);
}

TEST(JsonParserTest, WalksTakeStdFunctionsAsTheyTakeLambdas)
{
	Parser parser;
	Document document = parser.Parse(R"({"list": [1, 2, 3], "map": {"x": 1, "y\u0021": 2, "z": 3}})");
	Object root = document.AsObject();
	std::vector<long long> elements;
	const std::function<bool(Value)> upToTwo = [&](Value element) {
		elements.push_back(element.GetInt64());
		return elements.size() < 2;
	};
	root["list"].GetArray().ForEach(upToTwo);
	EXPECT_EQ(elements, (std::vector<long long>{ 1, 2 }));

	std::vector<std::string> keys;
	const std::function<bool(std::string_view, Value)> keysUpToY = [&](std::string_view key, Value) {
		keys.emplace_back(key);
		return key != "y!";
	};
	root["map"].AsObject().ForEachField(keysUpToY);
	EXPECT_EQ(keys, (std::vector<std::string>{ "x", "y!" }));
}

TEST(JsonParserTest, AStructuralFaultEndsReadingTheDocument)
{
	// Indexing accepts a text cut off after a comma; the lookup that reaches the cut fails, and
	// every later read of the document fails too instead of driving the cursor on.
	Parser parser;
	Document document = parser.Parse(R"({"a": 1, "b": [true, null, "x"],)");
	ASSERT_TRUE(document.IsValid());
	EXPECT_EQ(document["name"].GetError(), Error::NotFound);
	EXPECT_EQ(document["a"].GetError(), Error::NotFound);
	EXPECT_EQ(document.AsObject().GetError(), Error::WrongType);

	Document nested = parser.Parse(R"({"list": [{"k": 1}, {"k": tru], "after": 2})");
	Object root = nested.AsObject();
	int calls = 0;
	root["list"].GetArray().ForEach([&](Value element) {
		++calls;
		element["k"].GetBool();
		element["k"].GetInt64(); // after the fault nothing more is read
		return true;
	});
	EXPECT_LE(calls, 2);
	EXPECT_EQ(root["after"].GetInt64(-1), -1);
}

TEST(JsonParserTest, FreeGetters)
{
	struct Case
	{
		const char* Json;
		std::string String; // GetString(obj, "a", "x")
		int Int;            // GetInt(obj, "a", 7)
		float Float;        // GetFloat(obj, "a", 0.5f)
		bool Bool;          // GetBool(obj, "a", true)
	};
	const float infinity = std::numeric_limits<float>::infinity();
	const Case cases[] = {
		{ R"({"a":5})", "", 5, 5.0f, true },
		{ R"({})", "x", 7, 0.5f, true },
		{ R"({"a":"s"})", "s", 7, 0.5f, true },
		{ R"({"a":4294967297})", "", 7, 4294967297.0f, true },   // no wrap-around to 1
		{ R"({"a":-2147483648})", "", -2147483648, -2147483648.0f, true },
		{ R"({"a":2147483648})", "", 7, 2147483648.0f, true },
		{ R"({"a":2.5})", "", 7, 2.5f, true },
		{ R"({"a":1e300})", "", 7, infinity, true },
		{ R"({"a":false})", "", 7, 0.5f, false },
	};
	for (const Case& c : cases)
	{
		Parser parser;
		// Each getter on its own document: a value is read once.
		Document d1 = parser.Parse(c.Json);
		Object o1 = d1.AsObject();
		EXPECT_EQ(GetString(o1, "a", "x"), c.String) << c.Json;
		Document d2 = parser.Parse(c.Json);
		Object o2 = d2.AsObject();
		EXPECT_EQ(GetInt(o2, "a", 7), c.Int) << c.Json;
		Document d3 = parser.Parse(c.Json);
		Object o3 = d3.AsObject();
		EXPECT_EQ(GetFloat(o3, "a", 0.5f), c.Float) << c.Json;
		Document d4 = parser.Parse(c.Json);
		Object o4 = d4.AsObject();
		EXPECT_EQ(GetBool(o4, "a", true), c.Bool) << c.Json;
	}

	Object invalid;
	EXPECT_EQ(GetString(invalid, "a", "x"), "x");
	EXPECT_EQ(GetInt(invalid, "a", 7), 7);
}

TEST(JsonParserTest, ReadingTheSameStringAgainNeverOverrunsItsStorage)
{
	const std::string long_text(4000, 'z');
	Parser parser;
	Document document = parser.Parse("{\"s\": \"" + long_text + "\", \"k\": 1}");
	Object root = document.AsObject();
	std::vector<std::string_view> views;
	for (int i = 0; i < 50; ++i)
		views.push_back(root["s"].GetString());
	for (std::string_view view : views)
		EXPECT_EQ(view, long_text) << "earlier views stay valid";
}

TEST(JsonParserTest, ParserIsReusedAndMovable)
{
	Parser parser;
	Document big = parser.Parse("{\"a\": \"" + std::string(10000, 'q') + "\"}");
	EXPECT_EQ(big["a"].GetString().size(), 10000u);
	Document small = parser.Parse(R"({"b": "bee"})");
	EXPECT_EQ(small["b"].GetString(), "bee");

	std::string text = R"({"c": [true]})";
	Document document = parser.Parse(text);
	text.assign(text.size(), ' '); // Parse copied the text
	Parser moved = std::move(parser);
	bool seen = false;
	document["c"].GetArray().ForEach([&](Value element) {
		seen = element.GetBool();
		return true;
	});
	EXPECT_TRUE(seen);
	EXPECT_FALSE(parser.Parse("{}").IsValid()) << "a moved-from parser is empty";
}

} // namespace SimdjsonBridge
