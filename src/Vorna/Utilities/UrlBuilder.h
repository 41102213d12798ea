#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vorna {

// Builds an address from a base, path segments, query parameters and a fragment. Every piece but
// the base is percent-encoded (all bytes except A-Z a-z 0-9 - . _ ~), so no value can change the
// address's structure. A local value owned by one thread.
class UrlBuilder
{
public:
	// The base is taken as it is, not encoded.
	explicit UrlBuilder(std::string baseUrl) : m_Url(std::move(baseUrl)) {}

	// Appends one encoded path segment ("a/b" becomes "a%2Fb"); an empty segment changes nothing.
	UrlBuilder& AppendPath(std::string_view segment);
	// Appends "name=value"; names may repeat and keep their order.
	UrlBuilder& AddParam(std::string_view name, std::string_view value);
	UrlBuilder& AddParam(std::string_view name, const char* value) { return AddParam(name, std::string_view(value)); }
	UrlBuilder& AddParam(std::string_view name, int64_t value);
	UrlBuilder& AddParam(std::string_view name, int value) { return AddParam(name, int64_t(value)); }
	UrlBuilder& AddParam(std::string_view name, bool value);
	// Sets the fragment (an empty one still gives a trailing "#"), replacing an earlier one.
	UrlBuilder& SetFragment(std::string_view fragment);

	// base + segments, then "?" and the parameters joined by "&" when there are any, then "#" and
	// the fragment when one was set.
	std::string Build() const;

	// The text percent-encoded; unchanged when libcurl cannot be initialised.
	static std::string PercentEncode(std::string_view text);

private:
	std::string m_Url;
	std::vector<std::pair<std::string, std::string>> m_Params;
	std::string m_Fragment;
	bool m_HasFragment = false;
};

} // namespace Vorna
