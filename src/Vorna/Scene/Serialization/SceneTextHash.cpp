#include "Vorna/Scene/Serialization/SceneTextHash.h"

#include <functional>
#include <string>

namespace Vorna {

namespace {

struct ByteRange
{
	size_t Begin = 0;
	size_t End = 0;
};

// The line that starts at `begin`, without its line break.
std::string_view LineAt(std::string_view text, size_t begin)
{
	const size_t end = text.find('\n', begin);
	return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// The start of the line after the one that starts at `begin`; the text's size after the last line.
size_t NextLine(std::string_view text, size_t begin)
{
	const size_t end = text.find('\n', begin);
	return end == std::string_view::npos ? text.size() : end + 1;
}

// The editor camera's lines, or an empty range when the settings map holds none.
ByteRange FindEditorCameraLines(std::string_view text)
{
	size_t line = 0;
	while (line < text.size() && LineAt(text, line) != "SceneSettings:")
		line = NextLine(text, line);

	// The settings map's lines are indented; the first line that is not ends it.
	for (line = NextLine(text, line); line < text.size(); line = NextLine(text, line))
	{
		const std::string_view content = LineAt(text, line);
		if (!content.starts_with(' '))
			break;
		if (content != "  EditorCamera:")
			continue;

		size_t end = NextLine(text, line);
		while (end < text.size() && LineAt(text, end).starts_with("   "))
			end = NextLine(text, end);
		return { line, end };
	}
	return {};
}

} // namespace

uint64_t HashSceneText(std::string_view text)
{
	if (text.ends_with('\n'))
		text.remove_suffix(1);

	const ByteRange camera = FindEditorCameraLines(text);
	if (camera.Begin == camera.End)
		return std::hash<std::string_view>()(text);

	std::string withoutCamera;
	withoutCamera.reserve(text.size() - (camera.End - camera.Begin));
	withoutCamera.append(text.substr(0, camera.Begin));
	withoutCamera.append(text.substr(camera.End));
	return std::hash<std::string>()(withoutCamera);
}

} // namespace Vorna
