// The report's script section. Until the script host can list an instance's fields it shows only
// its heading, so the report still says the entity has a script.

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

} // namespace Vorna::EntityReport
