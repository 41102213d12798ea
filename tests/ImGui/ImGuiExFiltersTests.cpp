#include "ImGui/ImGuiExFrameDriver.h"

#include "Vorna/ImGui/ImGuiExFilters.h"
#include "Vorna/ImGui/ImGuiExStringInput.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {

namespace {

using Testing::ImGuiExFrameDriver;
using namespace ImGuiEx::Filters;

// A text field in the panel that the driver has clicked into, typing one character a frame.
std::string TypeInto(ImGuiInputTextCallback filter, ImGuiInputTextFlags flags, const char* typed)
{
	ImGuiExFrameDriver driver;
	std::string text;
	ImVec2 centre;
	const auto body = [&] {
		ImGuiEx::InputText("##field", &text, flags, filter);
		centre = Testing::LastItemCentre();
	};
	driver.Frame(body);
	driver.Click(centre, body);
	// One character a frame; a multi-byte character goes whole.
	for (const char* c = typed; *c;)
	{
		const char* next = c + 1;
		while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80)
			++next;
		driver.Type(std::string(c, next).c_str());
		driver.Frame(body);
		c = next;
	}
	driver.Frames(2, body);
	return text;
}

} // namespace

TEST(TextFiltersTest, TypedTextKeepsOnlyWhatTheFieldAllows)
{
	struct Case
	{
		const char* Typed;
		bool Identifier;
		const char* Expected;
	};
	const Case cases[] = {
		{ "a/b:c", false, "abc" },
		{ "x\ty\"z|*?<>\\", false, "xyz" },
		{ "caf\xC3\xA9 1.txt", false, "caf\xC3\xA9 1.txt" },
		{ "my var-1", true, "myvar1" },
		{ "9", true, "_9" },
		{ "", true, "" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Typed);
		const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackCharFilter | (c.Identifier ? ImGuiInputTextFlags_CallbackAlways : 0);
		EXPECT_EQ(TypeInto(c.Identifier ? IdentifierCharFilter : FilenameCharFilter, flags, c.Typed), c.Expected);
	}
}

TEST(TextFiltersTest, CharacterSets)
{
	for (unsigned int c : { 0x00u, 0x09u, 0x0Au, 0x1Fu, 0x7Fu, unsigned('"'), unsigned('*'), unsigned('/'), unsigned(':'), unsigned('<'),
			 unsigned('>'), unsigned('?'), unsigned('\\'), unsigned('|') })
		EXPECT_FALSE(IsAllowedFilenameChar(c)) << c;
	for (unsigned int c : { unsigned(' '), unsigned('.'), unsigned('-'), 0x80u, 0xE9u, 0x4E2Du })
		EXPECT_TRUE(IsAllowedFilenameChar(c)) << c;
	for (unsigned int c : { unsigned('0'), unsigned('9'), unsigned('A'), unsigned('z'), unsigned('_') })
		EXPECT_TRUE(IsAllowedIdentifierChar(c)) << c;
	for (unsigned int c : { unsigned(' '), unsigned('-'), unsigned('.'), 0xE9u })
		EXPECT_FALSE(IsAllowedIdentifierChar(c)) << c;
}

TEST(TextFiltersTest, WholeFileNames)
{
	struct Case
	{
		const char* Name;
		bool Valid;
	};
	const Case cases[] = {
		{ "", false }, { ".", false }, { "..", false }, { "-rf", false }, { "name.", false }, { "name ", false },
		{ "a/b", false }, { "tab\there", false }, { "Player.cs", true }, { ".gitignore", true }, { "my file-1", true },
		{ "caf\xC3\xA9", true },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ValidateFileName(c.Name), c.Valid) << '"' << c.Name << '"';
}

} // namespace Vorna
