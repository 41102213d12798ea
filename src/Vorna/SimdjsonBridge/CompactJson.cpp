#include "Vorna/SimdjsonBridge/CompactJson.h"

#include <simdjson.h>

namespace SimdjsonBridge {

std::optional<std::string> CompactJson(std::string_view json)
{
	// A padded copy whose allocation failed is empty, and parsing it fails like bad text does.
	const simdjson::padded_string padded(json);
	simdjson::dom::parser parser;
	simdjson::dom::element root;
	if (json.empty() || padded.size() != json.size() || parser.parse(padded).get(root) != simdjson::SUCCESS)
		return std::nullopt;
	return simdjson::minify(root);
}

} // namespace SimdjsonBridge
