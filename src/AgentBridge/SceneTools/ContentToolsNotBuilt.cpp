// The content back ends whose work is not written yet (materials, primitives, mesh import, point
// clouds). Each answers with an ERROR naming its tool, so a batch counts it as
// failed and the client's isError is set.

#include "AgentBridge/SceneTools/GameObjectCreationTools.h"
#include "AgentBridge/SceneTools/MaterialCreationTools.h"

namespace Vorna {

namespace {

std::string NotBuiltYet(const char* tool) { return std::string("ERROR: not built yet (") + tool + ")"; }

} // namespace

std::string MaterialCreationTools::CreateMaterial(const std::string&, float, float, float, float, float, float) { return NotBuiltYet("create_material"); }

std::string GameObjectCreationTools::CreateGameObject(Ref<Scene>, const std::string&, const std::string&, float, float, float, float, float, float, float,
	float, float, float, float, bool, const std::string&)
{
	return NotBuiltYet("create_game_object");
}

std::string GameObjectCreationTools::ImportAndSpawnMesh(Ref<Scene>, const std::string&, const std::string&, float, float, float, float)
{
	return NotBuiltYet("import_and_spawn_mesh");
}

std::string GameObjectCreationTools::UpdateEntityMesh(Ref<Scene>, const std::string&, const std::string&) { return NotBuiltYet("update_entity_mesh"); }

std::string GameObjectCreationTools::SpawnPointCloud(Ref<Scene>, const std::string&, const std::string&, float, float, float, float, int)
{
	return NotBuiltYet("spawn_point_cloud");
}

} // namespace Vorna
