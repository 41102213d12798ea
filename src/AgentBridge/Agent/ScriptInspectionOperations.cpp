#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Agent/ScriptTypeReport.h"
#include "Vorna/Script/ScriptTypeSource.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace Vorna {

namespace {

std::string ShortName(const std::string& fullName)
{
	const size_t dot = fullName.rfind('.');
	return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

std::string Report(const ScriptTypeSource& source, ScriptTypeSource::TypeId type)
{
	std::ostringstream out;
	BuildTypeReport(source.Describe(type), out);
	return out.str();
}

// Up to five close names, closest first, within half the query's length (at least 5).
std::string Suggestions(const ScriptTypeSource& source, const std::vector<ScriptTypeSource::TypeId>& types, const std::string& query)
{
	struct Candidate
	{
		std::string FullName;
		int Score;
	};
	std::vector<Candidate> kept;
	for (ScriptTypeSource::TypeId type : types)
	{
		std::string fullName = source.GetFullName(type);
		if (fullName.empty())
			continue;
		const std::string shortName = ShortName(fullName);
		int score = static_cast<int>(std::min(Utils::String::EditDistanceIgnoreCase(query, fullName), Utils::String::EditDistanceIgnoreCase(query, shortName)));
		if (Utils::String::ContainsIgnoreCase(shortName, query) || Utils::String::ContainsIgnoreCase(query, shortName))
			score -= 3;
		if (kept.size() < 5)
			kept.push_back({ std::move(fullName), score });
		else if (auto worst = std::max_element(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.Score < b.Score; });
			score < worst->Score)
			*worst = { std::move(fullName), score };
	}
	std::stable_sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) { return a.Score < b.Score; });
	const int threshold = std::max(static_cast<int>(query.size() / 2), 5);
	std::string names;
	for (const Candidate& candidate : kept)
		if (candidate.Score <= threshold)
			names += (names.empty() ? "" : ", ") + ("'" + candidate.FullName + "'");
	return names.empty() ? std::string() : " Did you mean: " + names + "?";
}

} // namespace

std::string VornaAgentInterface::InspectScriptAPI(const std::string& typeName)
{
	const std::string query(Utils::String::TrimWhitespaceView(typeName));
	if (query.empty())
		return "ERROR: typeName is empty.";
	// Held for the whole query, so a script reload that swaps the source cannot pull it away.
	const std::shared_ptr<const ScriptTypeSource> held = ScriptTypeSource::Get();
	const ScriptTypeSource& source = *held;
	if (const std::optional<ScriptTypeSource::TypeId> exact = source.FindType(query))
		return Report(source, *exact);

	// Exact short name, then full name ignoring case, then short name ignoring case: the first
	// list that is not empty answers, so a precise match is never drowned by looser ones.
	const std::vector<ScriptTypeSource::TypeId> types = source.GetAllLoadedTypes();
	std::vector<ScriptTypeSource::TypeId> lists[3];
	for (ScriptTypeSource::TypeId type : types)
	{
		const std::string fullName = source.GetFullName(type);
		if (fullName.empty())
			continue;
		const std::string shortName = ShortName(fullName);
		if (shortName == query)
			lists[0].push_back(type);
		else if (Utils::String::EqualsIgnoreCase(fullName, query))
			lists[1].push_back(type);
		else if (Utils::String::EqualsIgnoreCase(shortName, query))
			lists[2].push_back(type);
	}
	const auto found = std::find_if(std::begin(lists), std::end(lists), [](const auto& list) { return !list.empty(); });
	if (found != std::end(lists))
	{
		const std::vector<ScriptTypeSource::TypeId>& matches = *found;
		const std::string count = std::to_string(matches.size());
		if (matches.size() == 1)
			return Report(source, matches.front());
		if (matches.size() <= 3)
		{
			std::string answer = "MULTIPLE: Query '" + query + "' matches " + count + " types. Showing all.\n\n";
			for (size_t i = 0; i < matches.size(); ++i)
				answer += "// === Type " + std::to_string(i + 1) + " of " + count + " ===\n" + Report(source, matches[i]) + (i + 1 < matches.size() ? "\n" : "");
			return answer;
		}
		std::string answer = "AMBIGUOUS: Query '" + query + "' matches " + count + " types. Re-query with the fully-qualified name:\n";
		for (ScriptTypeSource::TypeId type : matches)
			answer += "  " + source.GetFullName(type) + "\n";
		return answer;
	}

	if (types.empty())
		return "NOT_FOUND: Type '" + query + "' not found. Script engine has no loaded assemblies - open a project and build the script assembly first.";
	return "NOT_FOUND: Type '" + query + "' not found." + Suggestions(source, types, query) +
		" (Engine components live under 'Vorna.', user scripts under your project namespace.)";
}

} // namespace Vorna
