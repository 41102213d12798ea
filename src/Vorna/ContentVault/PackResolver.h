#pragma once

#include "Vorna/Scene/Entity.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vorna {

enum class EPackCategory : uint8_t
{
	Unknown = 0,
	Robots = 1,
	Environments = 2,
	Examples = 3,
	Tools = 4,
	AI = 5,
	Meshes = 6,
	Materials = 7
};

// One catalogue record of the content vault.
struct PackData
{
	std::string Name; // unique in the catalogue
	std::string Description;
	EPackCategory Category = EPackCategory::Unknown;
	bool Installed = false;
};

// What inserting a pack into a scene made.
struct PackInsertResult
{
	bool Success = false;
	Entity Root;
	std::vector<Entity> Inserted;
	std::string Error;
};

// Downloads and installs content packs.
class PackResolver
{
public:
	using CancelFlag = std::shared_ptr<std::atomic<bool>>;

	// A background content job's status, shared with whoever shows it.
	struct Progress
	{
		std::mutex Mutex;
		std::string Status;
		float Fraction = 0.0f;
	};

	struct Result
	{
		std::string Error;
		bool Success = false;
		std::string InstalledPath;
		bool ScriptsArrived = false;  // the project's scripts must be rebuilt
		bool AssetsArrived = false;   // the content browser must rescan
		bool CollidersChanged = false; // a pack was removed: collider cache files may have gone stale
	};

	// Installs the pack's missing dependencies depth-first, then the pack, on the calling thread.
	// Fails with "Cancelled" once `cancel` is set. Package downloads are not part of this build:
	// every install fails and says so.
	static Result Install(const PackData& pack, const std::vector<PackData>& catalogue, const CancelFlag& cancel,
		const std::shared_ptr<Progress>& progress, const std::string& destination);
};

} // namespace Vorna
