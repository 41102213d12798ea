// The runtime builds of the active project: the runtime project file, the shader pack, the sound
// bank and the asset packs, the last on a thread of its own that the interface pass polls.

#include "EditorLayer/EditorLayer.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Serialization/AssetPack.h"

#include <chrono>
#include <exception>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* BuildingAssetPack = "Building Asset Pack";

} // namespace

bool EditorLayer::RequireBuildableProject() const
{
	// The untitled project has no folder: its outputs would land wherever the program runs.
	const Ref<Project> project = Project::GetActive();
	if (project && !project->GetConfig().ProjectDirectory.empty())
		return true;
	EditorAppLog::Error("No project is open; nothing was built.");
	return false;
}

void EditorLayer::SetBuildProgress(std::string text, float fraction)
{
	m_BuildProgressText = std::move(text);
	m_BuildProgressFraction = fraction;
}

void EditorLayer::BuildProjectData()
{
	if (!RequireBuildableProject())
		return;
	EditorAppLog::Info("Building Project Data...");
	const fs::path path = Project::GetProjectDirectory() / "Project.vdat";
	if (ProjectSerializer(Project::GetActive()).SerializeRuntime(path))
		EditorAppLog::Info("Successfully built Project Data ({})", path.string());
	else
	{
		EditorAppLog::Error("Failed to build Project Data.");
		m_BuildAllFailed = true;
	}
}

void EditorLayer::BuildShaderPack()
{
	if (!RequireBuildableProject())
		return;
	EditorAppLog::Info("Building Shader Pack...");
	// The renderer has no shader library to pack yet; the earlier "ShaderPack.vsp" stays.
	EditorAppLog::Error("Failed to build Shader Pack.");
	m_BuildAllFailed = true;
}

void EditorLayer::BuildSoundBank()
{
	if (!RequireBuildableProject())
		return;
	// The audio engine cannot package a sound bank yet.
	EditorAppLog::Error("Failed to build Sound Bank.");
	m_BuildAllFailed = true;
}

void EditorLayer::BuildAssetPack(EntityDomain domain)
{
	if (!RequireBuildableProject())
		return;
	TryFinalizeAssetPackBuild();
	if (m_AssetPackBuildFuture.valid())
	{
		SetBuildProgress(BuildingAssetPack, m_AssetPackBuildProgress.load(std::memory_order_acquire));
		return;
	}

	EditorAppLog::Info("Building Asset Pack...");
	m_AssetPackBuildProgress.store(0.0f, std::memory_order_release);
	auto build = m_Specification.BuildAssetPack;
	if (!build)
		build = [](std::atomic<float>& progress, EntityDomain packDomain) { return AssetPack::CreateFromActiveProject(progress, packDomain); };
	std::packaged_task<AssetPacks()> task([this, build = std::move(build), domain] {
		AssetPacks packs;
		if (domain == EntityDomain::Client || domain == EntityDomain::Both)
			packs.ClientPack = build(m_AssetPackBuildProgress, EntityDomain::Client);
		if (domain == EntityDomain::Server || domain == EntityDomain::Both)
			packs.ServerPack = build(m_AssetPackBuildProgress, EntityDomain::Server);
		return packs;
	});
	m_AssetPackBuildFuture = task.get_future();
	m_AssetPackBuildThread = std::thread(std::move(task));
	SetBuildProgress(BuildingAssetPack, 0.0f);
}

bool EditorLayer::TryFinalizeAssetPackBuild()
{
	if (!m_AssetPackBuildFuture.valid() || m_AssetPackBuildFuture.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
		return false;

	try
	{
		// The packs are files by now; the references are not kept.
		m_AssetPackBuildFuture.get();
		m_AssetPackBuildStatus = fmt::format("Successfully built Asset Pack ({})", (Project::GetActiveAssetDirectory() / "AssetPack.vap").string());
		m_AssetPackBuildSucceeded = true;
		EditorAppLog::Info("{}", m_AssetPackBuildStatus);
	}
	catch (const std::exception& exception)
	{
		EditorAppLog::Error("{}", exception.what());
		m_AssetPackBuildStatus = "Failed to build Asset Pack.";
		m_AssetPackBuildSucceeded = false;
		EditorAppLog::Error("{}", m_AssetPackBuildStatus);
	}
	if (m_AssetPackBuildThread.joinable())
		m_AssetPackBuildThread.join();
	return true;
}

void EditorLayer::BuildAll()
{
	EditorAppLog::Info("Saving scene...");
	SaveScene();
	if (!RequireBuildableProject())
		return;
	EditorAppLog::Info("Build All started...");
	m_BuildAllPending = true;
	m_BuildAllFailed = false;
	BuildProjectData();
	BuildShaderPack();
	BuildSoundBank();
	BuildAssetPack(EntityDomain::Both);
	if (!m_AssetPackBuildThread.joinable())
		ReportBuildAllEnd();
}

void EditorLayer::ReportBuildAllEnd()
{
	// Every build counts: a Build All whose sound bank was not written did not complete.
	if (m_BuildAllFailed)
		EditorAppLog::Error("Build All failed.");
	else
		EditorAppLog::Info("Build All complete.");
	m_BuildAllPending = false;
}

void EditorLayer::BuildAssetPackDialog()
{
	if (!m_AssetPackBuildFuture.valid())
		return;
	if (!TryFinalizeAssetPackBuild())
	{
		SetBuildProgress(BuildingAssetPack, m_AssetPackBuildProgress.load(std::memory_order_acquire));
		return;
	}
	SetBuildProgress({}, 0.0f);
	if (!m_BuildAllPending)
		return;
	m_BuildAllFailed = m_BuildAllFailed || !m_AssetPackBuildSucceeded;
	ReportBuildAllEnd();
}

} // namespace Vorna
