// Script builds at project scale: a 50-script project built with xbuild through the script builder,
// clean (no outputs, solution written first) and incremental (one script touched). Wall time of
// whole builds, tool start included; each figure is the best of three.

#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/ScriptBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Vorna;
namespace fs = std::filesystem;

constexpr int ScriptCount = 50;

void WriteText(const fs::path& path, const std::string& text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

std::string ScriptText(int index, int revision)
{
	return fmt::format("namespace Bench {{ public class Script{0} : Vorna.Entity {{ public float Speed = {1}.0f; public int Count;\n"
		"  protected override void OnCreate() {{ for (int i = 0; i < 10; ++i) Count += i * {0}; Speed += Count; }} }} }}\n", index, revision);
}

template<typename Call>
double BestSeconds(int runs, Call&& call)
{
	double best = 1e30;
	for (int run = 0; run < runs; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		call();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	return best;
}

} // namespace

int main()
{
	const fs::path root = fs::temp_directory_path() / fmt::format("ScriptBuildBench-{}", getpid());
	fs::remove_all(root);
	const fs::path scripts = root / "Engine" / "PindoEditor" / "Resources" / "Scripts";
	setenv("OVERRIDE_SOLUTION_DIR", (root / "Engine").c_str(), 1);
	WriteText(root / "Core.cs", "namespace Vorna { public class Entity { public ulong ID; protected virtual void OnCreate() {} } }\n");
	fs::create_directories(scripts);
	ProcessInfo mcs;
	mcs.FilePath = "mcs";
	mcs.Arguments = { "-nologo", "-target:library", "-out:" + (scripts / "Vorna-ScriptCore.dll").string(), (root / "Core.cs").string() };
	if (ProcessHelper::WaitProcess(ProcessHelper::StartProcess(mcs)).ExitCode != 0)
	{
		fmt::print(stderr, "mcs could not build the script core\n");
		return 1;
	}

	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().Name = "Bench";
	project->GetConfig().ScriptAssemblyName = "Bench";
	project->GetConfig().ProjectDirectory = root / "Project";
	const fs::path source = root / "Project" / "Assets" / "Scripts" / "Source";
	for (int i = 0; i < ScriptCount; ++i)
		WriteText(source / fmt::format("Script{}.cs", i), ScriptText(i, 1));
	Project::SetActiveState(project, nullptr);

	bool failed = false;
	const double clean = BestSeconds(3, [&] {
		fs::remove_all(root / "Project" / "Assets" / "Scripts" / "Binaries");
		ScriptBuilder::RegenerateProjectScriptSolution(root / "Project");
		failed |= !ScriptBuilder::BuildScriptAssembly(project, BuildNotify::No, BuildRestore::Restore).Succeeded;
	});
	int revision = 2;
	const double incremental = BestSeconds(3, [&] {
		WriteText(source / "Script7.cs", ScriptText(7, revision++));
		failed |= !ScriptBuilder::BuildScriptAssembly(project, BuildNotify::No, BuildRestore::Restore).Succeeded;
	});
	const double upToDate = BestSeconds(3, [&] { failed |= !ScriptBuilder::BuildScriptAssembly(project, BuildNotify::No, BuildRestore::Restore).Succeeded; });

	Project::SetActiveState(nullptr, nullptr);
	fs::remove_all(root);
	if (failed)
	{
		fmt::print(stderr, "a build failed\n");
		return 1;
	}
	fmt::print("script build, {} scripts (xbuild)\n", ScriptCount);
	fmt::print("  clean build (solution written, no outputs): {:8.3f} s\n", clean);
	fmt::print("  incremental build (one script changed):     {:8.3f} s\n", incremental);
	fmt::print("  up-to-date build (nothing changed):         {:8.3f} s\n", upToDate);
	return 0;
}
