#include "AgentBridge/SceneTools/DocsQueryTools.h"

#include "AgentBridge/Tools/ToolArgs.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using testing::StartsWith;

constexpr const char* Hint = " Call read_doc(\"\") for the index, or search_docs to discover topics.";

// A knowledge base of seven topics (one of them empty, the index among them) and two files that
// are not topics.
class DocsQueryToolsTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Docs = m_Root / "AgentDocs";
		Write("index.md", "# Index\r\nbytes kept as they are\n");
		Write("components/Transform.md", "# Transform\n");
		Write("components/PointLight.md", "# PointLight\n");
		Write("components/SpotLight.md", "# SpotLight\n");
		Write("components/Empty.md", "");
		Write("csharp-api/Entity.md", "# Entity\n");
		Write("patterns/entity-composition.md", "# Entity composition\n");
		Write("patterns/notes.txt", "not a topic");
		Write("patterns/Upper.MD", "not a topic either");
	}

	void Write(const std::string& relative, const std::string& text) const { TestSupport::WriteTextFile(m_Docs / relative, text); }

	std::string Read(const std::string& topic) const { return DocsQueryTools::ReadDocIn(m_Docs, ReadDocArgs{ topic }); }

	std::string Search(std::optional<std::string> pattern, std::optional<std::vector<std::string>> categories, std::optional<std::string> prefix, int cap = 200) const
	{
		return DocsQueryTools::SearchDocsIn(m_Docs, SearchDocsArgs{ std::move(pattern), std::move(categories), std::move(prefix), cap });
	}

	std::filesystem::path m_Docs;
};

TEST_F(DocsQueryToolsTest, TopicForms)
{
	for (const char* topic : { "components/Transform", "components/Transform.md", "Transform", "Transform.md" })
	{
		EXPECT_EQ(Read(topic), "# Transform\n") << topic;
		EXPECT_TRUE(DocsQueryTools::HasDocIn(m_Docs, topic)) << topic;
	}
	EXPECT_EQ(Read(""), "# Index\r\nbytes kept as they are\n");
	EXPECT_EQ(Read("index"), Read(""));
	EXPECT_FALSE(DocsQueryTools::HasDocIn(m_Docs, ""));
	// The subfolder search goes one level down only.
	Write("patterns/deep/Hidden.md", "# Hidden\n");
	EXPECT_FALSE(DocsQueryTools::HasDocIn(m_Docs, "Hidden"));
	EXPECT_EQ(Read("patterns/deep/Hidden"), "# Hidden\n");
}

TEST_F(DocsQueryToolsTest, TopicsOutsideTheFolderNeverResolve)
{
	TestSupport::WriteTextFile(m_Root / "Secret.md", "secret");
	for (const std::string& topic : { std::string("../Secret"), std::string("components/../../Secret"), (m_Root / "Secret.md").string(),
			 (m_Docs / "components" / "Transform.md").string() })
	{
		EXPECT_FALSE(DocsQueryTools::HasDocIn(m_Docs, topic)) << topic;
		EXPECT_THAT(Read(topic), StartsWith("NOT_FOUND: Topic '" + topic + "' not found.")) << topic;
	}
}

TEST_F(DocsQueryToolsTest, UnknownTopicsGetTheClosestTopics)
{
	struct Row
	{
		const char* Topic;
		const char* Suggestions; // empty: none offered
	};
	const Row rows[] = {
		{ "transfrom", "'components/Transform'" },
		// A stem equal but for case scores best, whatever the edit distances.
		{ "pointlight", "'components/PointLight', or 'components/SpotLight'" },
		{ "Entty", "'csharp-api/Entity', 'components/Empty', or 'index'" },
		// Threshold of at least 5: Entity's 5 passes, SpotLight's 6 does not.
		{ "PointLite", "'components/PointLight', or 'csharp-api/Entity'" },
		// Threshold of half the length: 18 bytes allow a distance of 9.
		{ "TransformComponent", "'components/Transform'" },
		{ "composition", "" },
	};
	for (const Row& row : rows)
	{
		const std::string suggestions = *row.Suggestions ? std::string(" Did you mean: ") + row.Suggestions + "?" : "";
		EXPECT_EQ(Read(row.Topic), std::string("NOT_FOUND: Topic '") + row.Topic + "' not found." + suggestions + Hint) << row.Topic;
	}
}

// Scoring is quadratic in the topic's length and runs on the main thread, so a long topic gets none.
TEST_F(DocsQueryToolsTest, LongTopicsGetNoSuggestions)
{
	const std::string longStem(247, 'a');
	Write("patterns/" + longStem + ".md", "# Long\n");
	const std::string near256 = "patterns/" + longStem.substr(1); // 255 bytes, one from the topic
	const std::string near257 = "patterns/" + longStem + "b";     // 257 bytes, one from the topic
	EXPECT_EQ(Read(near256), "NOT_FOUND: Topic '" + near256 + "' not found. Did you mean: 'patterns/" + longStem + "'?" + Hint);
	EXPECT_EQ(Read(near257), "NOT_FOUND: Topic '" + near257 + "' not found." + Hint);
}

TEST_F(DocsQueryToolsTest, UnreadableFilesAnswerErrors)
{
	EXPECT_EQ(Read("components/Empty"), "ERROR: Could not open doc file: " + (m_Docs / "components" / "Empty.md").string());
	TestSupport::WriteTextFile(m_Docs / "index.md", "");
	EXPECT_EQ(Read(""), "ERROR: Could not open AgentDocs index.md at " + (m_Docs / "index.md").string());
	std::filesystem::remove(m_Docs / "index.md");
	EXPECT_EQ(Read(""), "ERROR: AgentDocs index.md not found at " + (m_Docs / "index.md").string());

	// Without a folder nothing resolves and nothing is suggested.
	const std::filesystem::path missing = m_Root / "Missing";
	EXPECT_EQ(DocsQueryTools::ReadDocIn(missing, ReadDocArgs{ "Transform" }), std::string("NOT_FOUND: Topic 'Transform' not found.") + Hint);
	EXPECT_EQ(DocsQueryTools::SearchDocsIn(missing, SearchDocsArgs{ "a", {}, {}, 200 }), "ERROR: AgentDocs directory not found at " + missing.string());
}

TEST_F(DocsQueryToolsTest, SearchFilters)
{
	using Strings = std::vector<std::string>;
	struct Row
	{
		const char* Case;
		std::string Reply;
		std::string Expected;
	};
	const Row rows[] = {
		{ "an empty prefix passes every topic, in path order", Search({}, {}, ""),
			"components/Empty\ncomponents/PointLight\ncomponents/SpotLight\ncomponents/Transform\ncsharp-api/Entity\nindex\n"
			"patterns/entity-composition\n" },
		{ "category and stem pattern", Search("LIGHT", Strings{ "components" }, {}), "components/PointLight\ncomponents/SpotLight\n" },
		{ "topics in the root have no category", Search({}, Strings{ "patterns", "csharp-api" }, {}), "csharp-api/Entity\npatterns/entity-composition\n" },
		{ "the pattern looks at the stem only", Search("components", {}, {}), "No docs matched the given filters." },
		{ "the prefix keeps case", Search({}, {}, "Components/"), "No docs matched the given filters." },
		{ "categories are exact", Search({}, Strings{ "components", "Patterns" }, {}),
			"ERROR: Unknown docs category 'Patterns'. Valid: components, csharp-api, patterns." },
		{ "cut at the cap", Search({}, {}, "components/", 2),
			"components/Empty\ncomponents/PointLight\n... 2 docs truncated; refine filters (namePattern / categories / pathPrefix) or raise "
			"maxResults (default 200).\n" },
	};
	for (const Row& row : rows)
		EXPECT_EQ(row.Reply, row.Expected) << row.Case;

	const std::string noFilter = "ERROR: search_docs requires at least one filter (namePattern / categories / pathPrefix). Examples: "
								 "categories=[\"patterns\"] to list workflow recipes; namePattern=\"camera\" to find docs mentioning cameras; "
								 "pathPrefix=\"components/\" for every component doc.";
	EXPECT_EQ(Search("", Strings{}, {}), noFilter);
	EXPECT_EQ(Search({}, {}, {}), noFilter);
}

TEST_F(DocsQueryToolsTest, TheDefaultCapKeeps200Topics)
{
	std::string expected;
	for (int index = 0; index < 201; ++index)
	{
		char name[16];
		std::snprintf(name, sizeof(name), "t%03d", index);
		Write(std::string("patterns/") + name + ".md", "x");
		if (index < 200)
			expected += std::string("patterns/") + name + "\n";
	}
	EXPECT_EQ(Search({}, {}, "patterns/t", 0),
		expected + "... 1 doc truncated; refine filters (namePattern / categories / pathPrefix) or raise maxResults (default 200).\n");
}

} // namespace

} // namespace Vorna
