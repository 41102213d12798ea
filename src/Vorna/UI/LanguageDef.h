#pragma once

// Constant syntax descriptions of the languages that fenced code blocks name. The text editor
// library will bring the full descriptions (keyword tables, comment markers, string rules); until it
// lands, each language is one constant record. Descriptions are compared by address.
namespace nib {

struct LanguageDef
{
	const char* Name;
};

namespace lang {

inline constexpr LanguageDef k_cpp{ "C++" };
inline constexpr LanguageDef k_csharp{ "C#" };
inline constexpr LanguageDef k_python{ "Python" };
inline constexpr LanguageDef k_json{ "JSON" };
inline constexpr LanguageDef k_glsl{ "GLSL" };
inline constexpr LanguageDef k_hlsl{ "HLSL" };
inline constexpr LanguageDef k_lua{ "Lua" };
inline constexpr LanguageDef k_sql{ "SQL" };
inline constexpr LanguageDef k_html{ "HTML" };
inline constexpr LanguageDef k_rust{ "Rust" };
inline constexpr LanguageDef k_go{ "Go" };
inline constexpr LanguageDef k_javascript{ "JavaScript" };

} // namespace lang
} // namespace nib
