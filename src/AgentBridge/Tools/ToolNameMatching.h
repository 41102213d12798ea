#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

struct ToolDefinition;

// The registry's tools by name, in name order (the order of the tool list and of equal suggestions).
using ToolMap = std::map<std::string, ToolDefinition, std::less<>>;

// The name without the first client prefix it carries ("tool_", "harness_", "mcp_", "function_",
// tried in that order, only when something follows it); empty when it carries none.
std::string StripLenientPrefix(const std::string& name);

// The text's ASCII letters and digits, letters lower-cased; everything else dropped.
std::string NormaliseForFuzzy(std::string_view text);

// Up to three registered names close to `query`, best first: edit distance of the normalised
// names, 5 less when one contains the other, at most max(length / 3, 4). None for a query without
// letters or digits.
std::vector<std::string> FindSimilarTools(std::string_view query, const ToolMap& tools);

} // namespace Vorna
