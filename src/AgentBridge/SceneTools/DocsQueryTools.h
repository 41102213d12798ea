#pragma once

#include <string>

namespace Vorna {

struct ReadDocArgs;
struct SearchDocsArgs;

// The agent knowledge base: markdown topics under the engine's agent documentation folder. Main thread.
class DocsQueryTools
{
public:
	static std::string SearchDocs(const SearchDocsArgs& args);
	static std::string ReadDoc(const ReadDocArgs& args);
};

} // namespace Vorna
