#include "Vorna/Core/CommandLineParser.h"

#include <algorithm>

namespace Vorna {

CommandLineParser::CommandLineParser(int argc, const char* const* argv, std::vector<std::string_view> flagOptions, bool enableSlashForm)
{
	if (argc > 1)
		m_Options.reserve(size_t(argc - 1));

	bool waitingForValue = false;
	for (int i = 1; i < argc; ++i)
	{
		const std::string_view argument = argv[i];

		if (argument.starts_with("--") && argument.find('=', 2) != std::string_view::npos)
		{
			const std::string_view text = argument.substr(2);
			const size_t equals = text.rfind('=');
			m_Options.push_back({ false, false, text.substr(0, equals), text.substr(equals + 1) });
			waitingForValue = false;
		}
		else if (argument.starts_with("-"))
		{
			const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
			m_Options.push_back({ false, false, name, {} });
			waitingForValue = std::find(flagOptions.begin(), flagOptions.end(), name) == flagOptions.end();
		}
		else if (enableSlashForm && argument.starts_with("/"))
		{
			const std::string_view text = argument.substr(1);
			const size_t colon = text.rfind(':');
			if (colon == std::string_view::npos)
				m_Options.push_back({ false, true, text, {} });
			else
				m_Options.push_back({ false, true, text.substr(0, colon), text.substr(colon + 1) });
			waitingForValue = false;
		}
		else if (waitingForValue)
		{
			m_Options.back().Value = argument;
			waitingForValue = false;
		}
		else
		{
			m_Options.push_back({ true, false, argument, {} });
		}
	}
}

std::vector<std::string_view> CommandLineParser::GetRawArgs() const
{
	std::vector<std::string_view> positional;
	for (const Opt& option : m_Options)
	{
		if (option.IsPositional)
			positional.push_back(option.Name);
	}
	return positional;
}

const CommandLineParser::Opt* CommandLineParser::FindOption(std::string_view name) const
{
	for (const Opt& option : m_Options)
	{
		if (!option.IsPositional && option.Name == name)
			return &option;
	}
	return nullptr;
}

std::string_view CommandLineParser::GetOpt(std::string_view name) const
{
	const Opt* option = FindOption(name);
	return option ? option->Value : std::string_view();
}

bool CommandLineParser::HaveOpt(std::string_view name) const
{
	return FindOption(name) != nullptr;
}

} // namespace Vorna
