#include "Vorna/Utilities/UrlBuilder.h"

#include "Vorna/Utilities/CurlGlobal.h"

#include <curl/curl.h>

#include <fmt/format.h>

namespace Vorna {

std::string UrlBuilder::PercentEncode(std::string_view text)
{
	// libcurl measures a zero length with strlen, which a view need not allow.
	if (text.empty() || !EnsureCurlGlobal())
		return std::string(text);
	char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()));
	if (!escaped)
		return std::string(text);
	std::string result(escaped);
	curl_free(escaped);
	return result;
}

UrlBuilder& UrlBuilder::AppendPath(std::string_view segment)
{
	const std::string encoded = PercentEncode(segment);
	if (encoded.empty())
		return *this;

	const bool urlEndsWithSlash = !m_Url.empty() && m_Url.back() == '/';
	if (urlEndsWithSlash && encoded.front() == '/')
		m_Url.pop_back();
	else if (!urlEndsWithSlash && encoded.front() != '/')
		m_Url += '/';
	m_Url += encoded;
	return *this;
}

UrlBuilder& UrlBuilder::AddParam(std::string_view name, std::string_view value)
{
	m_Params.emplace_back(PercentEncode(name), PercentEncode(value));
	return *this;
}

UrlBuilder& UrlBuilder::AddParam(std::string_view name, int64_t value)
{
	m_Params.emplace_back(PercentEncode(name), std::to_string(value));
	return *this;
}

UrlBuilder& UrlBuilder::AddParam(std::string_view name, bool value)
{
	m_Params.emplace_back(PercentEncode(name), value ? "true" : "false");
	return *this;
}

UrlBuilder& UrlBuilder::SetFragment(std::string_view fragment)
{
	m_Fragment = PercentEncode(fragment);
	m_HasFragment = true;
	return *this;
}

std::string UrlBuilder::Build() const
{
	std::string url = m_Url;
	for (size_t i = 0; i < m_Params.size(); i++)
		url += fmt::format("{}{}={}", i == 0 ? '?' : '&', m_Params[i].first, m_Params[i].second);
	if (m_HasFragment)
		url += "#" + m_Fragment;
	return url;
}

} // namespace Vorna
