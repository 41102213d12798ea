// One `search_assets` call over a registry of 50,000 entries whose name pattern matches 1 % of
// them, made through the agent interface in this process (argument parsing, the main-thread
// dispatcher and the back end), against the reference: a bare walk over the same entries with the
// same test. A search must visit every entry of the visited types, sort them by path and copy
// their metadata, so it costs a small multiple of the walk; the ratio says how small.

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/StringUtils.h"

#include "BenchTiming.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Vorna;

constexpr size_t EntryCount = 50000;
constexpr size_t MatchEvery = 100; // 1 % of the names hold the pattern
const AssetType Types[] = { AssetType::StaticMesh, AssetType::Material, AssetType::Texture, AssetType::Prefab };

AssetMetadata MakeEntry(size_t index)
{
	AssetMetadata metadata;
	metadata.Handle = AssetHandle(1000000 + index);
	metadata.Type = Types[index % std::size(Types)];
	const std::string name = (index % MatchEvery == 0 ? "Crate" : "Prop") + std::to_string(index);
	metadata.FilePath = "Folder" + std::to_string(index % 97) + "/" + name + ".asset";
	return metadata;
}

// The reference: every entry visited once with the same name test, nothing copied or sorted.
size_t BareWalk(const std::vector<AssetMetadata>& entries, const std::string& pattern)
{
	size_t matches = 0;
	for (const AssetMetadata& metadata : entries)
		if (Utils::String::ContainsIgnoreCase(metadata.FilePath.stem().string(), pattern))
			++matches;
	return matches;
}

} // namespace

int main()
{
	Log::Init();
	const fs::path projectFolder = fs::temp_directory_path() / ("AssetSearchBench-" + std::to_string(getpid()));
	fs::create_directories(projectFolder / "Assets");

	const Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = projectFolder;
	Project::SetActiveState(project, nullptr);
	const Ref<EditorAssetManager> manager = Ref<EditorAssetManager>::Create();
	Project::SetActiveState(project, manager);

	std::vector<AssetMetadata> entries;
	entries.reserve(EntryCount);
	for (size_t index = 0; index < EntryCount; ++index)
	{
		entries.push_back(MakeEntry(index));
		manager->SetMetadata(entries.back().Handle, entries.back());
	}

	MainThreadDispatcher::RecordMainThread();
	VornaAgentInterface agent;
	const std::string arguments = R"({"namePattern":"crate","maxResults":1000})";
	const std::string reply = ToolRegistry::Get().Execute(agent, "search_assets", arguments);
	size_t listed = 0;
	for (size_t at = reply.find("\n- "); at != std::string::npos; at = reply.find("\n- ", at + 1))
		++listed;

	size_t sink = 0;
	const double ours = Bench::SecondsPerCall([&] { sink += ToolRegistry::Get().Execute(agent, "search_assets", arguments).size(); });
	const double walk = Bench::SecondsPerCall([&] { sink += BareWalk(entries, "crate"); });

	std::printf("%zu entries, %zu listed, %zu matched in the walk\n", EntryCount, listed, BareWalk(entries, "crate"));
	std::printf("%-28s %10.3f ms\n", "search_assets (in process)", ours * 1e3);
	std::printf("%-28s %10.3f ms\n", "bare registry walk", walk * 1e3);
	std::printf("%-28s %10.1f (sink %zu)\n", "ratio search/walk", ours / walk, sink % 10);

	manager->Shutdown();
	Project::SetActiveState(nullptr, nullptr);
	AssetImporter::Shutdown();
	fs::remove_all(projectFolder);
	return 0;
}
