#include "Vorna/Script/ScriptCompilerCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Vorna {
namespace {

// A stand-in compiler that answers only white space.
std::filesystem::path BlankCompiler()
{
	const std::filesystem::path path = std::filesystem::temp_directory_path() / ("blank-mcs-" + std::to_string(::getpid()));
	std::ofstream(path) << "#!/bin/sh\nprintf ' \\n\\t\\r\\n'\n";
	std::filesystem::permissions(path, std::filesystem::perms::owner_all);
	return path;
}

TEST(ScriptCompilerCheck, ThreeOutcomes)
{
	const std::filesystem::path blank = BlankCompiler();
	struct Case
	{
		std::filesystem::path Compiler;
		ScriptCompilerStatus Status;
	};
	const Case cases[] = {
		{ "mcs", ScriptCompilerStatus::Found },
		{ "/bin/false", ScriptCompilerStatus::Missing },
		{ blank, ScriptCompilerStatus::Missing }, // white space only counts as no answer
		{ "/nonexistent/mcs", ScriptCompilerStatus::NotStarted },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Compiler.string());
		EXPECT_EQ(CheckScriptCompiler(c.Compiler).Status, c.Status);
	}
	EXPECT_NE(CheckScriptCompiler().Version.find("Mono C# compiler"), std::string::npos);
	std::filesystem::remove(blank);
}

} // namespace
} // namespace Vorna
