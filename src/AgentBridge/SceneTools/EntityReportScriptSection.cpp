// The report's script section: the script class and its field values as the entity holds them now
// (the running script object's during play).

#include "AgentBridge/SceneTools/EntityReport.h"
#include "AgentBridge/SceneTools/ScriptFieldValues.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <ostream>

namespace Vorna::EntityReport {

namespace {

void WriteFields(std::ostream& out, const EntityScriptStorage& storage)
{
	const ScriptMetadata* metadata = ScriptFieldValues::FindScriptClass(storage.ScriptID);
	if (!metadata)
	{
		out << "  ERROR: Failed to read script fields: no loaded script class has ID " << uint64_t(storage.ScriptID) << "\n";
		return;
	}
	out << "  Script Name: " << metadata->FullName << "\n  Fields:\n";
	for (const uint32_t id : FieldIDsInDeclarationOrder(*metadata))
	{
		const auto stored = storage.Fields.find(id);
		if (stored == storage.Fields.end())
			continue;
		const FieldMetadata& field = metadata->Fields.at(id);
		out << "    " << field.Name << " (" << static_cast<uint32_t>(field.Type) << "): ";
		ScriptFieldValues::WriteReportValue(out, stored->second, field);
		out << "\n";
	}
}

} // namespace

void WriteScriptSection(std::ostream& out, const Entity& entity)
{
	const ScriptComponent& script = entity.GetComponent<ScriptComponent>();
	WriteHeading(out, "ScriptComponent");
	out << "  Script ID: " << uint64_t(script.ScriptID) << "\n  Is Runtime Initialized: " << script.IsRuntimeInitialized << "\n";
	if (const EntityScriptStorage* storage = entity.GetScene()->GetScriptStorage().TryGetEntityStorage(entity.GetUUID()))
		WriteFields(out, *storage);
	EndSection(out);
}

} // namespace Vorna::EntityReport
