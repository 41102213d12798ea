#include "AgentBridge/Tools/AgentHelpers.h"
#include "AgentBridge/Tools/EntityList.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Vorna::AgentHelpers {
namespace {

TEST(AgentHelpersTest, ParseVec3ReadsThreeBlankSeparatedNumbers)
{
	glm::vec3 value(7.0f);
	ASSERT_TRUE(ParseVec3("1 2 3", value));
	EXPECT_EQ(value, glm::vec3(1.0f, 2.0f, 3.0f));
	ASSERT_TRUE(ParseVec3("  1.5   -2\t3e1 extra", value));
	EXPECT_EQ(value, glm::vec3(1.5f, -2.0f, 30.0f));
	ASSERT_TRUE(ParseVec3("+1 +2 +3", value));
	EXPECT_EQ(value, glm::vec3(1.0f, 2.0f, 3.0f));

	for (const char* bad : { "1 2", "1,2,3", "", "x 1 2", "1 2 nan", "inf 0 0", "1 2 1e99", "1 2 +-3" })
	{
		glm::vec3 untouched(7.0f);
		EXPECT_FALSE(ParseVec3(bad, untouched)) << bad;
		EXPECT_EQ(untouched, glm::vec3(7.0f)) << bad;
	}
}

TEST(AgentHelpersTest, NumbersReadTheSameUnderACommaLocale)
{
	// Agents write decimal points whatever the editor's locale is.
	const TestSupport::ScopedCommaLocale commaLocale;
	glm::vec3 value;
	ASSERT_TRUE(ParseVec3("1.5 -2.25 0.125", value));
	EXPECT_EQ(value, glm::vec3(1.5f, -2.25f, 0.125f));
	float number = 0.0f;
	ASSERT_TRUE(ParseFloat("2.5", number));
	EXPECT_EQ(number, 2.5f);
	EXPECT_EQ(FormatFixed(1.0f), "1.000000");
	EXPECT_EQ(FormatFixed(-0.5f), "-0.500000");
}

TEST(AgentHelpersTest, ParseFloatAndParseIntTakeTheLeadingNumber)
{
	struct FloatCase
	{
		const char* Text;
		bool Parsed;
		float Value;
	};
	for (const FloatCase& c : { FloatCase{ "2.5m", true, 2.5f }, FloatCase{ "  -3", true, -3.0f }, FloatCase{ "abc", false, 0 },
			 FloatCase{ "1e99", false, 0 }, FloatCase{ "nan", false, 0 }, FloatCase{ "-inf", false, 0 }, FloatCase{ "", false, 0 } })
	{
		float value = 42.0f;
		EXPECT_EQ(ParseFloat(c.Text, value), c.Parsed) << c.Text;
		EXPECT_EQ(value, c.Parsed ? c.Value : 42.0f) << c.Text;
	}

	struct IntCase
	{
		const char* Text;
		bool Parsed;
		int Value;
	};
	for (const IntCase& c : { IntCase{ "42", true, 42 }, IntCase{ "-7 ", true, -7 }, IntCase{ "4.9", true, 4 }, IntCase{ " +12", true, 12 },
			 IntCase{ "2147483647", true, 2147483647 }, IntCase{ "2147483648", false, 0 }, IntCase{ "4294967297", false, 0 },
			 IntCase{ "x1", false, 0 }, IntCase{ "+-1", false, 0 }, IntCase{ "", false, 0 } })
	{
		int value = 99;
		EXPECT_EQ(ParseInt(c.Text, value), c.Parsed) << c.Text;
		EXPECT_EQ(value, c.Parsed ? c.Value : 99) << c.Text;
	}
}

TEST(AgentHelpersTest, ParseBoolReadsWordsWithBlanksRemoved)
{
	for (const char* yes : { "TRUE", " yes ", "On", "t", "1", "t r u e" })
	{
		bool value = false;
		EXPECT_TRUE(ParseBool(yes, value) && value) << yes;
	}
	for (const char* no : { "0", "OFF", "f", "No", "fal\tse" })
	{
		bool value = true;
		EXPECT_TRUE(ParseBool(no, value) && !value) << no;
	}
	for (const char* neither : { "y", "2", "enabled", "" })
	{
		bool value = true;
		EXPECT_FALSE(ParseBool(neither, value)) << neither;
		EXPECT_TRUE(value) << neither;
	}
}

TEST(AgentHelpersTest, SanitizeNameKeepsNamesThatStayInTheirFolder)
{
	struct Case
	{
		std::string Name;
		std::string Expected;
	};
	const Case cases[] = {
		{ "  Crate  ", "Crate" }, { "my.file.txt", "my.file.txt" }, { ".hidden", ".hidden" }, { "\t\r\n", "" },
		{ "a/b", "" }, { "a\\b", "" }, { "..", "" }, { "x..y", "" }, { "C:thing", "" }, { std::string("a\0b", 3), "" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(SanitizeName(c.Name), c.Expected) << c.Name;
}

class AgentEntityTest : public ::testing::Test
{
protected:
	Entity Add(const std::string& tag, uint64_t uuid)
	{
		return m_Scene->CreateEntityWithID(UUID(uuid), EntityDomain::Client, tag, true);
	}

	Ref<Scene> m_Scene = Ref<Scene>::Create();
};

TEST_F(AgentEntityTest, ResolveEntityByUuidThenByTag)
{
	const Entity crate = Add("Crate", 1234);
	const Entity digits = Add("0", 55);
	const std::string tooLarge(25, '9');
	const Entity numberTag = Add(tooLarge, 77);

	ResolveEntityResult found = ResolveEntity(m_Scene, "1234");
	EXPECT_EQ(found.Entity, crate);
	EXPECT_TRUE(found.Error.empty());
	EXPECT_EQ(ResolveEntity(m_Scene, "Crate").Entity, crate);
	// Too large for 64 bits: read as a tag.
	EXPECT_EQ(ResolveEntity(m_Scene, tooLarge).Entity, numberTag);

	// "0" is a valid number, so it is never tried as the tag "0".
	const ResolveEntityResult zero = ResolveEntity(m_Scene, "0");
	EXPECT_FALSE(zero.Entity);
	EXPECT_TRUE(zero.Error.starts_with("ERROR: Entity not found with UUID: 0.\nAvailable entities: ")) << zero.Error;
	EXPECT_TRUE(zero.Error.ends_with("\nPick one of these UUIDs, or pass an entity name as the id.")) << zero.Error;
	(void)digits;

	const ResolveEntityResult wrongCase = ResolveEntity(m_Scene, "crate");
	EXPECT_FALSE(wrongCase.Entity);
	EXPECT_TRUE(wrongCase.Error.starts_with("ERROR: Entity 'crate' not found.\nAvailable entities: ")) << wrongCase.Error;
	EXPECT_TRUE(wrongCase.Error.ends_with("\nPass a UUID (preferred) or an exact name from the list above.")) << wrongCase.Error;
	// Not trimmed.
	EXPECT_FALSE(ResolveEntity(m_Scene, " Crate").Entity);

	const ResolveEntityResult empty = ResolveEntity(m_Scene, "");
	EXPECT_TRUE(empty.Error.starts_with("ERROR: Required entity-ID argument was empty.")) << empty.Error;
	EXPECT_NE(empty.Error.find("run get_entity_list to discover one.\nAvailable entities: "), std::string::npos) << empty.Error;

	EXPECT_EQ(ResolveEntity(nullptr, "1234").Error, "ERROR: No active scene");
}

TEST_F(AgentEntityTest, EntityListStopsAfterTwentyNames)
{
	EXPECT_EQ(FormatEntityList(nullptr), "");
	EXPECT_EQ(FormatEntityList(m_Scene), "Available entities: (none)");

	Add("Only", 5);
	EXPECT_EQ(FormatEntityList(m_Scene), "Available entities: Only (5)");

	for (uint64_t index = 1; index <= 20; ++index)
		Add("E" + std::to_string(index), 100 + index);
	const std::string list = FormatEntityList(m_Scene);
	EXPECT_TRUE(list.starts_with("Available entities: ")) << list;
	EXPECT_TRUE(list.ends_with(")" ", ...")) << list;
	size_t names = 0;
	for (size_t at = list.find(" ("); at != std::string::npos; at = list.find(" (", at + 1))
		++names;
	EXPECT_EQ(names, 20u) << list;
	EXPECT_EQ(list.find('\n'), std::string::npos);
}

} // namespace
} // namespace Vorna::AgentHelpers
