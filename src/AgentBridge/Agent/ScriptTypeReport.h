#pragma once

#include "Vorna/Script/ScriptTypeSource.h"

#include <iosfwd>
#include <string>
#include <unordered_map>

namespace Vorna {

// Appends the public surface of one type as C#-like declarations in Markdown code fences: the
// type, its base, then constructors, methods, properties, fields, events and nested types, with a
// line naming the sections that had no public member.
void BuildTypeReport(const ReflectedType& type, std::ostream& out);
// The short C# spelling of a type; empty for a missing type.
std::string PrettyTypeName(const ReflectedTypeName& type);
// A C# keyword for a built-in type, the engine namespace dropped, anything else unchanged.
std::string ShortenTypeName(const std::string& fullName);
// Managed full names of the built-in types and their C# keywords.
const std::unordered_map<std::string, std::string>& PrimitiveTypeAliases();
// The accessibility a property counts as: its more open accessor's (the getter's on a tie);
// private with neither.
ReflectedAccessibility EffectivePropertyAccessibility(const ReflectedProperty& property);

} // namespace Vorna
