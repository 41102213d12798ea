#pragma once

#include <locale>
#include <string>

namespace Vorna::TestSupport {

// A German-style number format (decimal comma, "." between thousands). No German locale is
// generated on the build machines, so tests install this facet on the classic locale instead.
struct CommaNumpunct : std::numpunct<char>
{
	char do_decimal_point() const override { return ','; }
	char do_thousands_sep() const override { return '.'; }
	std::string do_grouping() const override { return "\3"; }
};

// Makes the comma format the process's global C++ locale, which is what yaml-cpp's own number
// formatting follows, for the object's lifetime.
class ScopedCommaLocale
{
public:
	ScopedCommaLocale() : m_Previous(std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct))) {}
	~ScopedCommaLocale() { std::locale::global(m_Previous); }

	ScopedCommaLocale(const ScopedCommaLocale&) = delete;
	ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

private:
	std::locale m_Previous;
};

} // namespace Vorna::TestSupport
