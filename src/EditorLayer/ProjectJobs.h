#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Vorna {

// How far a project job has come, shared with the overlay that shows it.
struct ProjectJobProgress
{
	std::atomic<float> Fraction = 0.0f; // 0 to 1
};

// What a finished project job came to. `Path` is the archive an export wrote, or the project file
// that a save-as or an import made; `Name` the new project's name (empty for an export).
struct ProjectJobResult
{
	bool Success = false;
	std::string Message;
	std::filesystem::path Path;
	std::string Name;
};

// One project operation on a thread of its own. The job publishes its result with the finished
// flag (release), so the owner reads the result only after IsFinished() has returned true.
// Destroying the job joins its thread.
class ProjectJob
{
public:
	using Work = std::function<ProjectJobResult(ProjectJobProgress& progress)>;

	~ProjectJob();
	ProjectJob(const ProjectJob&) = delete;
	ProjectJob& operator=(const ProjectJob&) = delete;

	bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
	// The result, moved out; only after IsFinished().
	ProjectJobResult TakeResult();
	std::shared_ptr<const ProjectJobProgress> GetProgress() const { return m_Progress; }
	// Waits for the thread (tests and shutdown).
	void Wait();

	// Runs `work` on a new thread; an exception it throws becomes a failed result.
	static std::unique_ptr<ProjectJob> Run(Work work);
	// A job that failed before it started: finished at once, with `message`.
	static std::unique_ptr<ProjectJob> Failed(std::string message);

private:
	ProjectJob() = default;

	std::shared_ptr<ProjectJobProgress> m_Progress = std::make_shared<ProjectJobProgress>();
	ProjectJobResult m_Result;
	std::atomic<bool> m_Finished = false;
	std::thread m_Thread;
};

// Copies the project folder `sourceDirectory` to `destinationDirectory` (which must not exist),
// renames the project file `projectFileName` to "<newName>.vproj" and gives the project that name.
// A copy that fails is removed again.
std::unique_ptr<ProjectJob> StartSaveProjectAsJob(const std::filesystem::path& sourceDirectory, const std::string& projectFileName,
	const std::filesystem::path& destinationDirectory, const std::string& newName);

// Packs the project folder into the zip archive `outputZipPath`, the folder as the archive's top entry.
std::unique_ptr<ProjectJob> StartExportProjectJob(const std::filesystem::path& projectDirectory, const std::string& projectName,
	const std::filesystem::path& outputZipPath);

// Unpacks a project archive into `folder`/`name`: the archive's project (the folder holding its one
// ".vproj" file) becomes that folder, its project file "<name>.vproj" and its name `name`. An archive
// with an entry that would land outside the destination (an absolute name, a parent step, a link) is
// refused before anything is written; a failure leaves nothing behind.
std::unique_ptr<ProjectJob> StartImportProjectJob(const std::filesystem::path& archive, const std::string& name, const std::filesystem::path& folder);

// The first entry of the archive that could land outside the folder it is unpacked into: an
// absolute name, a ".." step or a symbolic link. Empty when every entry is safe; `error` is set
// when the archive cannot be listed.
std::string FindUnsafeArchiveEntry(const std::filesystem::path& archive, std::string& error);

// Gives the project file at `path` the project name `name`. False when it could not be rewritten.
bool RenameProjectInFile(const std::filesystem::path& path, const std::string& name);

} // namespace Vorna
