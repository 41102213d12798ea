#include "Vorna/Utilities/CSharpNames.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(CSharpNamesTest, ClassNamesAndNamespaces)
{
	struct Case
	{
		const char* Name;
		bool Identifier;
		bool Namespace;
	};
	const Case cases[] = {
		{ "Player", true, true },
		{ "_private2", true, true },
		{ "Game.Robots.Arm", false, true },
		{ "", false, false },
		{ "2Fast", false, false },
		{ "class", false, false },
		{ "Game.class", false, false },
		{ "Game..Arm", false, false },
		{ "Game.", false, false },
		{ ".Game", false, false },
		{ "A; class X {}", false, false },
		{ "Player\n}", false, false },
		{ "Spieler\xc3\xa4", false, false },
		{ "my-class", false, false },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(CSharpNames::IsIdentifier(c.Name), c.Identifier) << c.Name;
		EXPECT_EQ(CSharpNames::IsNamespace(c.Name), c.Namespace) << c.Name;
	}
}

} // namespace Vorna
