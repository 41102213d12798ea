#pragma once

#include "Vorna/Physics/PhysicsCaptureManager.h"

namespace Vorna {

// Bullet records no captures: the hooks do nothing, and the manager serves the capture files
// already in the capture folder, opening them with the viewer program "Tools/JoltViewer/JoltViewer"
// of the engine root. Main thread.
class BulletCaptureManager : public PhysicsCaptureManager
{
public:
	// Lists `captureDirectory` (by default the user's capture folder).
	explicit BulletCaptureManager(std::filesystem::path captureDirectory = GetDefaultCaptureDirectory());

	void BeginCapture() override {}
	void CaptureFrame() override {}
	void EndCapture() override {}
	bool IsCapturing() const override { return false; }
	// Starts the viewer with the capture's absolute path as its one argument, without waiting for it.
	void OpenCapture(const std::filesystem::path& path) const override;

	// The viewer program; empty without an engine root.
	static std::filesystem::path GetViewerPath();
};

} // namespace Vorna
