#include "Vorna/Core/Identifier.h"

#include <gtest/gtest.h>

namespace Vorna {

// The managed side hashes names the same way; these values are what it computes.
TEST(IdentifierTest, HashesNamesAsManagedCodeDoes)
{
	EXPECT_EQ(Identifier::Hash(""), 0x050C5D1Fu);
	EXPECT_EQ(Identifier::Hash("abc"), 0x6A33DC51u);
	EXPECT_EQ(Identifier("abc").GetHash(), 0x6A33DC51u);
	EXPECT_EQ(Identifier("abc").GetName(), "abc");

	// A byte of 0x80 or more is sign-extended before the exclusive-or: with one byte b the hash is
	// ((basis ^ sext(b)) * prime) * prime.
	const uint32_t basis = 0x811C9DC5u, prime = 0x01000193u;
	EXPECT_EQ(Identifier::Hash("\xE9"), ((basis ^ 0xFFFFFFE9u) * prime) * prime);
	EXPECT_EQ(Identifier::FromHash(0x6A33DC51u), Identifier("abc"));
}

} // namespace Vorna
