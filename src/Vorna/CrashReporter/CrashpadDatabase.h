#pragma once

#include "Vorna/CrashReporter/CrashReport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Vorna {

// A handle on the crash dump database (folders "new", "pending", "metrics"): finished dumps lie in
// "pending", named so that they sort by the time they were written. Every query opens it anew
// (creating a missing database); nothing is held open. Nothing here uploads.
class CrashpadDatabase
{
public:
	explicit CrashpadDatabase(std::filesystem::path databasePath) : m_DatabasePath(std::move(databasePath)) {}

	// The newest pending dump's path; empty when there is none or the database cannot be opened.
	std::string FindLatestDump() const;
	// The number of pending dumps; 0 when the database cannot be opened.
	uint64_t GetPendingCount() const;
	// When more dumps are pending than `knownCount`: the newest, offered for a report under
	// `fileName`, and `knownCount` becomes the number pending. Otherwise empty, count unchanged.
	std::optional<Attachment> CollectNewDump(const std::string& fileName, const std::string& displayGroup,
		const std::string& reason, uint64_t& knownCount) const;

	const std::filesystem::path& GetPath() const { return m_DatabasePath; }

	// The fatal signal a dump records ("Signal: <n>" of a crash dump); 0 for a requested dump, a
	// file that is not a dump or one that cannot be read.
	static int32_t ReadSignal(const std::filesystem::path& dump);

private:
	std::optional<std::vector<std::filesystem::path>> ListPending() const;

	std::filesystem::path m_DatabasePath;
};

} // namespace Vorna
