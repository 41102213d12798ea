#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

class Entity;
class MaterialTable;

// The pieces of the entity property report that its sections share, and the section writers that
// live outside the report's own file. Every writer appends one whole section to a stream that uses
// the classic locale and the default number form (six significant digits, shortest of fixed and
// exponent: 0.5, 100, 1e+06). Main thread.
namespace EntityReport {

// "- <typeName>:" and a line feed: the first line of a section.
void WriteHeading(std::ostream& out, std::string_view typeName);
// The empty line that ends a section.
void EndSection(std::ostream& out);

// The asset's name: the stem of its registry path; empty for a handle the registry does not hold;
// nothing when the lookup fails (no editor asset manager, or the lookup throws).
std::optional<std::string> AssetName(UUID handle);
// `label` followed by the asset's name, or by "<Unknown>" when the lookup fails; then a line feed.
void WriteAssetName(std::ostream& out, std::string_view label, UUID handle);
// "  Materials (count):" and one line per slot below the count, in ascending order: the material's
// name and handle, or "<Empty slot>". Nothing for a missing table or a count of 0.
void WriteMaterials(std::ostream& out, const Ref<MaterialTable>& table);

// The sections whose values come from the running systems (script host, motion graphs, compiled
// MuJoCo models). Each writes its heading, its lines and the closing empty line; the entity has
// the component.
void WriteScriptSection(std::ostream& out, const Entity& entity);
void WriteRobotControllerSection(std::ostream& out, const Entity& entity);
void WriteMujocoSceneSection(std::ostream& out, const Entity& entity);
void WriteMujocoBodySection(std::ostream& out, const Entity& entity);
void WriteMujocoGeomSection(std::ostream& out, const Entity& entity);

} // namespace EntityReport

} // namespace Vorna
