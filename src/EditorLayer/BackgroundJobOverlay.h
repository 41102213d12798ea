#pragma once

#include "EditorLayer/ProjectJobs.h"

#include <memory>
#include <string>

namespace Vorna {

// The modal overlay over the editor while a project job runs: one text and the job's progress.
// Main thread.
class BackgroundJobOverlay
{
public:
	void Show(std::string text, std::shared_ptr<const ProjectJobProgress> progress)
	{
		m_Text = std::move(text);
		m_Progress = std::move(progress);
	}
	void Hide()
	{
		m_Text.clear();
		m_Progress.reset();
	}

	bool IsVisible() const { return m_Progress != nullptr; }
	const std::string& GetText() const { return m_Text; }
	float GetFraction() const { return m_Progress ? m_Progress->Fraction.load(std::memory_order_acquire) : 0.0f; }

private:
	std::string m_Text;
	std::shared_ptr<const ProjectJobProgress> m_Progress;
};

} // namespace Vorna
