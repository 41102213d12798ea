#pragma once

#include <filesystem>
#include <string>

namespace Vorna {

struct ReadDocArgs;
struct SearchDocsArgs;

// The agent knowledge base: Markdown topics under "<engine root>/Resources/AgentDocs", looked up on
// every call. A topic is a file's path below that folder without its ".md" ("components/Camera").
// Main thread.
class DocsQueryTools
{
public:
	// The topics that pass every given filter (at least one is needed), one a line in path order,
	// capped at `maxResults` (200 below 1); an "ERROR: " text for a missing filter, an unknown
	// category or a missing folder.
	static std::string SearchDocs(const SearchDocsArgs& args);
	// The index for an empty topic, else the topic's text; NOT_FOUND with up to three close topics
	// when it names none.
	static std::string ReadDoc(const ReadDocArgs& args);
	// Whether the topic names a file of the knowledge base.
	static bool HasDoc(const std::string& topic);

	// The same over the knowledge base at `root`.
	static std::string SearchDocsIn(const std::filesystem::path& root, const SearchDocsArgs& args);
	static std::string ReadDocIn(const std::filesystem::path& root, const ReadDocArgs& args);
	static bool HasDocIn(const std::filesystem::path& root, const std::string& topic);
};

} // namespace Vorna
