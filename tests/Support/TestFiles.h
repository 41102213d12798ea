#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

inline std::string ReadTextFile(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	std::stringstream contents;
	contents << stream.rdbuf();
	return contents.str();
}

// Writes the text as the whole file, making its folders first.
inline void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
	std::filesystem::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
	std::ifstream stream(path);
	std::vector<std::string> lines;
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	return lines;
}

} // namespace Vorna::TestSupport
