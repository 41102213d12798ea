#include "Vorna/Script/ScriptHost.h"

namespace Vorna {

const ScriptMetadata* ScriptHost::FindScriptMetadata(UUID scriptClass) const
{
	std::vector<ScriptFieldInfo> fields = GetFields(scriptClass);
	if (fields.empty() && !IsClientScript(scriptClass) && !IsServerScript(scriptClass))
		return nullptr;
	ScriptMetadata& metadata = m_FieldListMetadata[scriptClass];
	metadata = {};
	metadata.FullName = GetClassName(scriptClass);
	int32_t order = 0;
	for (ScriptFieldInfo& info : fields)
	{
		FieldMetadata& field = metadata.Fields[info.ID];
		field.Name = std::move(info.Name);
		field.Type = info.Type;
		field.IsArray = info.IsArray;
		field.Order = order++;
	}
	return &metadata;
}

} // namespace Vorna
