#include "GlslStages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Vorna::ShaderPacker {

namespace {

struct Line
{
	std::string_view Text;
	int Owner = -1; // index of the stage section, -1 for the shared head
};

std::string_view Trim(std::string_view text)
{
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
		text.remove_prefix(1);
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
		text.remove_suffix(1);
	return text;
}

// The stage a "#pragma stage X" line names; None for any other line; sets `isPragma`.
RHI::ShaderType ParsePragma(std::string_view line, bool& isPragma, std::string& word)
{
	std::istringstream stream{ std::string(Trim(line)) };
	std::string hash, pragma, stage;
	stream >> hash;
	if (hash == "#")
		stream >> pragma;
	else if (hash == "#pragma")
		pragma = "pragma";
	isPragma = pragma == "pragma" && (stream >> word) && word == "stage";
	if (!isPragma)
		return RHI::ShaderType::None;
	stream >> word;
	if (word == "vertex")
		return RHI::ShaderType::Vertex;
	if (word == "fragment")
		return RHI::ShaderType::Pixel;
	if (word == "compute")
		return RHI::ShaderType::Compute;
	return RHI::ShaderType::None;
}

// Whether a section holds anything but blank lines and comments.
bool HasCode(const std::vector<Line>& lines, int owner)
{
	bool inBlockComment = false;
	for (const Line& line : lines)
	{
		if (line.Owner != owner)
			continue;
		std::string_view text = line.Text;
		while (!text.empty())
		{
			if (inBlockComment)
			{
				const size_t end = text.find("*/");
				if (end == std::string_view::npos)
					break;
				inBlockComment = false;
				text.remove_prefix(end + 2);
				continue;
			}
			text = Trim(text);
			if (text.empty() || text.starts_with("//"))
				break;
			if (text.starts_with("/*"))
			{
				inBlockComment = true;
				text.remove_prefix(2);
				continue;
			}
			return true;
		}
	}
	return false;
}

} // namespace

std::string_view GlslcStageName(RHI::ShaderType stage)
{
	switch (stage)
	{
	case RHI::ShaderType::Vertex: return "vert";
	case RHI::ShaderType::Pixel: return "frag";
	case RHI::ShaderType::Compute: return "comp";
	default: return "";
	}
}

bool SplitGlslStages(std::string_view source, std::vector<GlslStage>& stages, std::string& error)
{
	stages.clear();
	std::vector<Line> lines;
	std::vector<std::pair<RHI::ShaderType, size_t>> sections; // stage, line of its pragma
	size_t start = 0;
	while (start <= source.size())
	{
		size_t end = source.find('\n', start);
		if (end == std::string_view::npos)
			end = source.size();
		Line line{ source.substr(start, end - start), int(sections.size()) - 1 };
		bool isPragma = false;
		std::string word;
		const RHI::ShaderType stage = ParsePragma(line.Text, isPragma, word);
		if (isPragma)
		{
			if (stage == RHI::ShaderType::None)
			{
				error = fmt::format("line {}: unknown stage '{}' (vertex, fragment or compute)", lines.size() + 1, word);
				return false;
			}
			if (std::any_of(sections.begin(), sections.end(), [&](const auto& section) { return section.first == stage; }))
			{
				error = fmt::format("line {}: stage '{}' appears twice", lines.size() + 1, word);
				return false;
			}
			sections.emplace_back(stage, lines.size());
			line.Text = {}; // the pragma itself is not GLSL
			line.Owner = -2;
		}
		lines.push_back(line);
		start = end + 1;
	}
	if (sections.empty())
	{
		error = "no '#pragma stage' line: name each stage (vertex, fragment or compute)";
		return false;
	}

	for (size_t i = 0; i < sections.size(); i++)
	{
		if (!HasCode(lines, int(i)))
		{
			error = fmt::format("line {}: stage '{}' has no code", sections[i].second + 1, GlslcStageName(sections[i].first));
			return false;
		}
		GlslStage& stage = stages.emplace_back();
		stage.Stage = sections[i].first;
		for (const Line& line : lines)
		{
			if (line.Owner == -1 || line.Owner == int(i))
				stage.Source += line.Text;
			stage.Source += '\n';
		}
	}
	std::sort(stages.begin(), stages.end(), [](const GlslStage& a, const GlslStage& b) { return a.Stage < b.Stage; });
	return true;
}

} // namespace Vorna::ShaderPacker
