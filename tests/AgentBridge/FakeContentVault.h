#pragma once

#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace Vorna::TestSupport {

// A content vault whose installs, builds and insertions follow a few fields. An install marks the
// pack installed (on the installing thread, as the real resolver records it) after InstallTime,
// polling the cancel flag; an insertion adds a root "<pack> Root" at (1, 0, 2) with two children.
class FakeContentVault final : public ContentVaultSystem
{
public:
	std::string InstallError;                           // non-empty: every install fails with it
	std::chrono::milliseconds InstallTime{ 0 };
	std::optional<std::pair<bool, std::string>> Build;  // the script build an install needs
	bool PackVanishes = false;                          // the finalise step drops the pack
	std::atomic<int> Installs{ 0 };
	std::atomic<int> InstallsRunning{ 0 };
	std::atomic<int> MostInstallsAtOnce{ 0 };

	PackResolver::Result Install(const PackData& pack, const std::vector<PackData>&, const PackResolver::CancelFlag& cancel,
		const std::shared_ptr<PackResolver::Progress>&, const std::string&) override
	{
		++Installs;
		const int running = ++InstallsRunning;
		MostInstallsAtOnce = std::max(MostInstallsAtOnce.load(), running);
		PackResolver::Result result;
		const auto end = std::chrono::steady_clock::now() + InstallTime;
		while (std::chrono::steady_clock::now() < end && !cancel->load())
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		--InstallsRunning;
		if (cancel->load())
			result.Error = "Cancelled";
		else if (!InstallError.empty())
			result.Error = InstallError;
		else
		{
			result.Success = true;
			result.ScriptsArrived = Build.has_value();
			m_Installed = pack.Name;
		}
		return result;
	}

	void FinaliseInstallResult(const PackResolver::Result& result, const std::function<void(bool, const std::string&)>& onBuilt) override
	{
		if (result.ScriptsArrived)
			onBuilt(Build->first, Build->second);
		for (PackData& pack : m_Catalogue)
			pack.Installed = pack.Installed || pack.Name == m_Installed;
		if (PackVanishes)
			std::erase_if(m_Catalogue, [&](const PackData& pack) { return pack.Name == m_Installed; });
		CleanUpStaleCollidersIfAsked(result);
	}

	PackInsertResult InsertPack(const Ref<Scene>& scene, const PackData& pack) override
	{
		Entity root = scene->CreateEntity(pack.Name + " Root");
		root.GetComponent<TransformComponent>().Translation = { 1.0f, 0.0f, 2.0f };
		return { true, root, { root, scene->CreateChildEntity(root, "Base"), scene->CreateChildEntity(root, "Arm") }, {} };
	}

private:
	std::string m_Installed;
};

} // namespace Vorna::TestSupport
