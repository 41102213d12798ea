#pragma once

// An active project in a temporary folder, served by a fake asset manager, for the per-type asset
// serializers: write a file into the asset folder, load it through the serializer, read back what
// was written and what was logged.

#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include "Support/DevicelessRenderer.h"
#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace Vorna::TestSupport {

class AssetSerializerFixture : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().ProjectDirectory = m_Root / "Project";
		m_Manager = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(m_Project, m_Manager);
		std::filesystem::create_directories(AssetFolder());
		m_CoreLogStart = ReadLogFile("VORNA.log").size();
		m_AppLogStart = ReadLogFile("APP.log").size();
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		m_Manager = nullptr;
		m_Project = nullptr;
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	std::filesystem::path AssetFolder() const { return m_Root / "Project" / "Assets"; }

	static AssetMetadata Metadata(AssetType type, const std::filesystem::path& path, AssetHandle handle = 77)
	{
		AssetMetadata metadata;
		metadata.Handle = handle;
		metadata.Type = type;
		metadata.FilePath = path;
		return metadata;
	}

	void WriteAssetFile(const std::filesystem::path& path, const std::string& bytes) const
	{
		const std::filesystem::path full = AssetFolder() / path;
		std::filesystem::create_directories(full.parent_path());
		std::ofstream(full, std::ios::binary) << bytes;
	}

	std::string ReadAssetFile(const std::filesystem::path& path) const { return ReadTextFile(AssetFolder() / path); }

	std::string CoreLog() const { return ReadLogFile("VORNA.log").substr(m_CoreLogStart); }
	std::string AppLog() const { return ReadLogFile("APP.log").substr(m_AppLogStart); }

	Ref<Project> m_Project;
	Ref<FakeAssetManager> m_Manager;
	size_t m_CoreLogStart = 0;
	size_t m_AppLogStart = 0;
};

// The same with the renderer's shader library of the built pack started (no device), so that
// materials are made on the real shaders.
class RendererAssetSerializerFixture : public AssetSerializerFixture
{
protected:
	void SetUp() override
	{
		AssetSerializerFixture::SetUp();
		m_Renderer.Start();
	}
	void TearDown() override
	{
		m_Renderer.Stop();
		AssetSerializerFixture::TearDown();
	}

	DevicelessRenderer m_Renderer;
};

} // namespace Vorna::TestSupport
