#include "AgentBridge/SceneTools/MeshPropertySetter.h"
#include "AgentBridge/SceneTools/MujocoPropertySetter.h"
#include "AgentBridge/SceneTools/PrefabCreationTools.h"
#include "AgentBridge/SceneTools/ScriptPropertySetter.h"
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
		MeshPropertySetter::SetProperty(scene, "A", "StaticMesh", "Visible", "true"),
		MujocoPropertySetter::SetProperty(scene, "A", "MujocoJoint", "Damping", "1"),
		ScriptPropertySetter::SetProperty(scene, "A", "Speed", "1"),
		PrefabCreationTools::CreatePrefabFromEntity(scene, "A", "P"),
	};
	for (const std::string& reply : replies)
		EXPECT_THAT(reply, testing::MatchesRegex("ERROR: not built yet \\([a-z_]+\\)"));
}

} // namespace Vorna
