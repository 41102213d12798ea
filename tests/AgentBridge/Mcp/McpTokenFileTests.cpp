#include "AgentBridge/Mcp/McpTokenFile.h"

#include "Support/TemporaryFolder.h"
#include "Vorna/Core/Log.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace Vorna::Bridge {

namespace {

class McpTokenFileTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
	}
	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	std::filesystem::path Write(const std::string& content, mode_t mode)
	{
		const std::filesystem::path path = m_Root / "token";
		std::ofstream(path, std::ios::binary) << content;
		chmod(path.c_str(), mode);
		return path;
	}
};

} // namespace

TEST_F(McpTokenFileTest, OwnerOnlyFileGivesItsTokenWithoutTheLineEnd)
{
	EXPECT_EQ(ReadMcpTokenFile(Write("tok-123\n", 0600)), "tok-123");
	EXPECT_EQ(ReadMcpTokenFile(Write("tok-123\r\n", 0400)), "tok-123");
}

TEST_F(McpTokenFileTest, FilesOthersMayReadOrThatHoldNoTokenAreRefused)
{
	const std::pair<const char*, mode_t> refused[] = {
		{ "tok", 0640 },
		{ "tok", 0604 },
		{ "tok", 0620 },
		{ "tok", 0644 },
		{ "\n", 0600 },
		{ "", 0600 },
	};
	for (const auto& [content, mode] : refused)
		EXPECT_FALSE(ReadMcpTokenFile(Write(content, mode))) << std::oct << mode << " '" << content << "'";
}

TEST_F(McpTokenFileTest, MissingFilesFoldersAndLinksAreRefused)
{
	const std::filesystem::path token = Write("tok", 0600);
	std::filesystem::create_symlink(token, m_Root / "link");
	EXPECT_FALSE(ReadMcpTokenFile(m_Root / "link"));
	EXPECT_FALSE(ReadMcpTokenFile(m_Root / "missing"));
	EXPECT_FALSE(ReadMcpTokenFile(m_Root));
}

} // namespace Vorna::Bridge
