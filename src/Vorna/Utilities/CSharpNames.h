#pragma once

#include <string_view>

// Checks of names that go into generated C# source: anything else could inject code. Any thread.
namespace Vorna::CSharpNames {

// An identifier: an ASCII letter or '_', then letters, digits or '_', and not a C# keyword.
bool IsIdentifier(std::string_view name);
// Identifiers joined by single dots ("Game", "Game.Robots").
bool IsNamespace(std::string_view name);

} // namespace Vorna::CSharpNames
