#pragma once

#include <mutex>
#include <string>

namespace Vorna {

class Layer;

// The start-up splash: a status text and a progress value that code running during start-up
// reports to, and a frame-pump hook that lets each report draw a frame. At most one is active.
class SplashScreen
{
public:
	using FramePumpFn = void (*)();

	// Status "Starting...", no progress; becomes the active splash screen. Main thread.
	SplashScreen();
	// Stops being the active splash screen. Main thread.
	~SplashScreen();

	SplashScreen(const SplashScreen&) = delete;
	SplashScreen& operator=(const SplashScreen&) = delete;

	// A new layer that draws the splash window; the caller owns it. Main thread.
	Layer* CreateLayer();

	// Sets progress and status of the active splash screen, then calls its frame pump when one is
	// installed. Logs a warning when no splash screen is active. Any thread.
	static void ReportProgress(float progress, const std::string& status);

	// Any thread.
	void SetStatus(const std::string& status);
	std::string GetStatus() const;
	// Values above 1 give a full bar; a negative value hides the bar. Any thread.
	void SetProgress(float progress);
	float GetProgress() const;

	// The function each report calls to draw a frame; null for none. Main thread.
	void SetFramePump(FramePumpFn pump) { m_FramePump = pump; }

private:
	mutable std::mutex m_StateMutex; // guards status and progress
	std::string m_Status = "Starting...";
	float m_Progress = -1.0f;
	FramePumpFn m_FramePump = nullptr;
};

} // namespace Vorna
