// Asset packs from the command line:
//   --project P.vproj --build client|server|both   builds the packs and "Project.vdat"
//   --dump <pack>                                   prints a pack's index
//   --runtime <folder>                              opens a built project over its pack, loads the
//                                                   start scene and lists its entities and assets
// Messages go to the engine's log files; what the command was asked for goes to standard output.

#include "Vorna/Asset/AssetManager/RuntimeAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Serialization/AssetPack.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace Vorna;

// A headless application: this thread is the main thread, nothing is drawn, no scripts run.
std::unique_ptr<Application> MakeHeadlessApplication()
{
	RendererAPI::SetAPI(RendererAPIType::None);
	ApplicationSpecification specification;
	specification.Name = "Pindo Pack Host";
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false;
	specification.StartHidden = true;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	return std::make_unique<Application>(specification);
}

// The core log's info lines also go to standard output, as they are (the dump).
void EchoCoreLogToStandardOutput()
{
	auto sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
	sink->set_pattern("%v");
	sink->set_level(spdlog::level::info);
	Log::GetCoreLogger()->sinks().push_back(sink);
}

int Dump(std::string_view path)
{
	EchoCoreLogToStandardOutput();
	Ref<AssetPack> pack = AssetPack::Load(std::filesystem::path(path));
	if (!pack)
	{
		// The loader's reason is in the core log; the caller reads it as soon as this exits.
		Log::GetCoreLogger()->flush();
		std::fprintf(stderr, "%.*s is not an asset pack this version reads\n", int(path.size()), path.data());
		return 1;
	}
	pack->DumpAssetPackContentsToLog();
	Log::GetCoreLogger()->flush();
	return 0;
}

// Builds one domain's pack on a thread of its own, as the editor's background task does.
bool BuildPack(EntityDomain domain, const std::filesystem::path& packPath)
{
	std::error_code error;
	const auto before = std::filesystem::exists(packPath, error) ? std::filesystem::last_write_time(packPath, error) : std::filesystem::file_time_type::min();
	std::atomic<float> progress = 0.0f;
	std::thread task([&] { AssetPack::CreateFromActiveProject(progress, domain); });
	task.join();
	const bool written = std::filesystem::exists(packPath, error) && std::filesystem::last_write_time(packPath, error) != before;
	std::printf("%s pack: %s (progress %.2f)\n", domain == EntityDomain::Server ? "Server" : "Client", written ? packPath.c_str() : "not written", double(progress.load()));
	return written;
}

int Build(std::string_view projectFile, std::string_view target)
{
	if (target != "client" && target != "server" && target != "both")
	{
		std::fprintf(stderr, "--build takes client, server or both\n");
		return 2;
	}
	auto application = MakeHeadlessApplication();
	Ref<Project> project = Ref<Project>::Create();
	if (!ProjectSerializer(project).Deserialize(std::filesystem::path(projectFile)))
	{
		std::fprintf(stderr, "Cannot open the project %.*s\n", int(projectFile.size()), projectFile.data());
		return 1;
	}
	Project::SetActive(project);
	const std::filesystem::path assetDirectory = Project::GetActiveAssetDirectory();

	bool ok = true;
	if (target != "server")
		ok = BuildPack(EntityDomain::Client, assetDirectory / "AssetPack.vap") && ok;
	if (target != "client")
	{
		// A server pack needs the server assembly; without it the builder skips it (logged).
		BuildPack(EntityDomain::Server, assetDirectory / "ServerAssetPack.vap");
	}
	const std::filesystem::path runtimeFile = Project::GetProjectDirectory() / "Project.vdat";
	if (ProjectSerializer(project).SerializeRuntime(runtimeFile))
		std::printf("Runtime project: %s\n", runtimeFile.c_str());
	else
		ok = false;

	Project::SetActive(nullptr);
	return ok ? 0 : 1;
}

void PrintEntities(const Ref<Scene>& scene)
{
	std::vector<std::pair<uint64_t, Entity>> entities;
	for (const auto& [id, entity] : scene->GetEntityMap())
		entities.emplace_back(uint64_t(id), entity);
	std::sort(entities.begin(), entities.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
	for (auto& [id, entity] : entities)
	{
		const TransformComponent& transform = entity.GetComponent<TransformComponent>();
		std::printf("Entity %llu \"%s\" translation (%g, %g, %g) scale (%g, %g, %g)\n", static_cast<unsigned long long>(id), entity.Name().c_str(),
			double(transform.Translation.x), double(transform.Translation.y), double(transform.Translation.z),
			double(transform.Scale.x), double(transform.Scale.y), double(transform.Scale.z));
	}
}

int Runtime(std::string_view folderText)
{
	const std::filesystem::path folder(folderText);
	auto application = MakeHeadlessApplication();
	Ref<Project> project = Ref<Project>::Create();
	if (!ProjectSerializer(project).DeserializeRuntime(folder / "Project.vdat"))
	{
		std::fprintf(stderr, "Cannot read %s\n", (folder / "Project.vdat").c_str());
		return 1;
	}
	const std::filesystem::path packPath = folder / project->GetConfig().AssetDirectory / "AssetPack.vap";
	Ref<AssetPack> pack = AssetPack::Load(packPath);
	if (!pack)
	{
		std::fprintf(stderr, "Cannot read the asset pack %s\n", packPath.c_str());
		return 1;
	}
	Project::SetActiveRuntime(project, pack);
	Ref<RuntimeAssetManager> manager = Project::GetAssetManager().As<RuntimeAssetManager>();

	const AssetHandle startScene = project->GetConfig().StartSceneHandle;
	Ref<Scene> scene = manager->LoadScene(startScene);
	int result = 0;
	if (!scene)
	{
		std::fprintf(stderr, "The pack has no start scene %llu\n", static_cast<unsigned long long>(startScene));
		result = 1;
	}
	else
	{
		std::printf("Scene %llu \"%s\" (handle %llu)\n", static_cast<unsigned long long>(startScene), scene->GetName().c_str(), static_cast<unsigned long long>(scene->Handle));
		PrintEntities(scene);
		const auto& assets = pack->GetFile().Index.Scenes.at(startScene).Assets;
		for (const auto& [handle, info] : assets)
		{
			// Background loads: queued now, taken in at the next synchronisation of the frame.
			AsyncAssetResult<Asset> first = manager->GetAssetAsync(handle);
			bool ready = first.IsReady;
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (!ready && manager->IsAssetPending(handle) && std::chrono::steady_clock::now() < deadline)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
				manager->SyncWithAssetThread();
				ready = manager->GetAssetAsync(handle).IsReady;
			}
			std::printf("Asset %llu %s: %s\n", static_cast<unsigned long long>(handle), Utils::AssetTypeToString(info.Type), ready ? "ready" : "not loaded");
		}
	}
	scene = nullptr;
	Project::SetActive(nullptr);
	return result;
}

} // namespace

int main(int argc, char** argv)
{
	const CommandLineParser parser(argc, argv, {}, false);
	InitializeCore();
	int result = 2;
	if (parser.HaveOpt("dump"))
		result = Dump(parser.GetOpt("dump"));
	else if (parser.HaveOpt("build") && parser.HaveOpt("project"))
		result = Build(parser.GetOpt("project"), parser.GetOpt("build"));
	else if (parser.HaveOpt("runtime"))
		result = Runtime(parser.GetOpt("runtime"));
	else
		std::fprintf(stderr, "Usage: PindoPackHost --project P.vproj --build client|server|both | --dump <pack> | --runtime <folder>\n");
	std::printf("Logs in %s\n", Log::GetLogsDirectory().c_str());
	ShutdownCore();
	return result;
}
