#include "Vorna/CrashReporter/CrashReport.h"

#include "Vorna/Platform/Platform.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* DefaultVersion = "2026.1";

// The supervisor reports its own failures on standard error: it runs no log of its own.
void ReportError(const std::string& text)
{
	Platform::WriteDebugTrace("[Crash] " + text + "\n");
}

std::tm LocalTimeNow()
{
	const std::time_t now = std::time(nullptr);
	std::tm local {};
	localtime_r(&now, &local);
	return local;
}

// The whole content of an open file; false on a read error.
bool ReadAll(int fd, std::string& content)
{
	char buffer[64 * 1024];
	for (;;)
	{
		const ssize_t count = ::read(fd, buffer, sizeof(buffer));
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return count == 0;
		content.append(buffer, static_cast<size_t>(count));
	}
}

bool WriteAll(int fd, std::string_view content)
{
	while (!content.empty())
	{
		const ssize_t written = ::write(fd, content.data(), content.size());
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return false;
		content.remove_prefix(static_cast<size_t>(written));
	}
	return true;
}

// Copies a regular file to a new file, refusing symbolic links at either end and an existing
// target; a text file is redacted on the way when asked (binary files are copied as they are).
// On failure nothing is left at the target.
bool CopyRegularFile(const fs::path& source, const fs::path& target, bool redact, std::string& reason)
{
	const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
	if (in < 0)
	{
		reason = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
		return false;
	}
	struct stat status {};
	std::string content;
	if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode))
		reason = "it is not a regular file";
	else if (!ReadAll(in, content))
		reason = std::strerror(errno);
	::close(in);
	if (!reason.empty())
		return false;
	if (redact && content.find('\0') == std::string::npos)
		content = RedactSecrets(content);

	const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (out < 0)
	{
		reason = errno == EEXIST ? "the report already holds a file of that name" : std::strerror(errno);
		return false;
	}
	bool good = WriteAll(out, content);
	if (!good)
		reason = std::strerror(errno);
	good = ::close(out) == 0 && good;
	if (!good)
		::unlink(target.c_str());
	return good;
}

// Whether a key names a secret: its letters, lower-cased, contain "apikey", "token", "secret" or
// "password" ("OPENAI_API_KEY", "AccessToken", "client-secret").
bool IsSecretKey(std::string_view key)
{
	std::string letters;
	for (const char c : key)
	{
		if (std::isalnum(static_cast<unsigned char>(c)))
			letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
	}
	for (const char* word : { "apikey", "token", "secret", "password", "passwd" })
	{
		if (letters.find(word) != std::string::npos)
			return true;
	}
	return false;
}

void CopyAttachment(const Attachment& attachment, const fs::path& reportFolder)
{
	std::error_code error;
	if (attachment.SourcePath.empty() || !fs::exists(fs::symlink_status(attachment.SourcePath, error)))
		return;

	fs::path folder = reportFolder;
	if (!attachment.Subfolder.empty())
	{
		folder /= attachment.Subfolder;
		fs::create_directories(folder, error);
	}
	std::string reason;
	if (!CopyRegularFile(attachment.SourcePath, folder / attachment.FileName, attachment.RedactSecrets, reason))
	{
		ReportError(fmt::format("Cannot copy {} into the report: {}", attachment.SourcePath, reason));
		return;
	}
	if (attachment.RemoveSourceAfterCopy && !fs::remove(attachment.SourcePath, error))
		ReportError(fmt::format("Cannot delete {} after copying it: {}", attachment.SourcePath, error.message()));
}

std::string ReadVersion(const fs::path& versionFile)
{
	std::string version = DefaultVersion;
	std::error_code error;
	if (versionFile.empty() || !fs::exists(versionFile, error))
		return version;
	std::ifstream file(versionFile);
	if (!file)
		return version;
	if (std::getline(file, version))
	{
		while (!version.empty() && (version.back() == '\r' || version.back() == '\n'))
			version.pop_back();
	}
	return version;
}

std::string SystemText()
{
	utsname names {};
	if (::uname(&names) != 0)
		return {};
	return fmt::format("{} {} {} {} {}", names.sysname, names.nodename, names.release, names.version, names.machine);
}

std::vector<std::string> OwnCommandLine()
{
	std::ifstream file("/proc/self/cmdline", std::ios::binary);
	std::vector<std::string> arguments;
	std::string argument;
	while (std::getline(file, argument, '\0'))
		arguments.push_back(argument);
	return arguments;
}

std::string AttachmentPath(const Attachment& attachment)
{
	return attachment.Subfolder.empty() ? attachment.FileName : attachment.Subfolder + "/" + attachment.FileName;
}

std::string CrashInfoText(int32_t signal, const std::string& dumpPath, const std::vector<Attachment>& attachments,
	const std::vector<Capture>& captures, const char* description, const ReportContext& context)
{
	YAML::Emitter out;
	out << YAML::BeginMap;
	out << YAML::Key << "Version" << YAML::Value << ReadVersion(context.VersionFile);
	out << YAML::Key << "Timestamp" << YAML::Value << FormatTimestamp(context.LocalTime, "%Y-%m-%d %H:%M:%S %Z");
	if (signal >= 1)
	{
		out << YAML::Key << "Signal" << YAML::Value << signal;
		out << YAML::Key << "SignalName" << YAML::Value << SignalName(signal);
		if (!dumpPath.empty())
			out << YAML::Key << "Minidump" << YAML::Value << fs::path(dumpPath).filename().string();
	}
	out << YAML::Key << "System" << YAML::Value << SystemText();
	out << YAML::Key << "CommandLine" << YAML::Value << FormatReportCommandLine(context.CommandLine);
	out << YAML::Key << "UserDescription" << YAML::Value << YAML::Literal << std::string(description ? description : "");

	out << YAML::Key << "Captures" << YAML::Value << YAML::BeginSeq;
	for (const Capture& capture : captures)
	{
		out << YAML::BeginMap;
		out << YAML::Key << "Name" << YAML::Value << capture.Name;
		out << YAML::Key << "Time" << YAML::Value << capture.Time;
		out << YAML::Key << "Reason" << YAML::Value << capture.Reason;
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;

	std::vector<std::pair<std::string, std::string>> listed;
	for (const Attachment& attachment : attachments)
		listed.emplace_back(AttachmentPath(attachment), attachment.Reason);
	std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
	out << YAML::Key << "Attachments" << YAML::Value << YAML::BeginSeq;
	for (const auto& [path, reason] : listed)
	{
		out << YAML::BeginMap;
		out << YAML::Key << "Path" << YAML::Value << path;
		out << YAML::Key << "Reason" << YAML::Value << reason;
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;
	out << YAML::EndMap;
	return std::string(out.c_str()) + "\n";
}

// A new report folder, private to the user. A report made in the same second as an earlier one
// gets a numbered name rather than replacing that one's archive.
fs::path MakeReportFolder(const fs::path& reportsDir, const std::string& name)
{
	std::error_code error;
	for (int attempt = 1; attempt < 100; attempt++)
	{
		const std::string candidate = attempt == 1 ? name : fmt::format("{}-{}", name, attempt);
		const fs::path folder = reportsDir / candidate;
		if (fs::exists(reportsDir / (candidate + ".zip"), error))
			continue;
		if (::mkdir(folder.c_str(), 0700) == 0)
			return folder;
		if (errno != EEXIST)
		{
			ReportError(fmt::format("Cannot create the report folder {}: {}", folder.string(), std::strerror(errno)));
			return folder;
		}
	}
	return reportsDir / name;
}

} // namespace

const char* SignalName(int32_t signal)
{
	switch (signal)
	{
		case 4: return "SIGILL";
		case 6: return "SIGABRT";
		case 7: return "SIGBUS";
		case 8: return "SIGFPE";
		case 9: return "SIGKILL";
		case 11: return "SIGSEGV";
		case 15: return "SIGTERM";
		default: return "Unknown";
	}
}

std::string FormatTimestamp(const std::tm& time, const char* pattern)
{
	std::ostringstream text;
	text << std::put_time(&time, pattern);
	return text.str();
}

Capture MakeCapture(std::string_view kind, std::string_view reason)
{
	return MakeCapture(kind, reason, LocalTimeNow());
}

Capture MakeCapture(std::string_view kind, std::string_view reason, const std::tm& localTime)
{
	return Capture {
		fmt::format("capture-{}-{}", kind, FormatTimestamp(localTime, "%Y%m%d-%H%M%S")),
		FormatTimestamp(localTime, "%Y-%m-%d %H:%M:%S"),
		std::string(reason),
	};
}

std::optional<Attachment> CaptureScreenshotAttachment(const std::string& imagePath, const std::string& displayGroup,
	const std::string& reason, int64_t pid)
{
	if (pid <= 0 || !Platform::CaptureWindow(static_cast<uint32_t>(pid), imagePath))
		return std::nullopt;
	std::error_code error;
	const uintmax_t size = fs::file_size(imagePath, error);
	Attachment attachment;
	attachment.FileName = fs::path(imagePath).filename().string();
	attachment.SourcePath = imagePath;
	attachment.Size = error ? 0 : size;
	attachment.RemoveSourceAfterCopy = true;
	attachment.DisplayGroup = displayGroup;
	attachment.Reason = reason;
	return attachment;
}

ReportContext CurrentReportContext()
{
	ReportContext context;
	context.LocalTime = LocalTimeNow();
	std::error_code error;
	const fs::path exe = fs::canonical("/proc/self/exe", error);
	if (!error)
		context.VersionFile = exe.parent_path() / "Data" / "Version.txt";
	context.CommandLine = OwnCommandLine();
	return context;
}

std::string FormatReportCommandLine(const std::vector<std::string>& arguments)
{
	std::string line;
	for (const std::string& argument : arguments)
	{
		if (!line.empty())
			line += ' ';
		const size_t scheme = argument.find("://");
		const size_t query = scheme == std::string::npos ? std::string::npos : argument.find('?', scheme);
		line += query == std::string::npos ? argument : argument.substr(0, query) + "?<redacted>";
	}
	return line;
}

std::string RedactSecrets(std::string_view text)
{
	// Every ':' or '=' is looked at once: the key written right before it (optionally quoted) and
	// the value after it, a quoted string or the text up to a separator or the line's end. A single
	// linear pass, so a long log line costs no more than its length.
	auto isKeyChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; };
	std::string result;
	result.reserve(text.size());
	size_t copied = 0;
	for (size_t at = 0; at < text.size(); at++)
	{
		if (text[at] != ':' && text[at] != '=')
			continue;
		size_t keyEnd = at;
		while (keyEnd > 0 && (text[keyEnd - 1] == ' ' || text[keyEnd - 1] == '\t'))
			keyEnd--;
		if (keyEnd > 0 && (text[keyEnd - 1] == '"' || text[keyEnd - 1] == '\''))
			keyEnd--;
		size_t keyStart = keyEnd;
		while (keyStart > 0 && isKeyChar(text[keyStart - 1]))
			keyStart--;
		if (keyStart == keyEnd || keyStart < copied || !IsSecretKey(text.substr(keyStart, keyEnd - keyStart)))
			continue;

		size_t valueStart = at + 1;
		while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t'))
			valueStart++;
		if (valueStart == text.size() || text[valueStart] == '\n' || text[valueStart] == '\r')
			continue; // nothing on this line (a YAML block or an empty value)
		size_t valueEnd = valueStart;
		const char quote = text[valueStart];
		if (quote == '"' || quote == '\'')
		{
			valueEnd = valueStart + 1;
			while (valueEnd < text.size() && text[valueEnd] != quote && text[valueEnd] != '\n')
				valueEnd += text[valueEnd] == '\\' && valueEnd + 1 < text.size() ? 2 : 1;
			valueStart++; // keep the quotes around the mark
		}
		else
		{
			while (valueEnd < text.size() && std::string_view(",}]\r\n").find(text[valueEnd]) == std::string_view::npos)
				valueEnd++;
			while (valueEnd > valueStart && (text[valueEnd - 1] == ' ' || text[valueEnd - 1] == '\t'))
				valueEnd--;
		}
		valueEnd = std::min(valueEnd, text.size());
		result.append(text.substr(copied, valueStart - copied));
		result += "<redacted>";
		copied = valueEnd;
		at = valueEnd > 0 ? valueEnd - 1 : 0;
	}
	result.append(text.substr(copied));
	return result;
}

fs::path CreateReport(const CrashReportingConfig& config, int32_t signal, const std::string& dumpPath,
	const std::vector<Attachment>& attachments, const std::vector<Capture>& captures, const char* description)
{
	return CreateReport(config, signal, dumpPath, attachments, captures, description, CurrentReportContext());
}

fs::path CreateReport(const CrashReportingConfig& config, int32_t signal, const std::string& dumpPath,
	const std::vector<Attachment>& attachments, const std::vector<Capture>& captures, const char* description,
	const ReportContext& context)
{
	const fs::path reportsDir = config.ReportsDir();
	const std::string kind = signal > 0 ? "Crash" : "Capture";
	const std::string name = fmt::format("{}-{}-{}", kind, config.ProductName, FormatTimestamp(context.LocalTime, "%Y%m%d-%H%M%S"));
	const fs::path folder = MakeReportFolder(reportsDir, name);

	for (const Attachment& attachment : attachments)
		CopyAttachment(attachment, folder);

	const std::string info = CrashInfoText(signal, dumpPath, attachments, captures, description, context);
	if (const std::error_code error = WriteFileAtomically(folder / "CrashInfo.yaml", info, MissingFolders::Fail))
		ReportError(fmt::format("Cannot write CrashInfo.yaml in {}: {}", folder.string(), error.message()));

	const fs::path archive = reportsDir / (folder.filename().string() + ".zip");
	if (!FileSystem::CreateZip(folder, archive))
	{
		ReportError(fmt::format("Cannot archive the report; it stays as the folder {}", folder.string()));
		return folder;
	}
	std::error_code error;
	fs::remove_all(folder, error);
	return archive;
}

} // namespace Vorna
