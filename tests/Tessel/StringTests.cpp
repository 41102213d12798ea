#include "Tessel/Array.h"
#include "Tessel/Memory.h"
#include "Tessel/String.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using Tessel::String;

namespace {

// A String that frees itself, for the tables below.
struct OwnedString
{
	explicit OwnedString(const char* text) { if (text) Value = String::New(text); }
	~OwnedString() { String::Free(Value); }
	String Value;
};

} // namespace

TEST(TesselString, EqualityFollowsCharactersAndEmptiness)
{
	struct Case
	{
		const char* Left; // null: an empty String
		const char* Right;
		bool Equal;
	};
	const Case cases[] = {
		{ nullptr, nullptr, true },
		{ nullptr, "", false }, // an empty String holds no text; "" holds an empty block
		{ "", "", true },
		{ "box", "box", true },
		{ "box", "Box", false },
		{ "box", "boxes", false },
		{ nullptr, "box", false },
	};
	for (const Case& c : cases)
	{
		OwnedString left(c.Left), right(c.Right);
		EXPECT_EQ(left.Value == right.Value, c.Equal) << (c.Left ? c.Left : "(empty)") << " vs " << (c.Right ? c.Right : "(empty)");
		EXPECT_EQ(left.Value != right.Value, !c.Equal);
	}
}

TEST(TesselString, EmptyStringEqualsOnlyTheEmptyView)
{
	String empty;
	EXPECT_TRUE(empty == std::string_view());
	EXPECT_TRUE(empty == std::string_view(""));
	EXPECT_FALSE(empty == std::string_view("x"));
	EXPECT_EQ(std::string(empty), "");

	OwnedString text("x");
	EXPECT_TRUE(text.Value == std::string_view("x"));
	EXPECT_FALSE(text.Value == std::string_view(""));
}

TEST(TesselString, EmbeddedNulCutsTheCopy)
{
	using namespace std::string_literals;
	String string = String::New("left\0right"s);
	EXPECT_EQ(std::string(string), "left");
	// Assign frees the old block (LeakSanitizer watches) and copies up to the NUL again.
	string.Assign("up\0down"s);
	EXPECT_EQ(std::string(string), "up");
	EXPECT_EQ(string.m_Flag, 0);
	String::Free(string);
	EXPECT_EQ(string.m_Text, nullptr);
	String::Free(string); // freeing an empty string is harmless
}

TEST(TesselMemory, CoTaskStringIsZeroTerminatedCopy)
{
	char* block = Tessel::Memory::StringToCoTaskMemAuto("abc");
	ASSERT_NE(block, nullptr);
	EXPECT_STREQ(block, "abc");
	Tessel::Memory::FreeCoTaskMem(block);
}

TEST(TesselArray, LayoutMatchesTheManagedRecord)
{
	// Pointer, 64-bit spare word, 32-bit length, 32-bit flag: managed code reads these offsets.
	EXPECT_EQ(offsetof(Tessel::Array<int>, m_Elements), 0u);
	EXPECT_EQ(offsetof(Tessel::Array<int>, m_Extra), 8u);
	EXPECT_EQ(offsetof(Tessel::Array<int>, m_Length), 16u);
	EXPECT_EQ(offsetof(Tessel::Array<int>, m_Flag), 20u);
	EXPECT_EQ(offsetof(Tessel::String, m_Flag), 8u);
}
