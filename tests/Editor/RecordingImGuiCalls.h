#pragma once

#include "Vorna/ImGui/ImGuiCalls.h"

#include <fmt/format.h>

#include <deque>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// Stands in for an ImGui context: records every call as a line of text and plays a window's part
// through scripted answers (Begin's result, a click on the close button, the dock node).
class RecordingImGuiCalls : public ImGuiCalls
{
public:
	std::vector<std::string> Calls;
	std::deque<bool> BeginResults;      // next Begin results; true once empty
	bool PressCloseButtonAtNextBegin = false;
	uint32_t DockId = 0;                // what GetWindowDockId answers
	std::deque<bool> AppearingAnswers;  // next IsWindowAppearing answers; false once empty
	std::vector<WindowColour> Fills;

	void SetNextWindowClass(const WindowClassSpec& c) override
	{
		Calls.push_back(fmt::format("SetNextWindowClass {} {} {}", c.ClassId, c.DockNodeFlagsOverrideSet, c.DockingAllowUnclassed));
	}
	void SetNextWindowFocus() override { Calls.push_back("SetNextWindowFocus"); }
	void SetNextWindowDockIdOnce(uint32_t id) override { Calls.push_back(fmt::format("SetNextWindowDockIdOnce {}", id)); }
	void SetNextWindowSizeConstraints(WindowSize minimum, WindowSize maximum) override
	{
		Calls.push_back(fmt::format("SetNextWindowSizeConstraints {} {} {} {}", minimum.Width, minimum.Height, maximum.Width, maximum.Height));
	}
	bool Begin(std::string_view name, bool* open, int32_t flags) override
	{
		Calls.push_back(fmt::format("Begin {} {}", name, flags));
		if (PressCloseButtonAtNextBegin && open)
		{
			*open = false;
			PressCloseButtonAtNextBegin = false;
		}
		if (BeginResults.empty())
			return true;
		const bool result = BeginResults.front();
		BeginResults.pop_front();
		return result;
	}
	void End() override { Calls.push_back("End"); }
	void SetItemTooltip(std::string_view text) override { Calls.push_back(fmt::format("SetItemTooltip {}", text)); }
	uint32_t GetWindowDockId() override
	{
		Calls.push_back("GetWindowDockId");
		return DockId;
	}
	void SetWindowFocus() override { Calls.push_back("SetWindowFocus"); }
	bool IsWindowAppearing() override
	{
		Calls.push_back("IsWindowAppearing");
		if (AppearingAnswers.empty())
			return false;
		const bool answer = AppearingAnswers.front();
		AppearingAnswers.pop_front();
		return answer;
	}
	void FillWindow(WindowColour colour) override
	{
		Calls.push_back("FillWindow");
		Fills.push_back(colour);
	}
};

} // namespace Vorna::TestSupport
