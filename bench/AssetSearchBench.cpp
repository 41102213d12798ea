// One `search_assets` call over a registry of 50,000 entries whose name pattern matches 1 % of
// them, made through the agent interface in this process (argument parsing, the main-thread
// dispatcher and the back end), against the reference: a bare walk over the same entries with the
// same test. A search must visit every entry of the visited types, sort them by path and copy
// their metadata, so it costs a small multiple of the walk; the ratio says how small.
//
// Then the editor's asset picker, open in a headless ImGui frame over a registry of 20,000 textures:
// it walks, filters and sorts the whole registry in every frame it is open. Printed: the cost of one
// whole frame with an empty search (every asset listed), and of each frame while a search text is
// typed one character a frame (the list shrinking as it goes).

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiExSearchPopups.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/StringUtils.h"

#include "BenchTiming.h"
#include "HeadlessImGui.h"

#include <chrono>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

constexpr size_t PickerAssetCount = 20000;
constexpr const char* PickerSearch = "crate1";

// Seconds of one headless frame with the picker open.
double PickerFrame(UUID& selected)
{
	const auto start = std::chrono::steady_clock::now();
	Bench::HeadlessImGuiFrame(ImVec2(400.0f, 800.0f), [&] {
		if (!ImGui::IsPopupOpen("ARSP"))
			ImGui::OpenPopup("ARSP");
		bool cleared = false;
		ImGuiEx::Widgets::AssetSearchPopup("ARSP", AssetType::Texture, selected, &cleared, "Search Assets", ImVec2(250.0f, 350.0f));
	});
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunPickerBench(const fs::path& projectFolder)
{
	const Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = projectFolder;
	Project::SetActiveState(project, nullptr);
	const Ref<EditorAssetManager> manager = Ref<EditorAssetManager>::Create();
	Project::SetActiveState(project, manager);
	for (size_t index = 0; index < PickerAssetCount; ++index)
	{
		AssetMetadata metadata = MakeEntry(index);
		metadata.Type = AssetType::Texture;
		manager->SetMetadata(metadata.Handle, metadata);
	}

	ImGuiContext* context = Bench::CreateHeadlessImGuiContext(ImVec2(1280.0f, 900.0f));
	UUID selected = 0;
	for (int frame = 0; frame < 5; ++frame)
		PickerFrame(selected);
	constexpr int Frames = 20;
	double empty = 1e9;
	for (int frame = 0; frame < Frames; ++frame)
		empty = std::min(empty, PickerFrame(selected));
	std::printf("asset picker over %zu assets\n", PickerAssetCount);
	std::printf("%-28s %10.3f ms\n", "frame, empty search", empty * 1e3);
	for (const char* typed = PickerSearch; *typed; ++typed)
	{
		const char character[2] = { *typed, '\0' };
		ImGui::GetIO().AddInputCharactersUTF8(character);
		const double seconds = PickerFrame(selected);
		std::printf("frame typing \"%-*.*s\"%*s %10.3f ms\n", int(typed - PickerSearch + 1), int(typed - PickerSearch + 1), PickerSearch,
			int(std::strlen(PickerSearch) - size_t(typed - PickerSearch)), "", seconds * 1e3);
	}
	ImGui::DestroyContext(context);
	manager->Shutdown();
	Project::SetActiveState(nullptr, nullptr);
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
	RunPickerBench(projectFolder);
	AssetImporter::Shutdown();
	fs::remove_all(projectFolder);
	return 0;
}
