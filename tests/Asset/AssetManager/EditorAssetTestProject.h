#pragma once

// A temporary project with a few small text assets, opened by a real EditorAssetManager on a
// headless application, with a text serializer that records what it was asked to do. No GPU.

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <yaml-cpp/yaml.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorna::TestSupport {

// A script file's text: the smallest asset that loads from a file.
struct TextAsset : Asset
{
	TextAsset() = default;
	explicit TextAsset(std::string text) : Text(std::move(text)) {}

	static constexpr AssetType GetStaticType() { return AssetType::ScriptFile; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	void OnDependencyUpdated(AssetHandle handle) override { UpdatedDependencies.push_back(handle); }

	std::string Text;
	std::vector<AssetHandle> UpdatedDependencies;
};

// A second asset class, of another type, to register at a path a TextAsset already has.
struct MotionTextAsset : Asset
{
	static constexpr AssetType GetStaticType() { return AssetType::Motion; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

// What the text serializer did; shared between the test and the importer's copy.
struct TextSerializerLog
{
	std::atomic<int> Loads = 0;
	std::atomic<int> DependencyQueries = 0;
	std::atomic<int> LoadsWaiting = 0; // loads blocked at the gate now

	// While closed, loads wait at the gate (at most ten seconds, so a broken test cannot hang).
	void CloseGate()
	{
		std::scoped_lock lock(GateMutex);
		GateOpen = false;
	}
	void OpenGate()
	{
		{
			std::scoped_lock lock(GateMutex);
			GateOpen = true;
		}
		GateCondition.notify_all();
	}
	void PassGate()
	{
		std::unique_lock lock(GateMutex);
		LoadsWaiting++;
		GateCondition.wait_for(lock, std::chrono::seconds(10), [this] { return GateOpen; });
		LoadsWaiting--;
	}

	std::mutex GateMutex;
	std::condition_variable GateCondition;
	bool GateOpen = true;
};

// Reads a TextAsset from its file. Text starting with "broken" fails; "invalid" fails with an
// asset marked Invalid; "throw" throws. Writes through a temporary sibling.
class TextSerializer : public AssetSerializer
{
public:
	explicit TextSerializer(std::shared_ptr<TextSerializerLog> log) : m_Log(std::move(log)) {}

	void Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const override
	{
		WriteFileAtomically(Project::GetActiveAssetDirectory() / metadata.FilePath, asset.As<TextAsset>()->Text);
	}

	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override
	{
		m_Log->Loads++;
		m_Log->PassGate();
		const std::string text = ReadTextFile(Project::GetActiveAssetDirectory() / metadata.FilePath);
		if (text.starts_with("throw"))
			throw std::runtime_error("text importer gave up");
		if (text.starts_with("broken"))
			return false;
		Ref<TextAsset> loaded = Ref<TextAsset>::Create(text);
		loaded->Handle = metadata.Handle;
		asset = loaded;
		if (text.starts_with("invalid"))
		{
			asset->SetFlag(AssetFlag::Invalid);
			return false;
		}
		return true;
	}

	void RegisterDependencies(const AssetMetadata& metadata) const override
	{
		m_Log->DependencyQueries++;
		AssetSerializer::RegisterDependencies(metadata);
	}

	bool SerializeToAssetPack(UUID, FileStreamWriter&, AssetSerializationInfo&) const override { return false; }
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader&, const AssetPackFile::AssetInfo&) const override { return nullptr; }

private:
	std::shared_ptr<TextSerializerLog> m_Log;
};

// One registry entry as the file holds it.
struct RegistryFileEntry
{
	uint64_t Handle = 0;
	std::string FilePath;
	std::string Type;
	bool operator==(const RegistryFileEntry&) const = default;
};

inline void PrintTo(const RegistryFileEntry& entry, std::ostream* stream)
{
	*stream << entry.Handle << " " << entry.FilePath << " " << entry.Type;
}

// Fixture: a project folder "Robot" with an asset folder, a headless application (so this thread
// is the main thread and queued events can be run), and the text serializer.
class EditorAssetProjectTest : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_LogStart = ReadLogFile("VORNA.log").size();

		m_Application = std::make_unique<Application>(HeadlessApplicationSpecification());
		m_Application->AddEventCallback([this](Event& event) {
			if (auto* reloaded = dynamic_cast<AssetReloadedEvent*>(&event))
				m_ReloadedEvents.push_back(reloaded->AssetHandle);
		});

		m_ProjectDirectory = m_Root / "Robot";
		m_AssetDirectory = m_ProjectDirectory / "Assets";
		std::filesystem::create_directories(m_AssetDirectory);
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().ProjectDirectory = m_ProjectDirectory;
	}

	void TearDown() override
	{
		CloseProject();
		m_Application.reset();
		AssetImporter::Shutdown();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Writes a file of the asset folder (parents created) with the given text.
	void WriteAsset(const std::filesystem::path& relativePath, const std::string& text)
	{
		const std::filesystem::path path = m_AssetDirectory / relativePath;
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}

	// Replaces a file, as an editor saving it would, with a write time `seconds` after the old
	// one, so a change within the same second is still a change. The new file is complete before
	// it appears under the name.
	void EditAsset(const std::filesystem::path& relativePath, const std::string& text, int seconds)
	{
		const std::filesystem::path path = m_AssetDirectory / relativePath;
		const std::filesystem::path temporary = path.string() + ".saving";
		const auto writeTime = std::filesystem::last_write_time(path);
		std::ofstream(temporary, std::ios::binary) << text;
		std::filesystem::last_write_time(temporary, writeTime + std::chrono::seconds(seconds));
		std::filesystem::rename(temporary, path);
	}

	void WriteRegistry(const std::string& text) { WriteAsset("AssetRegistry.vnr", text); }
	std::filesystem::path RegistryPath() const { return m_AssetDirectory / "AssetRegistry.vnr"; }

	// Opens the project the way activation does: the project first, then its manager.
	void OpenProject()
	{
		Project::SetActiveState(m_Project, nullptr);
		m_Manager = Ref<EditorAssetManager>::Create();
		Project::SetActiveState(m_Project, m_Manager);
		AssetImporter::RegisterSerializer(AssetType::ScriptFile, std::make_unique<TextSerializer>(m_Serializer));
	}

	void CloseProject()
	{
		if (!m_Manager)
			return;
		m_Manager->Shutdown();
		Project::SetActiveState(nullptr, nullptr);
		m_Manager = nullptr;
	}

	// One pass of the editor's frame: queued events that were marked ready run, then the editor
	// layer's update takes in what the asset thread finished.
	void RunFrame()
	{
		m_Application->ProcessEvents();
		m_Manager->SyncWithAssetThread();
	}

	// Runs frames until `done` holds (true) or five seconds pass (false).
	bool RunFramesUntil(const std::function<bool()>& done)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (!done())
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			RunFrame();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return true;
	}

	// Runs frames for a while, long enough for several file-monitor passes.
	void RunFramesFor(std::chrono::milliseconds duration)
	{
		const auto end = std::chrono::steady_clock::now() + duration;
		while (std::chrono::steady_clock::now() < end)
		{
			RunFrame();
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	// What the core log received since the test began.
	std::string LogText() const { return ReadLogFile("VORNA.log").substr(m_LogStart); }

	static size_t CountOf(const std::string& text, const std::string& part)
	{
		size_t count = 0;
		for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
			count++;
		return count;
	}

	// The registry file's entries in file order; fails the test when its shape is not the
	// registry's (one top-level key "Assets", each entry keyed Handle, FilePath, Type in order).
	std::vector<RegistryFileEntry> ReadRegistryFile() const
	{
		std::vector<RegistryFileEntry> entries;
		const YAML::Node root = YAML::LoadFile(RegistryPath().string());
		EXPECT_TRUE(root.IsMap());
		EXPECT_EQ(root.size(), 1u);
		const YAML::Node assets = root["Assets"];
		EXPECT_TRUE(assets.IsSequence());
		for (const YAML::Node& item : assets)
		{
			std::vector<std::string> keys;
			for (const auto& pair : item)
				keys.push_back(pair.first.as<std::string>());
			EXPECT_EQ(keys, (std::vector<std::string>{ "Handle", "FilePath", "Type" }));
			entries.push_back({ item["Handle"].as<uint64_t>(), item["FilePath"].as<std::string>(), item["Type"].as<std::string>() });
		}
		return entries;
	}

	std::unique_ptr<Application> m_Application;
	std::vector<AssetHandle> m_ReloadedEvents;
	std::filesystem::path m_ProjectDirectory;
	std::filesystem::path m_AssetDirectory;
	Ref<Project> m_Project;
	Ref<EditorAssetManager> m_Manager;
	std::shared_ptr<TextSerializerLog> m_Serializer = std::make_shared<TextSerializerLog>();
	size_t m_LogStart = 0;
};

} // namespace Vorna::TestSupport
