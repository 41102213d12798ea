// The report's sections whose values come from the script host, the motion-graph runtime and the
// compiled MuJoCo models. Until those readers are written each section shows only its heading, so
// the report still says which of these components the entity has.

#include "AgentBridge/SceneTools/EntityReport.h"

namespace Vorna::EntityReport {

namespace {

void WriteHeadingOnly(std::ostream& out, std::string_view typeName)
{
	WriteHeading(out, typeName);
	EndSection(out);
}

} // namespace

void WriteScriptSection(std::ostream& out, const Entity&) { WriteHeadingOnly(out, "ScriptComponent"); }

void WriteRobotControllerSection(std::ostream& out, const Entity&) { WriteHeadingOnly(out, "RobotControllerComponent"); }

void WriteMujocoSceneSection(std::ostream& out, const Entity&) { WriteHeadingOnly(out, "MujocoSceneComponent"); }

void WriteMujocoBodySection(std::ostream& out, const Entity&) { WriteHeadingOnly(out, "MujocoBodyComponent"); }

void WriteMujocoGeomSection(std::ostream& out, const Entity&) { WriteHeadingOnly(out, "MujocoGeomComponent"); }

} // namespace Vorna::EntityReport
