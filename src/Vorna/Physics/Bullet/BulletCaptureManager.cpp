#include "Vorna/Physics/Bullet/BulletCaptureManager.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

BulletCaptureManager::BulletCaptureManager(std::filesystem::path captureDirectory)
	: PhysicsCaptureManager(std::move(captureDirectory))
{
}

std::filesystem::path BulletCaptureManager::GetViewerPath()
{
	const std::filesystem::path root = FileSystem::TryGetEngineRoot();
	return root.empty() ? root : root / "Tools" / "JoltViewer" / "JoltViewer";
}

void BulletCaptureManager::OpenCapture(const std::filesystem::path& path) const
{
	if (!FileSystem::Exists(path))
		return;
	ProcessInfo info;
	info.FilePath = GetViewerPath();
	if (info.FilePath.empty())
	{
		VN_CORE_ERROR_TAG("Physics", "Cannot open physics capture {}: no engine root to find the viewer in", path.string());
		return;
	}
	// Handed over as one argument of its own: spaces or quotes in the path stay part of it.
	info.Arguments = { std::filesystem::absolute(path).string() };
	// The viewer runs on its own; a missing viewer is logged by the process helper.
	ProcessHelper::StartProcess(info);
}

} // namespace Vorna
