#include "Vorna/Scene/Serialization/EntityRecordKeys.h"

#include "Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {

namespace {

// Logging started, so that the reports can be read back.
class EntityRecordKeysTest : public TestSupport::SceneFixture
{
};

} // namespace

// Lookups answer as the YAML library's own lookup would: the first entry of a repeated key, only
// keys that are text, quoted or not, and nothing for a record that is not a map.
TEST_F(EntityRecordKeysTest, FindsTheFirstEntryOfEachKeyAndReportsRepetitions)
{
	const YAML::Node record = YAML::Load(
		"{Tag: first, Zeta: 1, [Tag]: sequence, Tag: second, \"Quoted\": 2, {Tag: map}: 3, Tag: third, Alpha: 4}");
	EntityRecordKeys keys;
	keys.Collect(record, UUID(918273));

	struct Case
	{
		const char* Key;
		const char* Value; // null: not found
	};
	const Case cases[] = {
		{ "Tag", "first" }, { "Zeta", "1" }, { "Quoted", "2" }, { "Alpha", "4" }, { "Missing", nullptr }, { "", nullptr }, { "Ta", nullptr },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Key);
		const YAML::Node value = keys.Find(c.Key);
		ASSERT_EQ(value.IsDefined(), c.Value != nullptr);
		if (c.Value)
		{
			EXPECT_EQ(value.Scalar(), c.Value);
		}
	}

	const std::string log = ReadCoreLog();
	EXPECT_EQ(CountOccurrences(log, "Entity 918273 holds the key 'Tag' more than once; only the first is read"), 2u);
	EXPECT_EQ(CountOccurrences(log, "Entity 918273 holds the key '' more than once"), 1u) << "keys that are not text count as one empty key";

	// The next record replaces the keys of the last; a list item that is not a map has none.
	const YAML::Node next = YAML::Load("{Other: 5}");
	keys.Collect(next, UUID(1));
	EXPECT_FALSE(keys.Find("Tag").IsDefined());
	EXPECT_EQ(keys.Find("Other").Scalar(), "5");
	const YAML::Node sequence = YAML::Load("[Tag, Other]");
	keys.Collect(sequence, UUID(2));
	EXPECT_FALSE(keys.Find("Other").IsDefined());
}

} // namespace Vorna
