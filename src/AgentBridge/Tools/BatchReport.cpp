#include "AgentBridge/Tools/BatchReport.h"

#include <fmt/format.h>

namespace Vorna {

void BatchReport::Add(const std::string& result)
{
	if (!result.starts_with("ERROR"))
	{
		++m_Succeeded;
		return;
	}
	++m_Failed;
	m_Errors += result;
	m_Errors += '\n';
}

std::string BatchReport::Summary(std::string_view heading, std::string_view successWord) const
{
	const bool allFailed = m_Failed > 0 && m_Succeeded == 0;
	std::string summary = fmt::format("{}{}: {} {}, {} failed", allFailed ? "ERROR: " : "", heading, m_Succeeded, successWord, m_Failed);
	if (!m_Errors.empty())
		summary += "\nErrors:\n" + m_Errors;
	return summary;
}

} // namespace Vorna
