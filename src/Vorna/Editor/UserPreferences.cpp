#include "Vorna/Editor/UserPreferences.h"

#include <algorithm>

namespace Vorna {

namespace {

template<typename Entry, typename SameEntry>
void PutFirst(std::vector<Entry>& list, Entry entry, uint32_t limit, SameEntry sameEntry)
{
	std::erase_if(list, [&](const Entry& existing) { return sameEntry(existing, entry); });
	list.insert(list.begin(), std::move(entry));
	if (list.size() > limit)
		list.resize(limit);
}

} // namespace

void UserPreferences::AddRecentProject(RecentProject project)
{
	PutFirst(RecentProjects, std::move(project), MaxRecentProjects, [](const RecentProject& a, const RecentProject& b) { return a.FilePath == b.FilePath; });
}

void UserPreferences::AddRecentScene(RecentScene scene)
{
	// Scenes are offered by name: two files of the same name would be two entries nobody can tell apart.
	PutFirst(RecentScenes, std::move(scene), MaxRecentScenes, [](const RecentScene& a, const RecentScene& b) { return a.Name == b.Name || a.FilePath == b.FilePath; });
}

} // namespace Vorna
