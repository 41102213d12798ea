#include "Vorna/Scene/EntityDomain.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/EnumNameTable.h"

namespace Vorna {

namespace {

constexpr EnumNameTable<EntityDomain, 3> s_DomainNames({ {
	{ EntityDomain::Client, "Client" },
	{ EntityDomain::Server, "Server" },
	{ EntityDomain::Both, "Both" },
} });

} // namespace

std::string_view EntityDomainToString(EntityDomain domain)
{
	const std::optional<std::string_view> name = s_DomainNames.NameOf(domain);
	VN_CORE_VERIFY(name.has_value());
	return *name;
}

std::optional<EntityDomain> EntityDomainFromString(std::string_view name)
{
	return s_DomainNames.ValueOf(name);
}

} // namespace Vorna
