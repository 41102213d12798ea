#pragma once

// A temporary project folder made active with an in-memory asset manager, for the serializers
// that read and write the asset files of a project. No GPU, no asset thread.

#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <fstream>
#include <string>

namespace Vorna::TestSupport {

class AssetFileProjectTest : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_CoreLogStart = ReadLogFile("VORNA.log").size();
		m_AppLogStart = ReadLogFile("APP.log").size();

		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		m_Manager = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(project, m_Manager);
		m_AssetDirectory = Project::GetActiveAssetDirectory();
		std::filesystem::create_directories(m_AssetDirectory);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Metadata of a file of the asset folder.
	static AssetMetadata Metadata(const std::string& relativePath, AssetType type, AssetHandle handle = 4242)
	{
		AssetMetadata metadata;
		metadata.Handle = handle;
		metadata.Type = type;
		metadata.FilePath = relativePath;
		return metadata;
	}

	void WriteAsset(const std::string& relativePath, const std::string& text) const
	{
		std::ofstream(m_AssetDirectory / relativePath, std::ios::binary) << text;
	}

	std::string ReadAsset(const std::string& relativePath) const { return ReadTextFile(m_AssetDirectory / relativePath); }

	// What the core and the editor application logs received since the test began.
	std::string CoreLog() const { return ReadLogFile("VORNA.log").substr(m_CoreLogStart); }
	std::string AppLog() const { return ReadLogFile("APP.log").substr(m_AppLogStart); }

	Ref<FakeAssetManager> m_Manager;
	std::filesystem::path m_AssetDirectory;
	size_t m_CoreLogStart = 0;
	size_t m_AppLogStart = 0;
};

} // namespace Vorna::TestSupport
