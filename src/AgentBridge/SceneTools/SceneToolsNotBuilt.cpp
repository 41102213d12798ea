// The agent scene tools whose back ends are not written yet. Each answers with an ERROR, so a batch
// counts it as failed and the client's isError is set, and says in words which feature is missing.

#include "AgentBridge/SceneTools/ComponentManagementTools.h"
#include "AgentBridge/SceneTools/EntityQueryTools.h"
#include "AgentBridge/SceneTools/LightPropertySetter.h"
#include "AgentBridge/SceneTools/MeshPropertySetter.h"
#include "AgentBridge/SceneTools/MiscPropertySetter.h"
#include "AgentBridge/SceneTools/MujocoPropertySetter.h"
#include "AgentBridge/SceneTools/PhysicsPropertySetter.h"
#include "AgentBridge/SceneTools/PrefabCreationTools.h"
#include "AgentBridge/SceneTools/ScriptPropertySetter.h"

namespace Vorna {

namespace {

std::string NotBuiltYet(const char* feature) { return std::string("ERROR: not built yet (") + feature + ")"; }

} // namespace

std::string EntityQueryTools::SearchEntities(Ref<Scene>, const SearchEntitiesArgs&) { return NotBuiltYet("entity search"); }

std::string LightPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("light properties");
}

std::string MeshPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("mesh and material properties");
}

std::string PhysicsPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("physics properties");
}

std::string MiscPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("camera, sprite, tag and text properties");
}

std::string MujocoPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("MuJoCo properties");
}

std::string ScriptPropertySetter::SetProperty(Ref<Scene>, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("script field properties");
}

std::string ComponentManagementTools::AddComponent(Ref<Scene>, const std::string&, const std::string&, const std::string&)
{
	return NotBuiltYet("adding components");
}

std::string ComponentManagementTools::RemoveComponent(Ref<Scene>, const std::string&, const std::string&)
{
	return NotBuiltYet("removing components");
}

std::string ComponentManagementTools::MakeMujocoDynamicBody(Ref<Scene>, const std::string&, const std::string&, bool)
{
	return NotBuiltYet("MuJoCo dynamic body");
}

std::string PrefabCreationTools::CreatePrefabFromEntity(Ref<Scene>, const std::string&, const std::string&)
{
	return NotBuiltYet("prefab creation");
}

} // namespace Vorna
