#include "AgentBridge/SceneTools/DocsQueryTools.h"

#include "AgentBridge/Tools/DocsCategoryRegistry.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr int DefaultSearchCap = 200;
// Scoring suggestions costs the topic's length times each candidate's; an agent's topic is a short
// name, so anything longer is answered without the pass.
constexpr size_t MaxSuggestedTopicLength = 256;
constexpr const char* ReadDocHint = " Call read_doc(\"\") for the index, or search_docs to discover topics.";

// Empty when the program has no engine root beside it; such a folder exists nowhere.
fs::path DocsRoot()
{
	const fs::path engineRoot = FileSystem::TryGetEngineRoot();
	return engineRoot.empty() ? fs::path() : engineRoot / "Resources" / "AgentDocs";
}

bool IsDirectory(const fs::path& path)
{
	std::error_code error;
	return !path.empty() && fs::is_directory(path, error);
}

bool ExistsAsAnything(const fs::path& path)
{
	std::error_code error;
	return fs::exists(fs::symlink_status(path, error));
}

// The whole file; empty when it does not open.
std::string ReadWholeFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return {};
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// A topic that is absolute or climbs with ".." could name any file on the machine.
bool LeavesRoot(const std::string& topic)
{
	const fs::path path(topic);
	if (path.has_root_path())
		return true;
	return std::any_of(path.begin(), path.end(), [](const fs::path& element) { return element == ".."; });
}

std::string WithoutMdSuffix(const std::string& text) { return text.ends_with(".md") ? text.substr(0, text.size() - 3) : text; }

// The direct subfolders of the root, in path order.
std::vector<fs::path> SubfoldersInOrder(const fs::path& root)
{
	std::vector<fs::path> folders;
	std::error_code error;
	for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
	{
		std::error_code statusError;
		if (it->is_directory(statusError))
			folders.push_back(it->path());
	}
	std::sort(folders.begin(), folders.end());
	return folders;
}

std::optional<fs::path> ResolveTopic(const fs::path& root, const std::string& topic)
{
	if (topic.empty() || root.empty() || LeavesRoot(topic))
		return std::nullopt;
	const fs::path direct = root / (WithoutMdSuffix(topic) + ".md");
	if (ExistsAsAnything(direct))
		return direct;
	if (!IsDirectory(root))
		return std::nullopt;

	std::string fileName = fs::path(topic).filename().string();
	if (!fileName.ends_with(".md"))
		fileName += ".md";
	for (const fs::path& folder : SubfoldersInOrder(root))
		if (ExistsAsAnything(folder / fileName))
			return folder / fileName;
	return std::nullopt;
}

// Every topic path below the root in path order: regular files (through links) ending exactly in
// ".md", at any depth; linked folders are not entered.
std::vector<std::string> CollectTopics(const fs::path& root)
{
	std::vector<std::string> topics;
	if (!IsDirectory(root))
		return topics;
	std::error_code error;
	for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
	{
		std::error_code statusError;
		if (!it->is_regular_file(statusError) || it->path().extension() != ".md")
			continue;
		topics.push_back(WithoutMdSuffix(it->path().lexically_relative(root).generic_string()));
	}
	std::sort(topics.begin(), topics.end());
	return topics;
}

std::string_view Stem(std::string_view topicPath)
{
	const size_t slash = topicPath.rfind('/');
	return slash == std::string_view::npos ? topicPath : topicPath.substr(slash + 1);
}

std::string_view Category(std::string_view topicPath)
{
	const size_t slash = topicPath.find('/');
	return slash == std::string_view::npos ? std::string_view() : topicPath.substr(0, slash);
}

// Lower is closer; an exact stem (ignoring case) is always the best.
int SuggestionScore(const std::string& topic, const std::string& candidate)
{
	namespace S = Utils::String;
	int score = int(S::EditDistanceIgnoreCase(topic, candidate));
	if (S::ContainsIgnoreCase(candidate, topic) || S::ContainsIgnoreCase(topic, candidate))
		score -= 5;
	if (candidate.find('/') != std::string::npos)
	{
		const std::string_view stem = Stem(candidate);
		if (S::EqualsIgnoreCase(topic, stem))
			return -10;
		score = std::min(score, int(S::EditDistanceIgnoreCase(topic, stem)));
	}
	return score;
}

// Up to three topic paths close enough to `topic`, best first.
std::vector<std::string> Suggestions(const fs::path& root, const std::string& topic)
{
	struct Scored
	{
		int Score;
		std::string Path;
	};
	std::vector<Scored> scored;
	for (std::string& candidate : CollectTopics(root))
		scored.push_back({ SuggestionScore(topic, candidate), std::move(candidate) });
	std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.Score < b.Score; });

	const int threshold = std::max(int(topic.size() / 2), 5);
	std::vector<std::string> kept;
	for (size_t index = 0; index < scored.size() && index < 3; ++index)
		if (scored[index].Score <= threshold)
			kept.push_back(scored[index].Path);
	return kept;
}

// "'a'", "'a', or 'b'", "'a', 'b', or 'c'".
std::string JoinQuotedWithOr(const std::vector<std::string>& items)
{
	std::string joined;
	for (size_t index = 0; index < items.size(); ++index)
	{
		if (index > 0)
			joined += index + 1 == items.size() ? ", or " : ", ";
		joined += "'" + items[index] + "'";
	}
	return joined;
}

std::string TopicNotFound(const fs::path& root, const std::string& topic)
{
	std::string reply = "NOT_FOUND: Topic '" + topic + "' not found.";
	if (topic.size() <= MaxSuggestedTopicLength)
		if (const std::vector<std::string> suggestions = Suggestions(root, topic); !suggestions.empty())
			reply += " Did you mean: " + JoinQuotedWithOr(suggestions) + "?";
	return reply + ReadDocHint;
}

std::string ReadIndex(const fs::path& root)
{
	const fs::path index = root / "index.md";
	if (root.empty() || !ExistsAsAnything(index))
		return "ERROR: AgentDocs index.md not found at " + index.string();
	std::string text = ReadWholeFile(index);
	if (text.empty())
		return "ERROR: Could not open AgentDocs index.md at " + index.string();
	return text;
}

std::string NoFilterError()
{
	return "ERROR: search_docs requires at least one filter (namePattern / categories / pathPrefix). Examples: categories=[\"patterns\"] to "
		   "list workflow recipes; namePattern=\"camera\" to find docs mentioning cameras; pathPrefix=\"components/\" for every component "
		   "doc.";
}

std::string UnknownCategoryError(const std::string& entry)
{
	std::string valid;
	for (const std::string_view category : DocsCategoryRegistry::k_Categories)
		valid += (valid.empty() ? "" : ", ") + std::string(category);
	return "ERROR: Unknown docs category '" + entry + "'. Valid: " + valid + ".";
}

} // namespace

std::string DocsQueryTools::SearchDocs(const SearchDocsArgs& args) { return SearchDocsIn(DocsRoot(), args); }

std::string DocsQueryTools::ReadDoc(const ReadDocArgs& args) { return ReadDocIn(DocsRoot(), args); }

bool DocsQueryTools::HasDoc(const std::string& topic) { return HasDocIn(DocsRoot(), topic); }

std::string DocsQueryTools::SearchDocsIn(const fs::path& root, const SearchDocsArgs& args)
{
	const bool byName = args.namePattern && !args.namePattern->empty();
	const bool byCategory = args.categories && !args.categories->empty();
	if (!byName && !byCategory && !args.pathPrefix)
		return NoFilterError();

	std::vector<std::string_view> categories;
	if (byCategory)
		for (const std::string& entry : *args.categories)
		{
			const std::optional<std::string_view> category = DocsCategoryRegistry::Canonicalize(entry);
			if (!category)
				return UnknownCategoryError(entry);
			categories.push_back(*category);
		}
	if (!IsDirectory(root))
		return "ERROR: AgentDocs directory not found at " + root.string();

	const size_t cap = args.maxResults < 1 ? DefaultSearchCap : size_t(args.maxResults);
	std::string reply;
	size_t matches = 0;
	for (const std::string& topic : CollectTopics(root))
	{
		if (byCategory && std::find(categories.begin(), categories.end(), Category(topic)) == categories.end())
			continue;
		if (args.pathPrefix && !topic.starts_with(*args.pathPrefix))
			continue;
		if (byName && !Utils::String::ContainsIgnoreCase(Stem(topic), *args.namePattern))
			continue;
		if (++matches <= cap)
			reply += topic + "\n";
	}
	if (matches == 0)
		return "No docs matched the given filters.";
	if (matches > cap)
	{
		const size_t left = matches - cap;
		reply += "... " + std::to_string(left) + " doc" + (left == 1 ? "" : "s")
			+ " truncated; refine filters (namePattern / categories / pathPrefix) or raise maxResults (default 200).\n";
	}
	return reply;
}

std::string DocsQueryTools::ReadDocIn(const fs::path& root, const ReadDocArgs& args)
{
	if (args.topic.empty())
		return ReadIndex(root);
	const std::optional<fs::path> file = ResolveTopic(root, args.topic);
	if (!file)
		return TopicNotFound(root, args.topic);
	std::string text = ReadWholeFile(*file);
	if (text.empty())
		return "ERROR: Could not open doc file: " + file->string();
	return text;
}

bool DocsQueryTools::HasDocIn(const fs::path& root, const std::string& topic) { return ResolveTopic(root, topic).has_value(); }

} // namespace Vorna
