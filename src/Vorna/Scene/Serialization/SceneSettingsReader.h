#pragma once

namespace YAML {
class Node;
}

namespace Vorna {

class Scene;

// Reads a scene file's "SceneSettings" map into the scene's settings record in place, then hands
// the time settings to the scene's time manager: the file's runners (when it lists any), the time
// mode and the strict-UI responsiveness. Absent keys keep the record's values; the file's
// runner list replaces the record's, else the time manager's runners do. Values that would stall
// stepping are clamped with a warning (SceneSettings::Validate) before they reach the time
// manager; a step phase outside the five, and a recording output folder outside the project
// folder, are refused with a logged error and keep the record's value. A present key whose value does not convert, or a list item missing a required key,
// throws YAML::Exception; what was read before stays and the time manager is left alone. The
// scene-level reader calls it when the document has the map; any thread that owns the scene.
void ReadSceneSettings(const YAML::Node& settings, Scene& scene);

} // namespace Vorna
