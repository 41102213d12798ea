#pragma once

#include "Vorna/ContentVault/PackResolver.h"
#include "Vorna/Core/Ref.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Scene;

// The content-pack service: the catalogue of robot, environment and other packs, their
// installation and their insertion into a scene. The catalogue is read and changed on the main
// thread; the heavy-operation lock may be taken on any thread.
//
// Downloading and inserting packs is not part of this build yet: the installer and the insertion
// answer with an error, and a subclass (the tests' fake vault) stands in for both.
class ContentVaultSystem : public RefCounted
{
public:
	virtual ~ContentVaultSystem() = default;

	// The catalogue's pack named exactly `name` (case-sensitive); null when there is none. The
	// pointer is valid until the catalogue next changes. Main thread.
	const PackData* FindPack(std::string_view name) const;
	const std::vector<PackData>& GetCatalogue() const { return m_Catalogue; }
	void SetCatalogue(std::vector<PackData> catalogue) { m_Catalogue = std::move(catalogue); }

	// One heavy content job (install, sync, remove, project from template) at a time: blocks until
	// no other job holds the vault, then holds it. Every Acquire is paired with one Release.
	void AcquireHeavyOp();
	void ReleaseHeavyOp();

	// Installs the pack (and its missing dependencies) on the calling thread; see PackResolver.
	virtual PackResolver::Result Install(const PackData& pack, const std::vector<PackData>& catalogue, const PackResolver::CancelFlag& cancel,
		const std::shared_ptr<PackResolver::Progress>& progress, const std::string& destination);
	// After an install or a removal, on the main thread: builds the project's scripts when scripts
	// arrived (and then only calls `onBuilt` with the build's success and output), starts the
	// stale-collider clean-up when colliders changed, then refreshes every pack's installed flag.
	virtual void FinaliseInstallResult(const PackResolver::Result& result, const std::function<void(bool succeeded, const std::string& output)>& onBuilt);
	// What the finalisation runs when a result says collider cache files may have gone stale (a pack
	// was removed): the editor's silent stale-collider clean-up. Main thread.
	void SetStaleColliderCleanup(std::function<void()> cleanup) { m_StaleColliderCleanup = std::move(cleanup); }
	// Inserts an installed pack into the scene. Main thread.
	virtual PackInsertResult InsertPack(const Ref<Scene>& scene, const PackData& pack);

protected:
	// Starts the stale-collider clean-up when `result` asks for it; every finalisation calls it.
	void CleanUpStaleCollidersIfAsked(const PackResolver::Result& result) const;

	std::vector<PackData> m_Catalogue;

private:
	std::mutex m_HeavyOpMutex;
	std::condition_variable m_HeavyOpReleased;
	bool m_HeavyOpBusy = false;
	std::function<void()> m_StaleColliderCleanup;
};

} // namespace Vorna
