#include "Vorna/Editor/Docs.h"

#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Editor/ProblemReport.h"
#include "Vorna/Platform/ProcessHelper.h"

namespace Vorna {

Url Url::operator/(std::string_view segment) const
{
	Url joined = *this;
	if (segment.empty())
		return joined;
	const bool urlSlash = !m_Text.empty() && m_Text.back() == '/';
	const bool segmentSlash = segment.front() == '/';
	if (urlSlash && segmentSlash)
		segment.remove_prefix(1);
	else if (!urlSlash && !segmentSlash)
		joined.m_Text += '/';
	joined.m_Text += segment;
	return joined;
}

std::string Docs::GetBaseUrl()
{
	return (Url(EditorApplicationSettings::Get().DocumentationUrl) / Version).GetText();
}

std::string Docs::GetUrl(std::string_view page)
{
	return (Url(EditorApplicationSettings::Get().DocumentationUrl) / Version / page).GetText();
}

void Docs::Open(std::string_view page)
{
	ProcessHelper::OpenURL(GetUrl(page));
}

void Docs::OpenHome()
{
	ProcessHelper::OpenURL(GetBaseUrl());
}

void Docs::OpenBugReport()
{
	ProcessHelper::OpenURL(BuildBugReportUrl());
}

} // namespace Vorna
