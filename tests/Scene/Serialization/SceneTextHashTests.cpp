#include "Vorna/Scene/Serialization/SceneTextHash.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {

// Texts in the writer's layout that must hash alike (the same scene) or apart (a change).
TEST(SceneTextHash, LeavesOutOnlyTheEditorCameraAndTheFinalLineBreak)
{
	const std::string withoutCamera =
		"Scene: Lab\n"
		"SceneSettings:\n"
		"  StrictUIHz: 60\n"
		"  RendererSettings:\n"
		"    Bloom:\n"
		"      Enabled: true\n"
		"Entities:\n"
		"  - Entity: 5\n"
		"SceneAudio: {}";
	const std::string saved =
		"Scene: Lab\n"
		"SceneSettings:\n"
		"  StrictUIHz: 60\n"
		"  EditorCamera:\n"
		"    Position: [-5, 5, 5]\n"
		"    Distance: 8.66025352\n"
		"  RendererSettings:\n"
		"    Bloom:\n"
		"      Enabled: true\n"
		"Entities:\n"
		"  - Entity: 5\n"
		"SceneAudio: {}\n";

	struct Case
	{
		const char* Name;
		std::string Text;
		bool SameScene;
	};
	const Case cases[] = {
		{ "the saved file", saved, true },
		{ "the text emitted without the camera", withoutCamera, true },
		{ "another camera", "Scene: Lab\nSceneSettings:\n  StrictUIHz: 60\n  EditorCamera:\n    Yaw: 1\n  RendererSettings:\n    Bloom:\n      Enabled: true\n"
		                    "Entities:\n  - Entity: 5\nSceneAudio: {}\n", true },
		{ "another setting", "Scene: Lab\nSceneSettings:\n  StrictUIHz: 30\n  RendererSettings:\n    Bloom:\n      Enabled: true\nEntities:\n  - Entity: 5\nSceneAudio: {}", false },
		{ "another entity", "Scene: Lab\nSceneSettings:\n  StrictUIHz: 60\n  RendererSettings:\n    Bloom:\n      Enabled: true\nEntities:\n  - Entity: 6\nSceneAudio: {}", false },
		{ "a key named so outside the settings", "Scene: Lab\nSceneSettings:\n  StrictUIHz: 60\n  RendererSettings:\n    Bloom:\n      Enabled: true\n"
		                                         "Entities:\n  - Entity: 5\n  EditorCamera:\n    Yaw: 1\nSceneAudio: {}", false },
		{ "a key named so deeper in the settings", "Scene: Lab\nSceneSettings:\n  StrictUIHz: 60\n  RendererSettings:\n    EditorCamera:\n      Yaw: 1\n    Bloom:\n      Enabled: true\n"
		                                           "Entities:\n  - Entity: 5\nSceneAudio: {}", false },
		{ "two final line breaks", withoutCamera + "\n\n", false },
	};

	const uint64_t expected = HashSceneText(withoutCamera);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		EXPECT_EQ(HashSceneText(c.Text) == expected, c.SameScene);
	}
}

} // namespace Vorna
