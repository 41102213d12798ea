#include "Vorna/CrashReporter/CrashpadDatabase.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string_view>

namespace Vorna {

namespace fs = std::filesystem;

std::optional<std::vector<fs::path>> CrashpadDatabase::ListPending() const
{
	std::error_code error;
	for (const char* folder : { "new", "pending", "metrics" })
		fs::create_directories(m_DatabasePath / folder, error);
	if (error)
		return std::nullopt;

	std::vector<fs::path> dumps;
	for (const fs::directory_entry& entry : fs::directory_iterator(m_DatabasePath / "pending", error))
	{
		if (entry.path().extension() == ".dmp" && entry.is_regular_file(error))
			dumps.push_back(entry.path());
	}
	if (error)
		return std::nullopt;
	std::sort(dumps.begin(), dumps.end());
	return dumps;
}

std::string CrashpadDatabase::FindLatestDump() const
{
	const std::optional<std::vector<fs::path>> dumps = ListPending();
	return dumps && !dumps->empty() ? dumps->back().string() : std::string();
}

uint64_t CrashpadDatabase::GetPendingCount() const
{
	const std::optional<std::vector<fs::path>> dumps = ListPending();
	return dumps ? dumps->size() : 0;
}

std::optional<Attachment> CrashpadDatabase::CollectNewDump(const std::string& fileName, const std::string& displayGroup,
	const std::string& reason, uint64_t& knownCount) const
{
	const std::optional<std::vector<fs::path>> dumps = ListPending();
	if (!dumps || dumps->size() <= knownCount)
		return std::nullopt;

	knownCount = dumps->size();
	std::error_code error;
	const uintmax_t size = fs::file_size(dumps->back(), error);
	Attachment attachment;
	attachment.FileName = fileName;
	attachment.SourcePath = dumps->back().string();
	attachment.Size = error ? 0 : size;
	attachment.DisplayGroup = displayGroup;
	attachment.Reason = reason;
	attachment.Include = true;
	return attachment;
}

int32_t CrashpadDatabase::ReadSignal(const fs::path& dump)
{
	std::ifstream file(dump);
	std::string line;
	if (!std::getline(file, line) || !line.starts_with("VornaDump "))
		return 0;
	// The header lines come before the first thread; a requested dump has no signal among them.
	while (std::getline(file, line) && !line.starts_with("Thread "))
	{
		constexpr std::string_view Key = "Signal: ";
		if (!line.starts_with(Key))
			continue;
		int32_t signal = 0;
		const char* begin = line.data() + Key.size();
		const auto [end, error] = std::from_chars(begin, line.data() + line.size(), signal);
		return error == std::errc() && signal > 0 ? signal : 0;
	}
	return 0;
}

} // namespace Vorna
