#pragma once

#include "Vorna/Script/ScriptHost.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <map>
#include <utility>

namespace Vorna::TestSupport {

// A script runtime whose client (and server) classes are exactly the metadata a test writes; it
// makes no objects.
class MetadataScriptHost : public ScriptHost
{
public:
	std::map<UUID, ScriptMetadata> Client;
	// The client table's fixed order; when empty, the order of `Client`'s keys.
	std::vector<UUID> ClientOrder;
	std::map<UUID, ScriptMetadata> Server;

	bool IsClientScript(UUID id) const override { return Client.contains(id); }
	bool IsServerScript(UUID id) const override { return Server.contains(id); }
	std::vector<UUID> GetServerScriptClasses() const override
	{
		std::vector<UUID> ids;
		for (const auto& [id, metadata] : Server)
			ids.push_back(id);
		return ids;
	}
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
		if (auto found = Client.find(id); found != Client.end())
			return &found->second;
		auto found = Server.find(id);
		return found != Server.end() ? &found->second : nullptr;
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
