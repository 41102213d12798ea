#include "Vorna/Script/ScriptSolutionWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Project/ProjectConfig.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CSharpProjectType = "FAE04EC0-301F-11D3-BF4B-00C04F79EFBC";

std::string EscapeXml(std::string_view text)
{
	std::string escaped;
	escaped.reserve(text.size());
	for (char c : text)
	{
		switch (c)
		{
			case '&': escaped += "&amp;"; break;
			case '<': escaped += "&lt;"; break;
			case '>': escaped += "&gt;"; break;
			case '"': escaped += "&quot;"; break;
			case '\'': escaped += "&apos;"; break;
			default: escaped += c; break;
		}
	}
	return escaped;
}

uint64_t Fnv1a64(std::string_view text, uint64_t seed)
{
	uint64_t hash = seed;
	for (unsigned char c : text)
	{
		hash ^= c;
		hash *= 0x100000001b3ull;
	}
	return hash;
}

// The same assembly name always gets the same project GUID, so regenerating the solution does not
// change what IDEs remember about the project.
std::string ProjectGuid(std::string_view assemblyName)
{
	const uint64_t high = Fnv1a64(assemblyName, 0xcbf29ce484222325ull);
	const uint64_t low = Fnv1a64(assemblyName, high);
	return fmt::format("{:08X}-{:04X}-{:04X}-{:04X}-{:012X}", static_cast<uint32_t>(high >> 32), static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high),
		static_cast<uint16_t>(low >> 48), low & 0xFFFFFFFFFFFFull);
}

fs::path Absolute(const fs::path& path)
{
	std::error_code error;
	fs::path absolute = fs::absolute(path, error);
	return (error ? path : absolute).lexically_normal();
}

std::string RelativeTo(const fs::path& target, const fs::path& base)
{
	fs::path relative = Absolute(target).lexically_relative(Absolute(base));
	return relative.empty() ? Absolute(target).generic_string() : relative.generic_string();
}

std::string MakeCSharpProject(const ProjectConfig& config, const fs::path& clientFolder, const fs::path& engineRoot)
{
	const std::string name = EscapeXml(ScriptSolutionWriter::GetAssemblyName(config));
	const fs::path coreAssembly = engineRoot / "Resources" / "Scripts" / "Vorna-ScriptCore.dll";
	std::string outputPath = RelativeTo(config.ProjectDirectory / config.ScriptModulePath, clientFolder);
	if (outputPath.empty() || outputPath.back() != '/')
		outputPath += '/';

	std::string compileItems;
	for (const fs::path& source : ScriptSolutionWriter::ListScriptSources(config))
		compileItems += fmt::format("    <Compile Include=\"{}\" />\n", EscapeXml(RelativeTo(source, clientFolder)));

	return fmt::format(
		"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
		"<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
		"  <PropertyGroup>\n"
		"    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>\n"
		"    <Platform Condition=\" '$(Platform)' == '' \">AnyCPU</Platform>\n"
		"    <ProjectGuid>{{{0}}}</ProjectGuid>\n"
		"    <OutputType>Library</OutputType>\n"
		"    <RootNamespace>{1}</RootNamespace>\n"
		"    <AssemblyName>{1}</AssemblyName>\n"
		"    <TargetFrameworkVersion>v4.5</TargetFrameworkVersion>\n"
		"    <AllowUnsafeBlocks>true</AllowUnsafeBlocks>\n"
		"    <OutputPath>{2}</OutputPath>\n"
		"    <AppendTargetFrameworkToOutputPath>false</AppendTargetFrameworkToOutputPath>\n"
		"  </PropertyGroup>\n"
		"  <PropertyGroup Condition=\" '$(Configuration)' == 'Debug' \">\n"
		"    <DebugSymbols>true</DebugSymbols>\n"
		"    <DebugType>full</DebugType>\n"
		"    <Optimize>false</Optimize>\n"
		"    <DefineConstants>DEBUG;TRACE</DefineConstants>\n"
		"  </PropertyGroup>\n"
		"  <PropertyGroup Condition=\" '$(Configuration)' == 'Release' \">\n"
		"    <DebugType>pdbonly</DebugType>\n"
		"    <Optimize>true</Optimize>\n"
		"    <DefineConstants>TRACE</DefineConstants>\n"
		"  </PropertyGroup>\n"
		"  <ItemGroup>\n"
		"    <Reference Include=\"System\" />\n"
		"    <Reference Include=\"System.Core\" />\n"
		"    <Reference Include=\"Vorna-ScriptCore\">\n"
		"      <HintPath>{3}</HintPath>\n"
		"      <Private>False</Private>\n"
		"    </Reference>\n"
		"  </ItemGroup>\n"
		"  <ItemGroup>\n"
		"{4}"
		"  </ItemGroup>\n"
		"  <Import Project=\"$(MSBuildToolsPath)/Microsoft.CSharp.targets\" />\n"
		"</Project>\n",
		ProjectGuid(ScriptSolutionWriter::GetAssemblyName(config)), name, EscapeXml(outputPath), EscapeXml(Absolute(coreAssembly).string()), compileItems);
}

std::string MakeSolution(const ProjectConfig& config, const fs::path& csharpProject)
{
	const std::string name = ScriptSolutionWriter::GetAssemblyName(config);
	const std::string guid = ProjectGuid(name);
	// Solutions name their projects with backslashes on every platform.
	std::string projectPath = RelativeTo(csharpProject, config.ProjectDirectory);
	std::replace(projectPath.begin(), projectPath.end(), '/', '\\');
	return fmt::format(
		"\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
		"# Visual Studio Version 17\r\n"
		"VisualStudioVersion = 17.0.31903.59\r\n"
		"MinimumVisualStudioVersion = 10.0.40219.1\r\n"
		"Project(\"{{{0}}}\") = \"{1}\", \"{2}\", \"{{{3}}}\"\r\n"
		"EndProject\r\n"
		"Global\r\n"
		"\tGlobalSection(SolutionConfigurationPlatforms) = preSolution\r\n"
		"\t\tDebug|Any CPU = Debug|Any CPU\r\n"
		"\t\tRelease|Any CPU = Release|Any CPU\r\n"
		"\tEndGlobalSection\r\n"
		"\tGlobalSection(ProjectConfigurationPlatforms) = postSolution\r\n"
		"\t\t{{{3}}}.Debug|Any CPU.ActiveCfg = Debug|Any CPU\r\n"
		"\t\t{{{3}}}.Debug|Any CPU.Build.0 = Debug|Any CPU\r\n"
		"\t\t{{{3}}}.Release|Any CPU.ActiveCfg = Release|Any CPU\r\n"
		"\t\t{{{3}}}.Release|Any CPU.Build.0 = Release|Any CPU\r\n"
		"\tEndGlobalSection\r\n"
		"EndGlobal\r\n",
		CSharpProjectType, name, projectPath, guid);
}

} // namespace

std::string ScriptSolutionWriter::GetAssemblyName(const ProjectConfig& config)
{
	if (!config.ScriptAssemblyName.empty())
		return config.ScriptAssemblyName;
	if (!config.Name.empty())
		return config.Name;
	return Absolute(config.ProjectDirectory).filename().string();
}

std::vector<fs::path> ScriptSolutionWriter::ListScriptSources(const ProjectConfig& config)
{
	std::vector<fs::path> sources;
	const fs::path sourceFolder = Absolute(config.ProjectDirectory / config.AssetDirectory / "Scripts" / "Source");
	std::error_code error;
	for (fs::recursive_directory_iterator it(sourceFolder, error), end; !error && it != end; it.increment(error))
	{
		if (it->is_regular_file(error) && it->path().extension() == ".cs")
			sources.push_back(it->path());
	}
	std::sort(sources.begin(), sources.end());
	return sources;
}

bool ScriptSolutionWriter::Write(const ProjectConfig& config, const fs::path& engineRoot)
{
	const std::string name = GetAssemblyName(config);
	const fs::path clientFolder = config.ProjectDirectory / config.ScriptClientProjectPath;
	const fs::path csharpProject = clientFolder / (name + ".csproj");
	const fs::path solution = config.ProjectDirectory / (name + ".sln");

	if (std::error_code error = WriteFileAtomically(csharpProject, MakeCSharpProject(config, clientFolder, engineRoot)))
	{
		VN_CORE_ERROR_TAG("ScriptBuilder", "Could not write {}: {}", csharpProject.string(), error.message());
		return false;
	}
	if (std::error_code error = WriteFileAtomically(solution, MakeSolution(config, csharpProject)))
	{
		VN_CORE_ERROR_TAG("ScriptBuilder", "Could not write {}: {}", solution.string(), error.message());
		return false;
	}
	VN_CORE_INFO_TAG("ScriptBuilder", "Wrote script solution {} ({} sources)", solution.string(), ListScriptSources(config).size());
	return true;
}

} // namespace Vorna
