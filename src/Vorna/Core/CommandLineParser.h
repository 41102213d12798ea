#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// Splits a process's argument vector into named options ("--name=value", "-name value",
// optionally "/name:value") and positional arguments. Names and values are views into the
// argument strings, which must outlive the parser.
class CommandLineParser
{
public:
	struct Opt
	{
		bool IsPositional = false;
		bool IsSlashForm = false;
		std::string_view Name;  // without dashes or slash; the whole text for a positional argument
		std::string_view Value; // empty when the option has none
	};

	// `flagOptions` name options that never take a value, so the argument after them stays positional.
	CommandLineParser(int argc, const char* const* argv, std::vector<std::string_view> flagOptions, bool enableSlashForm);

	// Every positional argument, in command-line order.
	std::vector<std::string_view> GetRawArgs() const;
	// Value of the first option with that name; empty when absent or valueless.
	std::string_view GetOpt(std::string_view name) const;
	bool HaveOpt(std::string_view name) const;
	// The option's value read as a whole unsigned decimal number of type T; `fallback` when the option is
	// absent, its value is not such a number (or does not fit T), or the number is below `smallest`.
	template<std::unsigned_integral T>
	T GetNumber(std::string_view name, T fallback, T smallest = 0) const
	{
		const std::string_view text = GetOpt(name);
		T value = 0;
		const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
		const bool whole = !text.empty() && error == std::errc() && end == text.data() + text.size();
		return whole && value >= smallest ? value : fallback;
	}

	const std::vector<Opt>& GetOptions() const { return m_Options; }

private:
	const Opt* FindOption(std::string_view name) const;

	std::vector<Opt> m_Options;
};

} // namespace Vorna
