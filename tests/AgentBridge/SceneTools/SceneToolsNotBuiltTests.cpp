#include "AgentBridge/SceneTools/PrefabCreationTools.h"
#include "Vorna/Scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

// Clients and batches count only replies beginning with "ERROR" as failures, so a tool whose back
// end is missing must never look like a success.
TEST(SceneToolsNotBuiltTest, MissingBackEndsAnswerWithAnError)
{
	Ref<Scene> scene = Ref<Scene>::Create("Test");
	const std::string replies[] = {
		PrefabCreationTools::CreatePrefabFromEntity(scene, "A", "P"),
	};
	for (const std::string& reply : replies)
		EXPECT_THAT(reply, testing::MatchesRegex("ERROR: not built yet \\([a-z_]+\\)"));
}

} // namespace Vorna
