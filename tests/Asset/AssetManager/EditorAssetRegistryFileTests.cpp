#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vorna {

using ::testing::HasSubstr;
using TestSupport::RegistryFileEntry;

namespace {

using EditorAssetRegistryFileTest = TestSupport::EditorAssetProjectTest;

std::string Entry(uint64_t handle, const std::string& filePath, const std::string& type)
{
	return fmt::format("  - Handle: {}\n    FilePath: {}\n    Type: {}\n", handle, filePath, type);
}

} // namespace

// One registry holding one row per case; each row says what must become of it.
TEST_F(EditorAssetRegistryFileTest, ReadingKeepsGoodEntriesAndDropsBadOnes)
{
	struct Row
	{
		const char* Case;
		std::string Text;
		uint64_t Handle;
		std::optional<std::pair<std::string, AssetType>> Expected; // nullopt: not registered
	};
	const uint64_t topBit = (uint64_t(1) << 63) + 5;
	const std::vector<Row> rows = {
		{ "zero handle", Entry(0, "Meshes/zero.fbx", "MeshSource"), 0, std::nullopt },
		{ "first of a duplicate", Entry(11, "Meshes/first.fbx", "MeshSource"), 11, std::pair("Meshes/first.fbx", AssetType::MeshSource) },
		{ "second of a duplicate", Entry(11, "Meshes/second.fbx", "MeshSource"), 11, std::pair("Meshes/first.fbx", AssetType::MeshSource) },
		{ "unknown type", Entry(12, "Meshes/banana.fbx", "Banana"), 12, std::nullopt },
		{ "type and extension disagree", Entry(13, "Meshes/arm.fbx", "Texture"), 13, std::pair("Meshes/arm.fbx", AssetType::MeshSource) },
		{ "older type name", Entry(14, "Meshes/leg.fbx", "MeshAsset"), 14, std::pair("Meshes/leg.fbx", AssetType::MeshSource) },
		{ "no file path", "  - Handle: 15\n    Type: MeshSource\n", 15, std::nullopt },
		{ "handle not a number", "  - Handle: -3\n    FilePath: Meshes/odd.fbx\n    Type: MeshSource\n", 0, std::nullopt },
		{ "extension outside the table", Entry(16, "Robots/arm.urdf", "MeshSource"), 16, std::pair("Robots/arm.urdf", AssetType::None) },
		{ "handle above 2^63", Entry(topBit, "Scripts/a.cs", "ScriptFile"), topBit, std::pair("Scripts/a.cs", AssetType::ScriptFile) },
		{ "small handle", Entry(7, "Scripts/b.cs", "ScriptFile"), 7, std::pair("Scripts/b.cs", AssetType::ScriptFile) },
	};

	std::string registry = "Assets:\n";
	for (const Row& row : rows)
	{
		registry += row.Text;
		if (row.Expected)
			WriteAsset(row.Expected->first, "x");
	}
	for (const char* file : { "Meshes/zero.fbx", "Meshes/second.fbx", "Meshes/banana.fbx", "Meshes/odd.fbx" })
		WriteAsset(file, "x");
	WriteRegistry(registry);
	OpenProject();

	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Case);
		if (!row.Expected)
		{
			EXPECT_FALSE(row.Handle != 0 && m_Manager->IsAssetHandleValid(row.Handle));
			continue;
		}
		const AssetMetadata metadata = m_Manager->GetMetadata(row.Handle);
		EXPECT_EQ(metadata.FilePath.generic_string(), row.Expected->first);
		EXPECT_EQ(metadata.Type, row.Expected->second);
	}

	const std::string log = LogText();
	EXPECT_THAT(log, HasSubstr("[AssetManager] AssetHandle for Meshes/zero.fbx is 0"));
	EXPECT_EQ(CountOf(log, "Duplicate asset handle 11 encountered while loading registry"), 1u);
	EXPECT_EQ(CountOf(log, "Mismatch between stored AssetType and extension type"), 2u);
	EXPECT_EQ(CountOf(log, "Banana"), 0u) << "an unknown type is dropped silently";
	EXPECT_EQ(CountOf(log, "it needs a numeric Handle and a FilePath"), 1u);
	EXPECT_THAT(log, HasSubstr("Skipping the entry 'Meshes/odd.fbx' of asset registry " + RegistryPath().string() + " (line 22): its Handle '-3' is not an unsigned decimal number"));
	EXPECT_THAT(log, HasSubstr("[AssetManager] Loading Asset Registry"));
	EXPECT_THAT(log, HasSubstr("[AssetManager] Loaded 6 asset entries"));

	// Files the registry lost were imported afresh; the file is sorted as unsigned numbers.
	const std::vector<RegistryFileEntry> written = ReadRegistryFile();
	EXPECT_TRUE(std::is_sorted(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; }));
	auto positionOf = [&](uint64_t handle) {
		return std::find_if(written.begin(), written.end(), [&](const auto& entry) { return entry.Handle == handle; }) - written.begin();
	};
	EXPECT_LT(positionOf(7), positionOf(topBit)) << "a handle with the top bit set is large, not negative";
	EXPECT_THAT(written, ::testing::Contains(RegistryFileEntry{ 16, "Robots/arm.urdf", "None" }));
	EXPECT_EQ(written.size(), 10u);
	EXPECT_THAT(log, HasSubstr("[AssetManager] Serializing asset registry with 10 entries"));
}

// Handles are unsigned decimal: a base guessed from the text would rebind a zero-padded or
// hand-edited entry to another asset.
TEST_F(EditorAssetRegistryFileTest, HandlesAreUnsignedDecimalOrTheEntryIsRefused)
{
	struct Row
	{
		std::string Text;
		std::optional<uint64_t> Handle; // empty: refused
	};
	const std::vector<Row> rows = {
		{ "0100", 100 },
		{ "00000000000000000042", 42 },
		{ "18446744073709551615", UINT64_MAX },
		{ "0x20", std::nullopt },
		{ "-5", std::nullopt },
		{ "+5", std::nullopt },
		{ "1e3", std::nullopt },
		{ "12abc", std::nullopt },
		{ "18446744073709551616", std::nullopt },
	};
	std::string registry = "Assets:\n";
	for (size_t i = 0; i < rows.size(); i++)
	{
		const std::string file = fmt::format("Scripts/Row{}.cs", i);
		WriteAsset(file, "text");
		registry += Entry(0, file, "ScriptFile").replace(std::string("  - Handle: 0").size() - 1, 1, rows[i].Text);
	}
	WriteRegistry(registry);
	OpenProject();

	const std::string log = LogText();
	for (size_t i = 0; i < rows.size(); i++)
	{
		const Row& row = rows[i];
		SCOPED_TRACE(row.Text);
		const std::string file = fmt::format("Scripts/Row{}.cs", i);
		const AssetHandle handle = m_Manager->GetAssetHandleFromFilePath(file);
		const std::string refusal = fmt::format("Skipping the entry '{}' of asset registry {} (line {}): its Handle '{}' is not an unsigned decimal number",
			file, RegistryPath().string(), 2 + 3 * i, row.Text);
		if (row.Handle)
			EXPECT_EQ(uint64_t(handle), *row.Handle);
		else
			EXPECT_THAT(log, HasSubstr(refusal));
		EXPECT_EQ(log.find(refusal) != std::string::npos, !row.Handle);
	}

	// An external registry's own handle follows the same rule: refused, it reads as a registry
	// without a handle, whose entries join the project's.
	CloseProject();
	WriteAsset("Export/Crate.png", "png");
	WriteAsset("Export/Crate.vnr", "Handle: 0x20\nAssets:\n" + Entry(501, "Crate.png", "Texture"));
	OpenProject();
	EXPECT_EQ(uint64_t(m_Manager->GetMetadata(501).RegistryHandle), 0u);
	EXPECT_THAT(LogText(), HasSubstr("Export/Crate.vnr: its Handle '0x20' is not an unsigned decimal number"));
}

TEST_F(EditorAssetRegistryFileTest, FileMovedWhileClosedKeepsItsHandle)
{
	WriteAsset("Meshes/New/arm.fbx", "mesh");
	WriteRegistry("Assets:\n" + Entry(42, "Meshes/Old/arm.fbx", "MeshSource"));
	OpenProject();

	EXPECT_EQ(m_Manager->GetMetadata(42).FilePath, "Meshes/New/arm.fbx");
	EXPECT_THAT(LogText(), HasSubstr(fmt::format("[AssetManager] Missing asset 'Meshes/Old/arm.fbx' detected in registry file '{}', trying to locate...", RegistryPath().string())));
	EXPECT_THAT(LogText(), HasSubstr("[AssetManager] Found most likely match 'Meshes/New/arm.fbx'"));
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { 42, "Meshes/New/arm.fbx", "MeshSource" } }));
}

TEST_F(EditorAssetRegistryFileTest, EqualCandidatesTakeTheFirstMetInTheWalk)
{
	WriteAsset("A/crate.png", "png");
	WriteAsset("B/crate.png", "png");
	WriteRegistry("Assets:\n" + Entry(43, "Props/crate.png", "Texture"));
	std::filesystem::path firstMet;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(m_AssetDirectory))
	{
		if (entry.path().filename() == "crate.png" && firstMet.empty())
			firstMet = entry.path().lexically_relative(m_AssetDirectory);
	}
	OpenProject();

	EXPECT_EQ(m_Manager->GetMetadata(43).FilePath, firstMet);
	EXPECT_EQ(CountOf(LogText(), "[AssetManager] Multiple candidates found..."), 1u);
}

TEST_F(EditorAssetRegistryFileTest, EntryWhoseFileIsGoneKeepsItsHandle)
{
	WriteRegistry("Assets:\n" + Entry(77, "Gone/ghost.png", "Texture"));
	OpenProject();
	EXPECT_TRUE(m_Manager->IsAssetHandleValid(77));
	EXPECT_TRUE(m_Manager->IsAssetMissing(77));
	EXPECT_THAT(LogText(), HasSubstr("Failed to locate a potential match for 'Gone/ghost.png'"));
	CloseProject();
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { 77, "Gone/ghost.png", "Texture" } }));

	// The checkout completes: the file is the asset it always was.
	WriteAsset("Gone/ghost.png", "png");
	OpenProject();
	EXPECT_FALSE(m_Manager->IsAssetMissing(77));
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Gone/ghost.png"), 77u);
	EXPECT_EQ(ReadRegistryFile().size(), 1u);
}

// A registry kept outside the asset folder names files relative to the asset folder; a missing
// file's entry must not be re-expressed relative to the registry's folder on every open.
TEST_F(EditorAssetRegistryFileTest, MissingFileKeepsItsStoredPathSessionAfterSession)
{
	m_Project->GetConfig().AssetRegistryPath = "AssetRegistry.vnr";
	const std::filesystem::path registryPath = m_ProjectDirectory / "AssetRegistry.vnr";
	WriteAsset("Scripts/main.cs", "main");
	std::ofstream(registryPath, std::ios::binary) << "Assets:\n" + Entry(31, "Meshes/arm.fbx", "MeshSource") + Entry(32, "Scripts/main.cs", "ScriptFile");
	std::string afterFirstSession;
	for (int session = 1; session <= 3; session++)
	{
		OpenProject();
		EXPECT_EQ(m_Manager->GetMetadata(31).FilePath, "Meshes/arm.fbx");
		// A rename there and back: the registry is written in every session.
		m_Manager->OnAssetRenamed(32, m_AssetDirectory / "Scripts/renamed.cs");
		m_Manager->OnAssetRenamed(32, m_AssetDirectory / "Scripts/main.cs");
		CloseProject();
		if (session == 1)
			afterFirstSession = TestSupport::ReadTextFile(registryPath);
		EXPECT_THAT(TestSupport::ReadTextFile(registryPath), HasSubstr("FilePath: Meshes/arm.fbx\n"));
		EXPECT_EQ(TestSupport::ReadTextFile(registryPath), afterFirstSession) << "session " << session;
	}

	// Found again, the file is the asset it was.
	WriteAsset("Meshes/arm.fbx", "mesh");
	OpenProject();
	EXPECT_FALSE(m_Manager->IsAssetMissing(31));
}

// Reading never writes: an open that changes nothing leaves the file as it is, however it is laid
// out. A file replaced behind the manager's back is written again at the next save.
TEST_F(EditorAssetRegistryFileTest, UnchangedRegistryIsNotRewrittenButAReplacedOneIs)
{
	WriteAsset("Scripts/main.cs", "main");
	WriteAsset("Textures/grid.png", "png");
	const std::string handWritten = "Assets:\n  - Handle: 0100\n    FilePath: 'Scripts/main.cs'\n    Type: ScriptFile\n" + Entry(7, "Textures/grid.png", "Texture");
	WriteRegistry(handWritten);
	struct stat before{};
	ASSERT_EQ(::stat(RegistryPath().c_str(), &before), 0);

	OpenProject();
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs"), 100u);
	CloseProject();
	struct stat after{};
	ASSERT_EQ(::stat(RegistryPath().c_str(), &after), 0);
	EXPECT_EQ(after.st_ino, before.st_ino);
	EXPECT_EQ(TestSupport::ReadTextFile(RegistryPath()), handWritten);

	OpenProject();
	std::filesystem::remove(RegistryPath());
	CloseProject();
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { 7, "Textures/grid.png", "Texture" }, { 100, "Scripts/main.cs", "ScriptFile" } }));
}

// A project without a folder (the editor's untitled project) has no files of its own. Its relative
// paths would resolve against the working directory, so an asset folder there is neither read
// nor given a registry.
TEST_F(EditorAssetRegistryFileTest, ProjectWithoutAFolderReadsAndWritesNoFiles)
{
	WriteAsset("Scripts/main.cs", "main");
	const std::filesystem::path startDirectory = std::filesystem::current_path();
	std::filesystem::current_path(m_ProjectDirectory);
	m_Project->GetConfig().ProjectDirectory.clear();

	OpenProject();
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs"), 0u);
	m_Manager->WriteRegistryToFile();
	CloseProject();
	std::filesystem::current_path(startDirectory);

	EXPECT_FALSE(std::filesystem::exists(RegistryPath()));
}

TEST_F(EditorAssetRegistryFileTest, PathDifferingOnlyInCaseIsReportedAndFollowed)
{
	WriteAsset("Textures/Grid.png", "png");
	WriteRegistry("Assets:\n" + Entry(88, "textures/grid.png", "Texture"));
	OpenProject();
	EXPECT_EQ(m_Manager->GetMetadata(88).FilePath, "Textures/Grid.png");
	EXPECT_THAT(LogText(), HasSubstr("names 'textures/grid.png', but the file on disk is 'Textures/Grid.png': file names are case-sensitive"));
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { 88, "Textures/Grid.png", "Texture" } }));
}

TEST_F(EditorAssetRegistryFileTest, ExternalRegistries)
{
	WriteAsset("Scripts/main.cs", "main");
	WriteAsset("Scripts/shared.cs", "shared");
	WriteAsset("Export/Crate.png", "png");
	WriteRegistry("Assets:\n" + Entry(900, "Scripts/main.cs", "ScriptFile"));
	// Exported with its files: paths are relative to the registry's folder.
	WriteAsset("Export/Crate.vnr", "Name: Crate\nHandle: 500\nAssets:\n" + Entry(501, "Crate.png", "Texture"));
	WriteAsset("Shared.vnr", "Assets:\n" + Entry(601, "Scripts/shared.cs", "ScriptFile") + Entry(900, "Scripts/shared.cs", "ScriptFile"));
	WriteAsset("AudioCommandsRegistry_backup.vnr", "Assets:\n" + Entry(701, "Scripts/main.cs", "ScriptFile"));
	OpenProject();

	const AssetMetadata exported = m_Manager->GetMetadata(501);
	EXPECT_EQ(exported.FilePath, "Export/Crate.png");
	EXPECT_EQ(uint64_t(exported.RegistryHandle), 500u);
	EXPECT_EQ(m_Manager->GetMetadata(900).FilePath, "Scripts/main.cs") << "the project's own entry wins";
	EXPECT_FALSE(m_Manager->IsAssetHandleValid(701));
	EXPECT_THAT(LogText(), HasSubstr("Loading external asset registry " + (m_AssetDirectory / "Export/Crate.vnr").string()));

	// Entries of a registry with its own handle stay out of the project's file.
	EXPECT_EQ(ReadRegistryFile(), (std::vector<RegistryFileEntry>{ { 601, "Scripts/shared.cs", "ScriptFile" }, { 900, "Scripts/main.cs", "ScriptFile" } }));
}

TEST_F(EditorAssetRegistryFileTest, UnreadableRegistryIsReportedAndNeverOverwritten)
{
	const std::vector<std::string> texts = { "Assets: [unclosed", "Things: []", "Assets: 5" };
	WriteAsset("Scripts/main.cs", "main");
	for (size_t i = 0; i < texts.size(); i++)
	{
		const std::string& text = texts[i];
		SCOPED_TRACE(text);
		WriteRegistry(text);
		OpenProject();
		EXPECT_EQ(CountOf(LogText(), "is corrupted!"), i + 1);
		EXPECT_NE(m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs"), 0u) << "the session still works";
		m_Manager->OnAssetDeleted(m_Manager->GetAssetHandleFromFilePath("Scripts/main.cs"));
		CloseProject();
		EXPECT_EQ(TestSupport::ReadTextFile(RegistryPath()), text);
	}
}

TEST_F(EditorAssetRegistryFileTest, KillDuringRegistrySavesLeavesAParsableRegistry)
{
	for (int i = 0; i < 200; i++)
		WriteAsset(fmt::format("Scripts/Script{}.cs", i), "text");
	OpenProject();
	// The child must not log: another thread may hold a logger's lock at the fork.
	Log::SetTagDetails("AssetManager", { false, Log::Level::Trace });
	const AssetHandle renamed = m_Manager->GetAssetHandleFromFilePath("Scripts/Script0.cs");

	for (int round = 0; round < 20; round++)
	{
		const auto delay = std::chrono::microseconds(500 + 700 * round);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			// Every save changes an entry, so none of them is skipped as already on disk.
			for (int i = 0; i < 1000; i++)
				m_Manager->OnAssetRenamed(renamed, m_AssetDirectory / (i % 2 ? "Scripts/Renamed.cs" : "Scripts/Script0.cs"));
			_exit(0);
		}
		std::this_thread::sleep_for(delay);
		kill(child, SIGKILL);
		int status = 0;
		waitpid(child, &status, 0);
		ASSERT_EQ(ReadRegistryFile().size(), 200u) << "killed after " << delay.count() << " microseconds";
	}
}

} // namespace Vorna
