#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Vorna::TestSupport {

// The committed test networks (made by Models/make_models.py).
inline std::filesystem::path PolicyModel(const char* fileName)
{
	return TestsSourceDirectory() / "Policy" / "Models" / fileName;
}

// An active project in a fresh folder ("<root>/Project" with its "Assets" folder), logging on,
// and the log text written since the test began.
class PolicyTestProject : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_ProjectDir = m_Root / "Project";
		m_Assets = m_ProjectDir / "Assets";
		std::filesystem::create_directories(m_Assets);
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_ProjectDir;
		Project::SetActiveState(project, nullptr);
		m_LogStart = ReadLogFile("VORNA.log").size();
		m_AppLogStart = ReadLogFile("APP.log").size();
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Writes a file, making its folders; the path is returned.
	static std::filesystem::path WriteFile(const std::filesystem::path& path, std::string_view text)
	{
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}

	std::string CoreLog() const { return ReadLogFile("VORNA.log").substr(m_LogStart); }
	std::string AppLog() const { return ReadLogFile("APP.log").substr(m_AppLogStart); }

	std::filesystem::path m_ProjectDir;
	std::filesystem::path m_Assets;

private:
	size_t m_LogStart = 0;
	size_t m_AppLogStart = 0;
};

} // namespace Vorna::TestSupport
