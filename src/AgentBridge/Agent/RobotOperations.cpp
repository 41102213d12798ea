#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/HeavyToolCancellation.h"
#include "Panels/ContentBrowserPanel.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/StringUtils.h"

#include <memory>

namespace Vorna {

namespace {

constexpr const char* NoVault = "ERROR: content vault not initialised";
constexpr size_t BuildOutputLimit = 600;

std::string JoinNames(const std::vector<std::string>& names)
{
	std::string joined;
	for (const std::string& name : names)
		joined += (joined.empty() ? "" : ", ") + name;
	return joined;
}

// What the steps of one spawn share with the calling thread. A step that runs after its caller
// stopped waiting writes only here.
struct SpawnState
{
	std::vector<std::string> Available;
	std::vector<std::string> Matches;
	std::string Resolved;
	bool Installed = false;
	PackData Pack;
	std::vector<PackData> Catalogue;
	bool BuildSucceeded = true;
	std::string BuildOutput;
};

// Resolves the name against the robot packs: an exact (case-insensitive) name wins, else the one
// pack whose name contains it; empty text when resolved, else the answer. Main thread.
std::string Resolve(const ContentVaultSystem& vault, const std::string& name, SpawnState& state)
{
	const PackData* exact = nullptr;
	const PackData* firstMatch = nullptr;
	for (const PackData& pack : vault.GetCatalogue())
	{
		if (pack.Category != EPackCategory::Robots)
			continue;
		state.Available.push_back(pack.Name);
		if (Utils::String::EqualsIgnoreCase(pack.Name, name))
			exact = exact ? exact : &pack;
		else if (Utils::String::IsMatchingSearch(pack.Name, name, false, true, false))
		{
			state.Matches.push_back(pack.Name);
			firstMatch = firstMatch ? firstMatch : &pack;
		}
	}
	const PackData* chosen = exact ? exact : (state.Matches.size() == 1 ? firstMatch : nullptr);
	if (chosen)
	{
		state.Resolved = chosen->Name;
		state.Installed = chosen->Installed;
		return {};
	}
	if (state.Matches.size() >= 2)
		return "ERROR: ambiguous robot pack \"" + name + "\". Matches: " + JoinNames(state.Matches) + ". Pass a more specific name.";
	return "ERROR: unknown robot pack \"" + name + "\". Available: " + JoinNames(state.Available) + ". Pass exact name.";
}

} // namespace

std::string VornaAgentInterface::ListAvailableRobots(bool installedOnly)
{
	if (!m_ContentVault)
		return NoVault;
	return MainThreadDispatcher::Execute([this, installedOnly]() -> std::string {
		if (!m_ContentVault)
			return NoVault;
		std::string listing;
		size_t count = 0;
		for (const PackData& pack : m_ContentVault->GetCatalogue())
		{
			if (pack.Category != EPackCategory::Robots || (installedOnly && !pack.Installed))
				continue;
			listing += pack.Name + "  [" + (pack.Installed ? "INSTALLED" : "REMOTE") + "]  -- " + pack.Description + "\n";
			++count;
		}
		if (count == 0)
			return installedOnly ? "No robot packs installed." : "No robot packs available (vault may still be loading).";
		return listing + "\n" + std::to_string(count) + " pack" + (count == 1 ? "" : "s") + ". spawn_robot auto-downloads REMOTE packs.";
	});
}

std::string VornaAgentInterface::SpawnRobot(const std::string& name, float x, float y, float z)
{
	if (!m_ActiveScene)
		return "ERROR: no active scene";
	if (!m_ContentVault)
		return NoVault;
	// The vault outlives this call even when the editor replaces its own reference meanwhile.
	const Ref<ContentVaultSystem> vault = m_ContentVault;
	const auto state = std::make_shared<SpawnState>();

	if (std::string answer = MainThreadDispatcher::Execute([vault, state, name] { return Resolve(*vault, name, *state); }); !answer.empty())
		return answer;

	if (!state->Installed)
	{
		if (std::string answer = MainThreadDispatcher::Execute([vault, state]() -> std::string {
				if (const PackData* pack = vault->FindPack(state->Resolved))
					state->Pack = *pack;
				state->Catalogue = vault->GetCatalogue();
				return {};
			});
			!answer.empty())
			return answer;

		// The download runs here, off the main thread, on private copies; the server's stop cancels it.
		HeavyToolCancellation::Scope cancellation;
		const auto progress = std::make_shared<PackResolver::Progress>();
		PackResolver::Result result;
		vault->AcquireHeavyOp();
		try
		{
			if (cancellation.GetFlag()->load())
				result.Error = "Cancelled";
			else
				result = vault->Install(state->Pack, state->Catalogue, cancellation.GetFlag(), progress, std::string());
		}
		catch (const std::exception& exception)
		{
			result = {};
			result.Error = exception.what();
		}
		vault->ReleaseHeavyOp();
		if (!result.Success)
			return "ERROR: install failed: " + result.Error;

		if (std::string answer = MainThreadDispatcher::Execute([vault, state, result]() -> std::string {
				if (result.AssetsArrived && ContentBrowserPanel::s_Instance)
					ContentBrowserPanel::s_Instance->Refresh();
				vault->FinaliseInstallResult(result, [state](bool succeeded, const std::string& output) {
					state->BuildSucceeded = succeeded;
					state->BuildOutput = output;
				});
				return {};
			});
			!answer.empty())
			return answer;
		if (!state->BuildSucceeded)
		{
			const std::string& output = state->BuildOutput;
			return "ERROR: pack installed but C# build failed:\n" + output.substr(0, BuildOutputLimit) + (output.size() > BuildOutputLimit ? "\n..." : "");
		}
	}

	return MainThreadDispatcher::Execute([this, vault, state, x, y, z]() -> std::string {
		const PackData* pack = vault->FindPack(state->Resolved);
		if (!pack)
			return "ERROR: pack vanished post-install";
		const Ref<Scene> scene = m_ActiveScene;
		if (!scene)
			return "ERROR: no active scene";
		const PackInsertResult inserted = vault->InsertPack(scene, *pack);
		if (!inserted.Success || !inserted.Root)
			return "ERROR: spawn failed: " + (inserted.Error.empty() ? std::string("InstallPack returned no entity") : inserted.Error);
		Entity root = inserted.Root;
		if (auto* transform = root.TryGetComponent<TransformComponent>(); transform && (x != 0.0f || y != 0.0f || z != 0.0f))
			transform->Translation += glm::vec3(x, y, z);
		SelectionManager::DeselectAll();
		SelectionManager::Select(scene->GetUUID(), root.GetUUID());
		return "Spawned " + state->Resolved + " (entity " + std::to_string(static_cast<uint64_t>(root.GetUUID())) + ", " +
			std::to_string(inserted.Inserted.size()) + " inserted entities). Selected in hierarchy. Use focus_camera_on_entity to view it.";
	});
}

} // namespace Vorna
