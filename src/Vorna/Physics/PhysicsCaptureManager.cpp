#include "Vorna/Physics/PhysicsCaptureManager.h"

#include "Vorna/Utilities/FileSystem.h"

#include <cstdlib>

namespace Vorna {

PhysicsCaptureManager::PhysicsCaptureManager(std::filesystem::path captureDirectory)
	: m_CaptureDirectory(std::move(captureDirectory))
{
	if (m_CaptureDirectory.empty() || !FileSystem::Exists(m_CaptureDirectory))
		return;
	std::error_code error;
	for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_CaptureDirectory, error))
	{
		m_Captures.push_back(entry.path());
		// On equal times the entry met first stays the latest.
		if (m_LatestCapture.empty() || FileSystem::IsNewer(entry.path(), m_LatestCapture))
			m_LatestCapture = entry.path();
	}
}

void PhysicsCaptureManager::ClearCaptures()
{
	m_Captures.clear();
	m_LatestCapture.clear();
}

void PhysicsCaptureManager::DeleteAllCaptures()
{
	for (const std::filesystem::path& capture : m_Captures)
		FileSystem::DeleteFile(capture);
	ClearCaptures();
}

void PhysicsCaptureManager::RemoveCapture(const std::filesystem::path& path)
{
	std::erase(m_Captures, path);
}

std::filesystem::path PhysicsCaptureManager::GetDefaultCaptureDirectory()
{
	std::filesystem::path data;
	if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
		data = xdg;
	else if (const char* home = std::getenv("HOME"); home && *home)
		data = std::filesystem::path(home) / ".local" / "share";
	else
		return {};
	return data / "PindoEditor" / "PhysicsCaptures" / "Jolt";
}

} // namespace Vorna
