#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Vorna {

// One web address, joined path segment by path segment with exactly one slash at each joint.
class Url
{
public:
	Url() = default;
	explicit Url(std::string text) : m_Text(std::move(text)) {}

	// A copy with the segment appended: an empty segment changes nothing; otherwise one slash
	// separates the two (an empty address gains a leading one).
	Url operator/(std::string_view segment) const;

	const std::string& GetText() const { return m_Text; }

private:
	std::string m_Text;
};

// Pages of the versioned documentation site and the plain problem-report form, opened in the
// system browser. The site's base and the issue form's address come from the editor application
// settings. Main thread.
class Docs
{
public:
	// The documentation version segment.
	static constexpr std::string_view Version = "2026.1";

	// The site's base joined with the version segment.
	static std::string GetBaseUrl();
	// The base, the version segment and the page ("scripting/api/").
	static std::string GetUrl(std::string_view page);
	// Opens GetUrl(page) in the browser; an address the opener refuses is dropped.
	static void Open(std::string_view page);
	// Opens the versioned site's front page.
	static void OpenHome();
	// Opens the new-issue form with the template, product version, operating system and hardware.
	static void OpenBugReport();
};

} // namespace Vorna
