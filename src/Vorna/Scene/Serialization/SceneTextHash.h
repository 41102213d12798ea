#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// The hash behind a scene's unsaved-changes check: of a scene document's text without the editor
// camera's block and without a final line break, so that the text of a save (camera included,
// ending with a line break), the text of the scene file read back and the text the check emits
// (no camera) hash alike when the scene is the same. Moving the editor camera is not a change to
// the scene. The camera's block is found in the writer's layout: the line "  EditorCamera:" inside
// the top-level "SceneSettings:" map up to the next line indented by two spaces or less; text in
// another layout is hashed as it stands. Compared only within one run. Any thread.
uint64_t HashSceneText(std::string_view text);

} // namespace Vorna
