#include "Vorna/Utilities/UrlBuilder.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(UrlBuilderTest, EncodesEveryPieceButTheBase)
{
	EXPECT_EQ(UrlBuilder("root").AppendPath("users").AppendPath("a b").AddParam("q", "x&y").AddParam("page", 2).AddParam("all", true).SetFragment("top").Build(),
		"root/users/a%20b?q=x%26y&page=2&all=true#top");

	const std::pair<UrlBuilder, std::string> cases[] = {
		{ UrlBuilder("https://hub.example/a?b").AppendPath("c"), "https://hub.example/a?b/c" },
		{ UrlBuilder("root").AppendPath(""), "root" },
		{ UrlBuilder("root/").AppendPath("users"), "root/users" },
		{ UrlBuilder("").AppendPath("users"), "/users" },
		{ UrlBuilder("root").AppendPath("a/b"), "root/a%2Fb" },
		{ UrlBuilder("r").AddParam("tag", "a").AddParam("tag", "b"), "r?tag=a&tag=b" },
		{ UrlBuilder("r").AddParam("n", int64_t(-5)).AddParam("flag", false), "r?n=-5&flag=false" },
		{ UrlBuilder("r").SetFragment(""), "r#" },
		{ UrlBuilder("r").SetFragment("one").SetFragment("two"), "r#two" },
		{ UrlBuilder("r").AddParam("k =?#", "v&=?# ~._-"), "r?k%20%3D%3F%23=v%26%3D%3F%23%20~._-" },
		{ UrlBuilder("r").AddParam("text", "\xC3\xA9"), "r?text=%C3%A9" },
	};
	for (const auto& [builder, expected] : cases)
		EXPECT_EQ(builder.Build(), expected);
}

} // namespace Vorna
