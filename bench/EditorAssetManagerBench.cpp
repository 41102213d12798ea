// Opening a project with the editor asset manager, on asset folders of 1k, 5k and 20k small files:
// the first open (no registry file: every file is imported and the registry written) and a reopen
// (the registry is read, every entry checked against the folder, which is walked for new files;
// nothing changed, so the registry is not written). The reference is the least any opening must
// do: walk the folder and stat every file. A reopen should cost no more than the first open and
// no more than 6 times the reference. Opening must grow linearly with the number of files, so
// the 20k/5k ratio of our times should stay near 4.

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Vorna::EditorAssetManager;
using Vorna::Project;
using Vorna::Ref;

constexpr size_t FilesPerFolder = 100;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A project folder whose asset folder holds `fileCount` small script files, 100 to a folder.
fs::path MakeProject(const fs::path& root, size_t fileCount)
{
	const fs::path assets = root / "Assets";
	for (size_t i = 0; i < fileCount; i++)
	{
		const fs::path folder = assets / ("Folder" + std::to_string(i / FilesPerFolder));
		if (i % FilesPerFolder == 0)
			fs::create_directories(folder);
		std::ofstream(folder / ("Script" + std::to_string(i) + ".cs")) << "class Script" << i << " {}\n";
	}
	return root;
}

// Seconds to construct the manager for the project, and so open it.
double Open(const Ref<Project>& project)
{
	Project::SetActiveState(project, nullptr);
	const auto start = std::chrono::steady_clock::now();
	Ref<EditorAssetManager> manager = Ref<EditorAssetManager>::Create();
	const double seconds = SecondsSince(start);
	Project::SetActiveState(project, manager);
	manager->Shutdown();
	Project::SetActiveState(nullptr, nullptr);
	return seconds;
}

// The reference: a walk of the asset folder that stats every file.
double WalkAndStat(const fs::path& assets, size_t& files)
{
	const auto start = std::chrono::steady_clock::now();
	files = 0;
	for (const auto& entry : fs::recursive_directory_iterator(assets))
	{
		struct stat status{};
		if (::stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
			files++;
	}
	return SecondsSince(start);
}

struct Result
{
	double FirstOpen = 0.0;
	double Reopen = 0.0;
	double Reference = 0.0;
};

Result Measure(const fs::path& base, size_t fileCount)
{
	const fs::path root = MakeProject(base / ("Project" + std::to_string(fileCount)), fileCount);
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = root;

	Result result;
	result.FirstOpen = Open(project);
	result.Reopen = Open(project);
	size_t files = 0;
	result.Reference = WalkAndStat(root / "Assets", files);
	// The registry file is in the folder too.
	if (files != fileCount + 1)
		std::printf("warning: the reference walk found %zu files, expected %zu\n", files, fileCount + 1);
	return result;
}

} // namespace

int main()
{
	const fs::path base = fs::temp_directory_path() / ("EditorAssetManagerBench-" + std::to_string(getpid()));
	fs::remove_all(base);

	std::printf("%8s %14s %14s %16s %12s %13s\n", "files", "first open ms", "reopen ms", "walk+stat ms", "reopen/walk", "reopen/first");
	Result results[3];
	const size_t counts[3] = { 1000, 5000, 20000 };
	for (size_t i = 0; i < 3; i++)
	{
		results[i] = Measure(base, counts[i]);
		std::printf("%8zu %14.1f %14.1f %16.1f %12.1f %13.2f\n", counts[i], results[i].FirstOpen * 1e3, results[i].Reopen * 1e3,
			results[i].Reference * 1e3, results[i].Reopen / results[i].Reference, results[i].Reopen / results[i].FirstOpen);
	}
	std::printf("20k/5k: first open %.2f, reopen %.2f, walk+stat %.2f (linear growth is 4)\n",
		results[2].FirstOpen / results[1].FirstOpen, results[2].Reopen / results[1].Reopen, results[2].Reference / results[1].Reference);

	Vorna::AssetImporter::Shutdown();
	fs::remove_all(base);
	return 0;
}
