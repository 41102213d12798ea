#include "Vorna/Editor/Docs.h"

#include "Vorna/Platform/ProcessHelper.h"

namespace Vorna::Docs {

namespace {

std::string s_BaseUrl = "https://docs.pindoeditor.dev";

std::string_view TrimSlashes(std::string_view text)
{
	while (text.starts_with('/'))
		text.remove_prefix(1);
	while (text.ends_with('/'))
		text.remove_suffix(1);
	return text;
}

} // namespace

void SetBaseUrl(std::string_view url)
{
	while (url.ends_with('/'))
		url.remove_suffix(1);
	s_BaseUrl = std::string(url);
}

const std::string& GetBaseUrl()
{
	return s_BaseUrl;
}

std::string GetUrl(std::string_view page)
{
	return s_BaseUrl + "/" + std::string(Version) + "/" + std::string(TrimSlashes(page));
}

bool Open(std::string_view page)
{
	return ProcessHelper::ShellLaunch(GetUrl(page)) != -1;
}

} // namespace Vorna::Docs
