#include "AgentBridge/Mcp/McpTokenFile.h"

#include "Vorna/Core/Log.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorna::Bridge {

namespace {

// A token file is a secret of a few dozen bytes; anything much larger is the wrong file.
constexpr size_t s_MaxTokenFileBytes = 4096;

// Closes the descriptor on every way out.
struct FileDescriptor
{
	int Value = -1;
	~FileDescriptor()
	{
		if (Value >= 0)
			close(Value);
	}
};

std::string TrimWhitespace(const std::string& text)
{
	const size_t first = text.find_first_not_of(" \t\r\n");
	if (first == std::string::npos)
		return {};
	const size_t last = text.find_last_not_of(" \t\r\n");
	return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::string> ReadMcpTokenFile(const std::filesystem::path& path)
{
	// The checks look at the opened file itself, so it cannot be swapped between check and read.
	FileDescriptor file{ open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) };
	if (file.Value < 0)
	{
		VN_CORE_ERROR("[McpHttp] cannot open the token file {}: {}", path.string(), std::strerror(errno));
		return std::nullopt;
	}
	struct stat status{};
	if (fstat(file.Value, &status) != 0 || !S_ISREG(status.st_mode))
	{
		VN_CORE_ERROR("[McpHttp] the token file {} is not a regular file", path.string());
		return std::nullopt;
	}
	if (status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
	{
		VN_CORE_ERROR("[McpHttp] refusing the token file {}: it must belong to this user and be readable by no one else (chmod 600)", path.string());
		return std::nullopt;
	}
	if (size_t(status.st_size) > s_MaxTokenFileBytes)
	{
		VN_CORE_ERROR("[McpHttp] the token file {} is larger than {} bytes", path.string(), s_MaxTokenFileBytes);
		return std::nullopt;
	}

	std::string content(size_t(status.st_size), '\0');
	size_t filled = 0;
	while (filled < content.size())
	{
		const ssize_t count = read(file.Value, content.data() + filled, content.size() - filled);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		filled += size_t(count);
	}
	content.resize(filled);
	std::string token = TrimWhitespace(content);
	if (token.empty())
	{
		VN_CORE_ERROR("[McpHttp] the token file {} holds no token", path.string());
		return std::nullopt;
	}
	return token;
}

} // namespace Vorna::Bridge
