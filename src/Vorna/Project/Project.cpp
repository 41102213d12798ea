#include "Vorna/Project/Project.h"

namespace Vorna {

namespace {

Ref<Project> s_ActiveProject;

} // namespace

Ref<Project> Project::GetActive()
{
	return s_ActiveProject;
}

void Project::SetActive(const Ref<Project>& project)
{
	s_ActiveProject = project;
}

} // namespace Vorna
