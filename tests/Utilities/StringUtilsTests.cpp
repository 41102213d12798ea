#include "Vorna/Utilities/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace Vorna::Utils {

using namespace String;

TEST(StringUtilsTest, IsMatchingSearch)
{
	struct Case
	{
		const char* Item;
		const char* Query;
		bool CaseSensitive, StripSpaces, UnderscoresAsSpaces;
		bool Matches;
	};
	const Case cases[] = {
		{ "Point Light", "light", false, false, false, true },
		{ "Point Light", "light poi", false, false, false, true },      // words in any order
		{ "Point Light", "light ", false, false, false, false },        // a trailing space is an empty word
		{ "Point Light", " light", false, false, false, false },
		{ "Point Light", "light  poi", false, false, false, true },     // a run of spaces is one gap
		{ "Point Light", "lamp poi", false, false, false, false },
		{ "", "a", false, false, false, false },
		{ "", "", false, false, false, true },
		{ "anything", "", true, true, true, true },
		{ "Light", "light", true, false, false, false },
		{ "Light", "Light", true, false, false, true },
		{ "PointLight", "point light", false, true, false, true },
		{ "PointLight", "   ", false, true, false, true },              // nothing left of the query
		{ "my_var", "my var", false, false, true, true },
		{ "my_var", "my_var", false, false, true, false },             // the query's underscores stay
		{ "my_var", "my_var", false, false, false, true },
		{ "Caf\xC3\xA9", "CAF\xC3\xA9", false, false, false, true },   // only ASCII folds
		{ "Caf\xC3\xA9", "caf\xC3\x89", false, false, false, false },
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsMatchingSearch(c.Item, c.Query, c.CaseSensitive, c.StripSpaces, c.UnderscoresAsSpaces), c.Matches)
			<< "'" << c.Item << "' / '" << c.Query << "' " << c.CaseSensitive << c.StripSpaces << c.UnderscoresAsSpaces;
}

TEST(StringUtilsTest, IsValidProjectName)
{
	const std::pair<std::string, bool> cases[] = {
		{ "My Robot", true }, { "Robot.Alpha", true }, { "COM0", true }, { "CONSOLE", true }, { "LPT10", true },
		{ "R\xC3\xB6" "boter", true }, { std::string(128, 'a'), true },
		{ "", false }, { ".", false }, { "..", false }, { ".git", false }, { "Robot ", false }, { "Robot.", false },
		{ "a/b", false }, { "a\\b", false }, { "a:b", false }, { "a*b", false }, { "a?b", false }, { "a\"b", false },
		{ "a<b", false }, { "a>b", false }, { "a|b", false }, { "a\tb", false }, { std::string(129, 'a'), false },
		{ "aux", false }, { "con", false }, { "Com3.backup", false }, { "nul.txt", false }, { "LPT1.project", false },
	};
	for (const auto& [name, valid] : cases)
		EXPECT_EQ(IsValidProjectName(name), valid) << "'" << name << "'";
}

TEST(StringUtilsTest, IsValidSceneName)
{
	const std::pair<std::string, bool> cases[] = {
		{ "Arena", true }, { "Arena (01)", true }, { "..Arena", true }, { "Level.v2", true }, { "R\xC3\xB6" "bot", true },
		{ "", false }, { ".", false }, { "..", false }, { "../evil", false }, { "a/b", false }, { "a\\b", false },
		{ "tab\there", false }, { "line\n", false }, { std::string("nul\0", 4), false }, { "del\x7f", false },
	};
	for (const auto& [name, valid] : cases)
		EXPECT_EQ(IsValidSceneName(name), valid) << "'" << name << "'";
}

TEST(StringUtilsTest, CSharpNames)
{
	const std::pair<const char*, const char*> namespaces[] = {
		{ "my robot-lab", "MyRobotLab" }, { "my robot-sim 2", "MyRobotSim2" }, { "3d tools", "_3dTools" }, { "!!", "_" }, { "", "_" }, { "alreadyFine", "AlreadyFine" },
	};
	for (const auto& [text, expected] : namespaces)
		EXPECT_EQ(ToValidCSharpNamespace(text), expected) << text;

	for (const char* valid : { "_x1", "class", "Robots.Arm_2", "A" })
		EXPECT_TRUE(IsValidCSharpNamespace(valid)) << valid;
	for (const char* invalid : { "", ".Robots", "Robots.", "Robots..Arm", "2Robots", "a-b" })
		EXPECT_FALSE(IsValidCSharpNamespace(invalid)) << invalid;
	EXPECT_TRUE(IsValidCSharpIdentifier("_x1"));
	EXPECT_FALSE(IsValidCSharpIdentifier("1x"));
	EXPECT_FALSE(IsValidCSharpIdentifier("a.b"));
	EXPECT_FALSE(IsValidCSharpIdentifier(""));
}

TEST(StringUtilsTest, CaseInsensitiveComparisons)
{
	EXPECT_EQ(EditDistanceIgnoreCase("Flaw", "LAWN"), 2u);
	EXPECT_EQ(EditDistanceIgnoreCase("", "abc"), 3u);
	EXPECT_EQ(EditDistanceIgnoreCase("ABC", "abc"), 0u);
	EXPECT_EQ(EditDistanceIgnoreCase("kitten", "sitting"), 3u);
	EXPECT_EQ(EditDistanceIgnoreCase("sitting", "kitten"), 3u);

	EXPECT_FALSE(ContainsIgnoreCase("Hello", ""));
	EXPECT_TRUE(ContainsIgnoreCase("Hello", "LL"));
	EXPECT_FALSE(ContainsIgnoreCase("Hi", "Hello"));

	EXPECT_TRUE(EqualsIgnoreCase("MuJoCo", "mujoco"));
	EXPECT_FALSE(EqualsIgnoreCase("MuJoCo", "mujoc"));

	EXPECT_EQ(CompareCase("apple", "APPLESAUCE"), 0);
	EXPECT_LT(CompareCase("a", "B"), 0);
	EXPECT_GT(CompareCase("b", "A"), 0);
}

TEST(StringUtilsTest, SplitAtUpperCaseAndTypeNames)
{
	struct Case
	{
		const char* Text;
		const char* Delimiter;
		bool OnlyBeforeLowerCase;
		const char* Expected;
	};
	const Case splits[] = {
		{ "RootMotion", " ", false, "Root Motion" }, { "RootMotion", " ", true, "Root Motion" },
		{ "GPUTimer", " ", false, "G P U Timer" }, { "GPUTimer", " ", true, "GPU Timer" },
		{ "ADEnvelope", " ", true, "AD Envelope" }, { "AimIK", " ", true, "AimIK" },
		{ "Vector3Value", " ", false, "Vector3 Value" }, { "A", " ", false, "A" }, { "aB", "_", false, "a_B" },
		{ "aBc", ", ", true, "a, Bc" },
	};
	for (const Case& c : splits)
		EXPECT_EQ(SplitAtUpperCase(c.Text, c.Delimiter, c.OnlyBeforeLowerCase), c.Expected) << c.Text;

	const std::pair<const char*, const char*> typeNames[] = {
		{ "Vorna::SoundGraph::Add<float>", "Add (Float)" },
		{ "Vorna::AnimationGraph::CheckGreaterEqual<float>", "Check Greater Equal (Float)" },
		{ "Vorna::MotionGraph::GetRandom<int64_t>", "Get Random (Int64_t)" },
		{ "Vorna::AnimationGraph::BlendSpaceVertex", "Blend Space Vertex" },
		{ "Vorna::AnimationGraph::MakeVec3", "Make Vec3" },
		{ "AudioComponent", "Audio Component" },
	};
	for (const auto& [typeName, expected] : typeNames)
		EXPECT_EQ(CreateUserFriendlyTypeName(typeName), expected) << typeName;

	const std::pair<const char*, const char*> templates[] = {
		{ "Add<float>", "Add (Float)" }, { "Get <int>", "Get (Int)" }, { "A<b>", "A(B)" }, { "List<int>", "List (Int)" },
		{ "List<int", "List<int" }, { "x<>", "x()" },
	};
	for (const auto& [name, expected] : templates)
		EXPECT_EQ(TemplateToParenthesis(name), expected) << name;
}

TEST(StringUtilsTest, BytesAndDurations)
{
	const std::pair<uint64_t, const char*> bytes[] = {
		{ 0, "0.00 bytes" }, { 1023, "1023.00 bytes" }, { 1024, "1.00 KB" }, { 1536, "1.50 KB" },
		{ (1u << 20) - 1, "1024.00 KB" }, { 1u << 20, "1.00 MB" }, { 7u << 19, "3.50 MB" },
		{ 5ull << 30, "5.00 GB" }, { UINT64_MAX, "17179869184.00 GB" },
	};
	for (const auto& [count, expected] : bytes)
		EXPECT_EQ(BytesToString(count), expected) << count;

	const std::pair<double, const char*> durations[] = {
		{ 65.5, "1:05.500" }, { 0.25, "0:00.250" }, { 600.0, "10:00.000" }, { 59.5, "0:59.500" },
		{ 3725.042, "62:05.041" }, // truncated, not rounded
	};
	for (const auto& [seconds, expected] : durations)
		EXPECT_EQ(DurationToString(seconds), expected) << seconds;
}

TEST(StringUtilsTest, SplittingAndPaths)
{
	using Pieces = std::vector<std::string>;
	EXPECT_EQ(SplitString("a//b", "/"), (Pieces{ "a", "b" }));
	EXPECT_EQ(SplitString("/a/", '/'), (Pieces{ "a", "" }));
	EXPECT_EQ(SplitString("", "/"), (Pieces{ "" }));
	EXPECT_EQ(SplitString("a,b;c", ",;"), (Pieces{ "a", "b", "c" }));
	EXPECT_EQ(SplitString("a/b", ""), (Pieces{ "a/b" }));

	const std::string path = "assets/sounds/hit.wav";
	const std::string_view filename = GetFilename(path);
	EXPECT_EQ(filename, "hit.wav");
	EXPECT_EQ(filename.data(), path.data() + 14) << "a view into the given path";
	EXPECT_EQ(GetFilename("hit.wav"), "hit.wav");
	EXPECT_EQ(GetFilename("assets/"), "");
	EXPECT_EQ(GetFilename("a\\b.txt"), "b.txt");

	const std::pair<const char*, const char*> extensions[] = {
		{ "a.tar.gz", "gz" }, { "readme", "" }, { ".hidden", "" }, { "file.", "" }, { "docs.old/readme", "old/readme" },
	};
	for (const auto& [name, expected] : extensions)
		EXPECT_EQ(GetExtension(name), expected) << name;
	EXPECT_EQ(RemoveExtension("a.tar.gz"), "a.tar");
	EXPECT_EQ(RemoveExtension("readme"), "readme");

	EXPECT_EQ(SplitStringAndKeepDelims("Foo(Bar: Baz)"), (Pieces{ "Foo", "(", "Bar", ":", "Baz", ")" }));
	EXPECT_EQ(SplitStringAndKeepDelims("-x+y"), (Pieces{ "-", "x", "y" }));
}

TEST(StringUtilsTest, TrimmingErasingAndEncoding)
{
	EXPECT_EQ(TrimWhitespace(" \t a b \n"), "a b");
	EXPECT_TRUE(TrimWhitespaceView("   ").empty());
	EXPECT_EQ(TrimWhitespaceView("\f\vx\r"), "x");
	EXPECT_EQ(RemoveWhitespace(" a\tb\nc "), "abc");

	std::string text = "a-b_c-d";
	Erase(text, "-_");
	EXPECT_EQ(text, "abcd");

	EXPECT_EQ(SubStr("abc", 5, 2), "abc");
	EXPECT_EQ(SubStr("abcdef", 2, 3), "cde");
	EXPECT_EQ(SubStr("abcdef", std::string::npos, 3), "abcdef");

	std::string mixed = "MiXeD 1\xC3\x84";
	EXPECT_EQ(ToLower(mixed), "mixed 1\xC3\x84");
	EXPECT_EQ(ToUpperCopy("mixed"), "MIXED");

	EXPECT_EQ(PercentEncodeUriPath("a b/c-d.e_f~g?h=\xC3\xA9"), "a%20b/c-d.e_f~g%3Fh%3D%C3%A9");
}

TEST(StringUtilsTest, CurrentTimeString)
{
	EXPECT_TRUE(std::regex_match(GetCurrentTimeString(), std::regex(R"(\d\d:\d\d:\d\d)")));
	EXPECT_TRUE(std::regex_match(GetCurrentTimeString(true, true), std::regex(R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d)")));
}

TEST(StringUtilsTest, ReadFileAndSkipBOM)
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path();
	const std::pair<std::string, std::string> files[] = {
		{ "\xEF\xBB\xBFx=1", "\tx=1" }, { "", "\t" }, { "\xEF\xBB", "\t\xEF\xBB" },
		{ std::string("nul\0inside", 10), std::string("\tnul\0inside", 11) },
	};
	for (const auto& [content, expected] : files)
	{
		const std::filesystem::path file = folder / "bom.txt";
		std::ofstream(file, std::ios::binary) << content;
		EXPECT_EQ(ReadFileAndSkipBOM(file), expected);
	}
	EXPECT_EQ(ReadFileAndSkipBOM(folder / "missing.txt"), "");
}

} // namespace Vorna::Utils
