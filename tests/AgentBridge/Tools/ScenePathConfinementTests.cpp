#include "AgentBridge/Tools/ScenePathConfinement.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Vorna {

// Outside/Elsewhere.vscene beside Project/, whose asset folder Project/Assets holds
// Scenes/Lab.vscene and a link Scenes/Away that leads to Outside.
class ScenePathConfinementTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Root = std::filesystem::canonical(m_Root);
		Project = m_Root / "Project";
		Assets = Project / "Assets";
		std::filesystem::create_directories(Assets / "Scenes");
		std::filesystem::create_directories(m_Root / "Outside");
		std::ofstream(Assets / "Scenes" / "Lab.vscene") << "Scene: Lab\n";
		std::ofstream(Project / "Other.vscene") << "Scene: Other\n";
		std::ofstream(m_Root / "Outside" / "Elsewhere.vscene") << "Scene: Elsewhere\n";
		std::filesystem::create_directory_symlink(m_Root / "Outside", Assets / "Scenes" / "Away");
	}

	std::optional<std::filesystem::path> Confine(const std::string& scenePath) { return ConfineScenePath(Project, Assets, scenePath); }

	std::filesystem::path Project, Assets;
};

TEST_F(ScenePathConfinementTest, PathsAreJoinedOntoTheAssetFolderAndMustStayInTheProject)
{
	EXPECT_EQ(Confine("Scenes/Lab.vscene"), Assets / "Scenes" / "Lab.vscene");
	EXPECT_EQ(Confine("../Other.vscene"), Project / "Other.vscene") << "climbing out of the asset folder stays inside the project";
	EXPECT_EQ(Confine((Assets / "Scenes" / "Lab.vscene").string()), Assets / "Scenes" / "Lab.vscene");
	EXPECT_EQ(Confine("Scenes/New.vscene"), Assets / "Scenes" / "New.vscene") << "a missing file is the caller's to report";

	EXPECT_EQ(Confine("../../Outside/Elsewhere.vscene"), std::nullopt);
	EXPECT_EQ(Confine("Scenes/Away/Elsewhere.vscene"), std::nullopt) << "a link that leads out is followed, then refused";
	EXPECT_EQ(Confine((m_Root / "Outside" / "Elsewhere.vscene").string()), std::nullopt);
	EXPECT_EQ(Confine(""), std::nullopt);
}

TEST_F(ScenePathConfinementTest, AFolderNamedLikeTheProjectWithASuffixIsOutside)
{
	std::filesystem::create_directories(m_Root / "ProjectOld");
	std::ofstream(m_Root / "ProjectOld" / "Old.vscene") << "Scene: Old\n";
	EXPECT_EQ(Confine("../../ProjectOld/Old.vscene"), std::nullopt);
}

} // namespace Vorna
