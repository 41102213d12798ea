#include "Vorna/ContentVault/ContentVaultSystem.h"

namespace Vorna {

const PackData* ContentVaultSystem::FindPack(std::string_view name) const
{
	for (const PackData& pack : m_Catalogue)
		if (pack.Name == name)
			return &pack;
	return nullptr;
}

void ContentVaultSystem::AcquireHeavyOp()
{
	std::unique_lock lock(m_HeavyOpMutex);
	m_HeavyOpReleased.wait(lock, [this] { return !m_HeavyOpBusy; });
	m_HeavyOpBusy = true;
}

void ContentVaultSystem::ReleaseHeavyOp()
{
	{
		std::lock_guard lock(m_HeavyOpMutex);
		m_HeavyOpBusy = false;
	}
	m_HeavyOpReleased.notify_all();
}

PackResolver::Result ContentVaultSystem::Install(const PackData& pack, const std::vector<PackData>& catalogue, const PackResolver::CancelFlag& cancel,
	const std::shared_ptr<PackResolver::Progress>& progress, const std::string& destination)
{
	return PackResolver::Install(pack, catalogue, cancel, progress, destination);
}

void ContentVaultSystem::FinaliseInstallResult(const PackResolver::Result& result, const std::function<void(bool, const std::string&)>&)
{
	// Nothing installs yet, so no scripts arrive and no installed flag changes.
	CleanUpStaleCollidersIfAsked(result);
}

void ContentVaultSystem::CleanUpStaleCollidersIfAsked(const PackResolver::Result& result) const
{
	if (result.Success && result.CollidersChanged && m_StaleColliderCleanup)
		m_StaleColliderCleanup();
}

PackInsertResult ContentVaultSystem::InsertPack(const Ref<Scene>&, const PackData&)
{
	return { false, {}, {}, "inserting content packs is not available in this build" };
}

PackResolver::Result PackResolver::Install(const PackData&, const std::vector<PackData>&, const CancelFlag& cancel, const std::shared_ptr<Progress>&,
	const std::string&)
{
	Result result;
	result.Error = cancel && cancel->load() ? "Cancelled" : "content pack downloads are not available in this build";
	return result;
}

} // namespace Vorna
