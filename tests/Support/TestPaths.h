#pragma once

#include <filesystem>

// Where tests and benchmarks find their files. Defined in a file the build generates, so that only
// that one unit carries the paths of the checkout and its build folder: every other unit compiles
// the same in any clone and is shared through the compiler cache.
namespace Vorna::TestSupport {

// The tests folder of the source tree (golden files, fixtures).
std::filesystem::path TestsSourceDirectory();
// The engine's resources folder of the source tree ("resources").
std::filesystem::path ResourcesSourceDirectory();
// The folder of damaged scene files the build makes for the round-trip test.
std::filesystem::path SceneCorpusDirectory();
// The built editor program, with its engine root ("Data") beside it.
std::filesystem::path EditorProgramPath();
// The crash host program, which installs the crash dump writer and misbehaves on request.
std::filesystem::path CrashHostProgramPath();
// The tools folder of the source tree (the dataset checker).
std::filesystem::path ToolsSourceDirectory();
// The Python of the registry packages' environment (".deps/venv"), which has pyarrow.
std::filesystem::path DepsPythonPath();
// The node_modules folder of the stock MCP TypeScript client (".deps/mcp-client/node_modules").
std::filesystem::path McpClientModulesPath();
// The build tree's folder of Tessel's managed half (Tessel.Managed.dll).
std::filesystem::path TesselManagedDirectory();
// The build tree's folder of the engine's managed core assembly (Vorna-ScriptCore.dll).
std::filesystem::path ScriptCoreDirectory();

} // namespace Vorna::TestSupport
