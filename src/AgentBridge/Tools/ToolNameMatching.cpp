#include "AgentBridge/Tools/ToolNameMatching.h"

#include "AgentBridge/Tools/ToolDefinition.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <array>

namespace Vorna {

namespace {

constexpr std::array<std::string_view, 4> s_LenientPrefixes = { "tool_", "harness_", "mcp_", "function_" };
constexpr size_t s_MaxSuggestions = 3;
// How much a containment match counts for: enough for "toolreadfile" to suggest "readfile".
constexpr int32_t s_ContainmentBonus = 5;
constexpr int32_t s_MinThreshold = 4;

struct Candidate
{
	std::string_view Name;
	int32_t Score = 0;
};

} // namespace

std::string StripLenientPrefix(const std::string& name)
{
	for (const std::string_view prefix : s_LenientPrefixes)
	{
		if (name.size() > prefix.size() && name.starts_with(prefix))
			return name.substr(prefix.size());
	}
	return {};
}

std::string NormaliseForFuzzy(std::string_view text)
{
	std::string normalised;
	normalised.reserve(text.size());
	for (const char c : text)
	{
		if (c >= 'A' && c <= 'Z')
			normalised += char(c - 'A' + 'a');
		else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
			normalised += c;
	}
	return normalised;
}

std::vector<std::string> FindSimilarTools(std::string_view query, const ToolMap& tools)
{
	const std::string normalisedQuery = NormaliseForFuzzy(query);
	if (normalisedQuery.empty())
		return {};

	std::vector<Candidate> candidates;
	candidates.reserve(tools.size());
	for (const auto& [name, definition] : tools)
	{
		const std::string normalisedName = NormaliseForFuzzy(name);
		int32_t score = int32_t(Utils::String::EditDistanceIgnoreCase(normalisedQuery, normalisedName));
		if (Utils::String::ContainsIgnoreCase(normalisedName, normalisedQuery) || Utils::String::ContainsIgnoreCase(normalisedQuery, normalisedName))
			score -= s_ContainmentBonus;
		candidates.push_back({ name, score });
	}

	const size_t best = std::min(candidates.size(), s_MaxSuggestions);
	std::partial_sort(candidates.begin(), candidates.begin() + ptrdiff_t(best), candidates.end(),
		[](const Candidate& a, const Candidate& b) { return a.Score < b.Score; });

	const int32_t threshold = std::max(int32_t(normalisedQuery.size() / 3), s_MinThreshold);
	std::vector<std::string> suggestions;
	for (size_t index = 0; index < best && candidates[index].Score <= threshold; ++index)
		suggestions.emplace_back(candidates[index].Name);
	return suggestions;
}

} // namespace Vorna
