#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The C# enumerations the editor generates for scripts (policy commands, policy slot ids) share
// one text layout, one naming rule and one write-only-when-changed path, so scripts see stable
// names and an unchanged project never touches its generated files.
namespace Vorna {

class Project;

// One member of a generated enumeration: (name, value).
using GeneratedEnumMember = std::pair<std::string, uint32_t>;

struct GeneratedEnumText
{
	std::string SourceLine; // line 2 without the comment mark, e.g. "Generated from scene \"Arena\"."
	std::string Regenerator; // who rewrites it, e.g. "SceneSerializer on save"
	std::string EnumName;    // must be a C# identifier
	std::vector<GeneratedEnumMember> Members;
};

// The file-name part of the text in PascalCase: blanks, '-', '.' and '_' start a new word and are
// dropped, ASCII letters and digits are kept, anything else is dropped. "Policy" when nothing is
// left. Any thread.
std::string ToPascalCase(std::string_view text);

// Whether the text may stand as a C# identifier: a letter or '_' then letters, digits or '_', and
// not a reserved word. Any thread.
bool IsCSharpIdentifier(std::string_view name);

// The text with every C# line terminator (CR, LF, U+0085, U+2028, U+2029) removed, so it cannot
// end a line comment it is written into. Any thread.
std::string WithoutLineBreaks(std::string_view text);

// "<Assets>/Scripts/Source/Generated" of the project.
std::filesystem::path ResolveProjectGeneratedDir(const Project& project);

// The folder of enumerations the engine's script core ships ("Vorna-ScriptCore/Source/Vorna/
// Robots/Generated"), looked up under VORNA_DIR, then the executable's folder and up to seven of
// its ancestors; empty when none holds it.
std::filesystem::path ResolveScriptCoreGeneratedDir();

// The whole file text: auto-generated header, namespace Vorna, the enumeration with its members
// aligned on " = ". Any thread.
std::string BuildGeneratedEnumText(const GeneratedEnumText& text);

// Writes the text to `target` (making its folders) unless the file already holds exactly that
// text, so its modification time stays. False with `error` set when the folder or the file cannot
// be written. Main thread.
bool WriteGeneratedFileIfChanged(const std::filesystem::path& target, const std::string& text, std::string& error);

} // namespace Vorna
