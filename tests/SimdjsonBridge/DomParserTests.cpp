#include "Vorna/SimdjsonBridge/DomParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace SimdjsonBridge {

TEST(DomParserTest, LookupsDecodeKeysAndReadInAnyOrder)
{
	DomParser parser;
	const DomElement root = parser.Parse(R"({"a\u0062": 1, "n": {"x": true}, "s": "t\u00e9"})");
	ASSERT_TRUE(root.IsValid());
	EXPECT_EQ(root["s"].GetString(), "t\xC3\xA9");
	EXPECT_EQ(root["ab"].GetInt64(), 1);
	EXPECT_EQ(root["ab"].GetInt64(), 1) << "read as often as wanted";
	EXPECT_TRUE(root["n"]["x"].GetBool());
	EXPECT_TRUE(root.HasField("n"));
	EXPECT_FALSE(root.HasField("x"));
	EXPECT_FALSE(root["missing"].IsValid());
	EXPECT_FALSE(root["s"]["x"].IsValid()) << "a lookup in a string";
	EXPECT_FALSE(DomElement().IsValid());
}

TEST(DomParserTest, Numbers)
{
	DomParser parser;
	const DomElement root = parser.Parse(R"({"big": 9223372036854775808, "min": -9223372036854775808, "f": 1.5, "s": "5"})");
	EXPECT_EQ(root["big"].GetInt64(-1), -1);
	EXPECT_EQ(root["big"].GetDouble(), 9223372036854775808.0);
	EXPECT_EQ(root["min"].GetInt64(), std::numeric_limits<long long>::min());
	EXPECT_EQ(root["f"].GetInt64(-1), -1);
	EXPECT_EQ(root["f"].GetDouble(), 1.5);
	EXPECT_EQ(root["s"].GetDouble(-2.0), -2.0);
	EXPECT_EQ(root["s"].GetBool(true), true);
}

TEST(DomParserTest, FreeGetters)
{
	DomParser parser;
	const DomElement root = parser.Parse(R"({"empty": "", "s": "v", "i": 3, "d": 0.25, "b": false})");
	const std::pair<const char*, std::string> strings[] = {
		{ "empty", "def" }, { "s", "v" }, { "i", "def" }, { "absent", "def" },
	};
	for (const auto& [key, expected] : strings)
		EXPECT_EQ(DomGetString(root, key, "def"), expected) << key;
	EXPECT_EQ(DomGetString(DomElement(), "s", "def"), "def");
	EXPECT_EQ(DomGetInt(root, "i", 9), 3);
	EXPECT_EQ(DomGetInt(root, "d", 9), 9);
	EXPECT_EQ(DomGetDouble(root, "i", 9.0), 3.0);
	EXPECT_EQ(DomGetDouble(root, "absent", 9.0), 9.0);
	EXPECT_FALSE(DomGetBool(root, "b", true));
	EXPECT_TRUE(DomGetBool(root, "i", true));
}

TEST(DomParserTest, ArraysAndCopies)
{
	DomParser parser;
	std::optional<DomElement> original = parser.Parse(R"({"list": [1, 2, 3], "o": {}})");
	const DomElement copy = *original;
	original.reset();

	const DomArray list = copy["list"].GetArray();
	ASSERT_TRUE(list.IsValid());
	EXPECT_EQ(list.Size(), 3u);
	std::vector<long long> seen;
	list.ForEach([&](const DomElement& element) {
		seen.push_back(element.GetInt64());
		return seen.size() < 2;
	});
	EXPECT_EQ(seen, (std::vector<long long>{ 1, 2 }));
	EXPECT_FALSE(copy["o"].GetArray().IsValid());
	EXPECT_EQ(DomArray().Size(), 0u);

	// A std::function walks as a lambda does; a moved-from handle is empty, a copy is not.
	std::vector<long long> again;
	const std::function<bool(const DomElement&)> upToTwo = [&](const DomElement& element) {
		again.push_back(element.GetInt64());
		return again.size() < 2;
	};
	DomArray source = list;
	const DomArray moved = std::move(source);
	moved.ForEach(upToTwo);
	EXPECT_EQ(again, (std::vector<long long>{ 1, 2 }));
	EXPECT_FALSE(source.IsValid());
	EXPECT_EQ(source.Size(), 0u);
	DomElement element = copy["list"];
	const DomElement movedElement = std::move(element);
	EXPECT_FALSE(element.IsValid());
	EXPECT_EQ(movedElement.GetArray().Size(), 3u);
}

TEST(DomParserTest, InvalidTextFilesAndInputIndependence)
{
	DomParser parser;
	EXPECT_FALSE(parser.Parse("").IsValid());
	EXPECT_FALSE(parser.Parse(R"({"a": 01})").IsValid()) << "the whole text is validated";
	EXPECT_FALSE(parser.ParseFile("/nonexistent.json").IsValid());
	EXPECT_FALSE(parser.GetLastError().empty()) << "a failure says why";

	const std::filesystem::path file = std::filesystem::temp_directory_path() / "dom.json";
	std::ofstream(file) << R"({"version": "2026.1"})";
	EXPECT_EQ(parser.ParseFile(file.string())["version"].GetString(), "2026.1");
	EXPECT_TRUE(parser.GetLastError().empty());

	// With spare capacity the text is parsed in place; the tree still keeps its own strings.
	std::string text = R"({"k": "value"})";
	text.reserve(text.size() + 256);
	const DomElement root = parser.Parse(text);
	text.assign(text.size(), 'x');
	EXPECT_EQ(root["k"].GetString(), "value");
}

TEST(DomParserTest, ObjectMembersInDocumentOrder)
{
	DomParser parser;
	const DomElement root = parser.Parse(R"({"z": 1, "a": {"k": 2}, "m\u0061": "x", "stop": 0, "after": 1})");
	ASSERT_TRUE(root.IsObject());
	std::vector<std::string> keys;
	root.ForEachField([&](std::string_view key, const DomElement& value) {
		keys.emplace_back(key);
		if (key == "a")
		{
			EXPECT_EQ(value["k"].GetInt64(), 2);
		}
		return key != "stop";
	});
	EXPECT_EQ(keys, (std::vector<std::string>{ "z", "a", "ma", "stop" }));

	bool called = false;
	root["z"].ForEachField([&](std::string_view, const DomElement&) { return called = true; });
	EXPECT_FALSE(called) << "a number has no members";
	EXPECT_FALSE(root["z"].IsObject());
}

} // namespace SimdjsonBridge
