#pragma once

#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <map>
#include <utility>

namespace Vorna::TestSupport {

// A script runtime whose client classes are exactly the metadata a test writes; it makes no objects.
class MetadataScriptHost : public ScriptHost
{
public:
	std::map<UUID, ScriptMetadata> Client;
	// The client table's fixed order; when empty, the order of `Client`'s keys.
	std::vector<UUID> ClientOrder;

	bool IsClientScript(UUID id) const override { return Client.contains(id); }
	bool IsServerScript(UUID) const override { return false; }
	std::vector<UUID> GetClientScriptClasses() const override
	{
		if (!ClientOrder.empty())
			return ClientOrder;
		std::vector<UUID> ids;
		for (const auto& [id, metadata] : Client)
			ids.push_back(id);
		return ids;
	}
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return {}; }
	const ScriptMetadata* FindScriptMetadata(UUID id) const override
	{
		auto found = Client.find(id);
		return found != Client.end() ? &found->second : nullptr;
	}
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject&, std::string_view, const ScriptArgument&) override {}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
};

// A field as a script class's metadata describes it.
inline FieldMetadata MakeFieldMetadata(const char* name, DataType type, int32_t order, bool isArray = false, std::vector<std::byte> defaultValue = {})
{
	FieldMetadata field;
	field.Name = name;
	field.Type = type;
	field.Order = order;
	field.IsArray = isArray;
	field.DefaultValue = std::move(defaultValue);
	return field;
}

} // namespace Vorna::TestSupport
