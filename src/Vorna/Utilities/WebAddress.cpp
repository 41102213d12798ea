#include "Vorna/Utilities/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace Vorna {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix)
{
	return text.size() >= lowerPrefix.size() && std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
		[](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

} // namespace

bool IsWebAddress(std::string_view url)
{
	for (std::string_view scheme : { std::string_view("http://"), std::string_view("https://") })
	{
		if (url.size() > scheme.size() && StartsWithNoCase(url, scheme))
			return true;
	}
	return false;
}

std::string WithoutQuery(std::string_view url)
{
	return std::string(url.substr(0, url.find('?')));
}

} // namespace Vorna
