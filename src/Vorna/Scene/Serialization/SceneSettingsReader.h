#pragma once

namespace YAML {
class Node;
}

namespace Vorna {

class Scene;

// Reads the "SceneSettings" map of a scene file into the scene's settings record, in place: a key
// that is absent keeps the record's value. Afterwards the record is checked (SceneSettings::Validate
// clamps what would break stepping, such as an unknown time mode) and its time settings go to the
// scene's time manager. A step phase outside the five, or a recording output folder outside the
// project folder, is refused with a logged error and keeps the record's value. Throws
// YAML::Exception when a present key does not convert or a list item lacks a key it needs; what
// was read before stays and the time manager is not updated. The caller's thread, on a scene no
// other thread uses meanwhile.
void ReadSceneSettings(const YAML::Node& settings, Scene& scene);

} // namespace Vorna
