#include "Vorna/Utilities/WebAddress.h"

#include "Vorna/Utilities/StringUtils.h"

namespace Vorna {

bool IsWebAddress(std::string_view url)
{
	for (std::string_view scheme : { std::string_view("http://"), std::string_view("https://") })
	{
		if (url.size() > scheme.size() && Utils::String::EqualsIgnoreCase(url.substr(0, scheme.size()), scheme))
			return true;
	}
	return false;
}

std::string WithoutQuery(std::string_view url)
{
	return std::string(url.substr(0, url.find('?')));
}

} // namespace Vorna
