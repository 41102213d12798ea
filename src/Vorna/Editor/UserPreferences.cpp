#include "Vorna/Editor/UserPreferences.h"

#include <algorithm>

namespace Vorna {

namespace {

template<typename Entry>
void PutFirst(std::vector<Entry>& list, Entry entry, uint32_t limit)
{
	std::erase_if(list, [&entry](const Entry& existing) { return existing.FilePath == entry.FilePath; });
	list.insert(list.begin(), std::move(entry));
	if (list.size() > limit)
		list.resize(limit);
}

} // namespace

void UserPreferences::AddRecentProject(RecentProject project)
{
	PutFirst(RecentProjects, std::move(project), MaxRecentProjects);
}

void UserPreferences::AddRecentScene(RecentScene scene)
{
	PutFirst(RecentScenes, std::move(scene), MaxRecentScenes);
}

} // namespace Vorna
