// The project template's tokens: the replacement itself, and the pass over a copied template tree.

#include "EditorLayer/TemplateTokens.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace Vorna {

TEST(TemplateTokensTest, ReplaceTokenReplacesEachOccurrenceOfTheOriginalTextOnce)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		std::string Value;
		std::string Expected;
	};
	const Case cases[] = {
		{ "no token", "workspace \"Robots\"", "X", "workspace \"Robots\"" },
		{ "two tokens", "$T$ and $T$", "Lab", "Lab and Lab" },
		{ "adjacent, value shorter than the token", "$T$$T$$T$", "x", "xxx" },
		{ "value longer than the token", "[$T$]", "Robo Lab", "[Robo Lab]" },
		{ "value holding the token", "a$T$b$T$", "<$T$>", "a<$T$>b<$T$>" },
		{ "empty value", "$T$.cs", "", ".cs" },
		{ "only part of a token", "$T", "x", "$T" },
	};
	for (const Case& c : cases)
	{
		std::string text = c.Text;
		ReplaceToken(text, "$T$", c.Value);
		EXPECT_EQ(text, c.Expected) << c.Name;
	}
}

TEST(TemplateTokensTest, ProjectTokensNameTheNamespaceAndAssemblyAfterTheProject)
{
	std::string text = "$PROJECT_NAME$|$DEFAULT_NAMESPACE$|$SCRIPT_ASSEMBLY_NAME$";
	ApplyTemplateTokens(text, MakeProjectTemplateTokens("my robot-sim 2"));
	EXPECT_EQ(text, "my robot-sim 2|MyRobotSim2|MyRobotSim2");

	text = "$DEFAULT_NAMESPACE$";
	ApplyTemplateTokens(text, MakeProjectTemplateTokens("2 arms"));
	EXPECT_EQ(text, "_2Arms");
}

class TemplateTreeTest : public TestSupport::TemporaryFolderTest
{
protected:
	void Write(const std::filesystem::path& relative, const std::string& bytes)
	{
		std::filesystem::create_directories((m_Root / relative).parent_path());
		std::ofstream(m_Root / relative, std::ios::binary) << bytes;
	}
};

TEST_F(TemplateTreeTest, FillsInContentsAndNamesAndLeavesOtherBytesAlone)
{
	// Bytes no text reader would keep: NUL, CR LF, a lone high byte.
	const char raw[] = "\x89PNG\r\n\x1a\n\0\0\xff$PROJECT\0";
	const std::string binary(raw, sizeof raw - 1);
	Write("Textures/Icon.png", binary);
	const std::string binaryWithToken = std::string("\0\x01", 2) + "$PROJECT_NAME$" + std::string("\0", 1);
	Write("Data/Blob.bin", binaryWithToken);
	Write("Scripts/$PROJECT_NAME$Main.cs", "namespace $DEFAULT_NAMESPACE$ { class Main {} }\n");
	const auto untouchedTime = std::filesystem::last_write_time(m_Root / "Textures/Icon.png") - std::chrono::hours(1);
	std::filesystem::last_write_time(m_Root / "Textures/Icon.png", untouchedTime);

	ApplyTemplateTokensToTree(m_Root, MakeProjectTemplateTokens("Robo Lab"));

	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "Textures/Icon.png"), binary);
	EXPECT_EQ(std::filesystem::last_write_time(m_Root / "Textures/Icon.png"), untouchedTime) << "a file without a token is not rewritten";
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "Data/Blob.bin"), std::string("\0\x01", 2) + "Robo Lab" + std::string("\0", 1));
	EXPECT_FALSE(std::filesystem::exists(m_Root / "Scripts/$PROJECT_NAME$Main.cs"));
	EXPECT_EQ(TestSupport::ReadTextFile(m_Root / "Scripts/Robo LabMain.cs"), "namespace RoboLab { class Main {} }\n");
}

} // namespace Vorna
