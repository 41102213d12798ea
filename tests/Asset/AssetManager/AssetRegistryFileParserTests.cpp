#include "Vorna/Asset/AssetManager/AssetRegistryFileParser.h"

#include <yaml-cpp/yaml.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Vorna {

namespace {

// The registry read through yaml-cpp's document tree, the plain way: what both readers must give.
bool ReadThroughDocumentTree(const std::string& text, AssetRegistryFileContents& contents)
{
	contents = {};
	YAML::Node root;
	try
	{
		root = YAML::Load(text);
	}
	catch (const YAML::Exception&)
	{
		return false;
	}
	auto scalar = [](const YAML::Node& map, const char* key) -> std::optional<std::string> {
		const YAML::Node value = map[key];
		return value.IsDefined() && value.IsScalar() ? std::optional(value.Scalar()) : std::nullopt;
	};
	if (!root.IsMap())
		return true;
	contents.Handle = scalar(root, "Handle");
	const YAML::Node assets = root["Assets"];
	contents.HasAssetList = assets.IsDefined() && (assets.IsSequence() || assets.IsNull());
	if (!assets.IsDefined() || !assets.IsSequence())
		return true;
	for (const YAML::Node& item : assets)
	{
		AssetRegistryFileItem read{ .IsMap = item.IsMap(), .Line = uint32_t(item.Mark().line + 1) };
		if (item.IsMap())
		{
			read.Handle = scalar(item, "Handle");
			read.FilePath = scalar(item, "FilePath");
			read.Type = scalar(item, "Type");
		}
		contents.Items.push_back(read);
	}
	return true;
}

std::string Entry(const std::string& handle, const std::string& filePath, const std::string& type)
{
	return "  - Handle: " + handle + "\n    FilePath: " + filePath + "\n    Type: " + type + "\n";
}

const std::string WriterLayout = "Assets:\n" + Entry("7", "Meshes/arm.fbx", "MeshSource") + Entry("0100", "Scenes/Pick Place.vscene", "Scene") +
	Entry("18446744073709551615", ".hidden/a_b-c.1.png", "Texture") + Entry("12", "Scripts/Controller.cs", "ScriptFile");

// Both readers, and the document tree, on one text: same success, same contents.
void ExpectSameReading(const std::string& text)
{
	AssetRegistryFileContents expected;
	const bool expectedParsed = ReadThroughDocumentTree(text, expected);
	AssetRegistryFileContents quick;
	AssetRegistryFileContents events;
	std::string error;
	ASSERT_EQ(ParseAssetRegistryFile(text, quick, error), expectedParsed) << text;
	ASSERT_EQ(ParseAssetRegistryFileAsYaml(text, events, error), expectedParsed) << text;
	if (!expectedParsed)
		return;
	EXPECT_EQ(quick, expected) << text;
	EXPECT_EQ(events, expected) << text;
}

} // namespace

TEST(AssetRegistryFileParser, ReadsTheWriterLayoutAndEverythingElseAsYamlDoes)
{
	std::vector<std::string> texts = {
		WriterLayout,
		WriterLayout.substr(0, WriterLayout.size() - 1), // no newline at the end, as the emitter leaves it
		WriterLayout + "\n",
		"Assets:\r\n  - Handle: 1\r\n    FilePath: a.png\r\n    Type: Texture\r\n",
		"Assets:\n  - Handle: 1\n    FilePath: a.png\n    Type: Texture\n    Extra: [1, 2]\n",
		"Assets:\n  - FilePath: a.png\n    Handle: 1\n    Type: Texture\n",
		"Assets:\n  - Handle: 1\n    Handle: 2\n    FilePath: a.png\n    FilePath: b.png\n",
		"Assets:\n  - Handle: [1]\n    FilePath: {a: b}\n    Type:\n",
		"Assets:\n  - 5\n  - [1, 2]\n  -\n  - Handle: 3\n",
		"Assets:\n  - Handle: &h 4\n    FilePath: *h\n",
		"Assets: []",
		"Assets:",
		"Assets: 5",
		"Things: []",
		"Name: Crate\nHandle: 500\nAssets:\n" + Entry("501", "Crate.png", "Texture"),
		"Handle: [1]\nAssets:\n" + Entry("1", "a.png", "Texture") + "Assets: 7\n",
		"# exported\nAssets:\n" + Entry("1", "a.png", "Texture"),
		"\xEF\xBB\xBF" "Assets:\n" + Entry("1", "a.png", "Texture"),
		"Assets: [{Handle: 1, FilePath: a.png, Type: Texture}]",
		"- Assets",
		"",
		"Assets: [unclosed",
		"Assets:\n  - Handle: 1\n    FilePath: \"unclosed\n",
	};
	// One odd value at a time, after an ordinary entry, so that nothing else gives the layout away.
	const std::vector<std::pair<std::string, std::string>> oddPaths = {
		{ "1", "\"quoted path.png\"" }, { "1", "null" }, { "1", "Null" }, { "1", "~" }, { "1", "-dash.png" }, { "1", "- item" },
		{ "1", "a #comment" }, { "1", "a: b" }, { "1", "trailing.png " }, { "1", "two  spaces.png" }, { "1", "tab\there.png" },
		{ "1", "!!str tagged.png" }, { "1", "&anchor a.png" }, { "1", "[flow]" }, { "1", "" }, { "1 ", "a.png" }, { "+1", "a.png" },
		{ "0x1F", "a.png" }, { "1 # one", "a.png" }, { "null", "a.png" },
	};
	for (const auto& [handle, filePath] : oddPaths)
		texts.push_back("Assets:\n" + Entry("5", "b.png", "Texture") + Entry(handle, filePath, "Texture"));
	for (const char* type : { "NULL", "~", "Tex ture", "\"Texture\"", "" })
		texts.push_back("Assets:\n" + Entry("5", "b.png", "Texture") + Entry("1", "a.png", type));

	for (const std::string& text : texts)
		ExpectSameReading(text);
}

// Random damage to a registry in the writer's layout: whatever the text becomes, the quick
// reading either steps aside or agrees with YAML.
TEST(AssetRegistryFileParser, DamagedWriterLayoutReadsAsYamlReadsIt)
{
	const std::string alphabet = " \n\r\t-:#\"'~!|>[]{},?.%@`/0x9aAnNl_";
	std::mt19937 random(2024);
	for (int round = 0; round < 3000; round++)
	{
		std::string text = WriterLayout;
		for (int edit = int(random() % 3); edit >= 0; edit--)
		{
			const size_t at = random() % (text.size() + 1);
			const char c = alphabet[random() % alphabet.size()];
			switch (random() % 3)
			{
			case 0: text.insert(at, 1, c); break;
			case 1: if (at < text.size()) text[at] = c; break;
			default: if (at < text.size()) text.erase(at, 1); break;
			}
		}
		ExpectSameReading(text);
		if (HasFailure())
			return;
	}
}

} // namespace Vorna
