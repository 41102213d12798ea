#pragma once

#include "Support/MetadataScriptHost.h"

#include "Vorna/Script/ScriptStorage.h"

#include <map>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// A script runtime with one live object whose fields are byte buffers by field name, in the field
// buffer's layout; a bound storage reads and writes them. `ShortenRefused` makes array writes that
// shorten a field fail silently, as a managed side might.
class ManagedFieldsHost : public MetadataScriptHost
{
public:
	std::map<std::string, std::vector<std::byte>> Live;
	bool ShortenRefused = false;

	static ManagedObject Object() { return ManagedObject(reinterpret_cast<void*>(uintptr_t(0x5C0))); }

	std::vector<std::byte> ReadField(const ManagedObject& object, const FieldStorage& field) const override
	{
		const auto found = Live.find(field.Name);
		return object == Object() && found != Live.end() ? found->second : std::vector<std::byte>();
	}
	void WriteField(const ManagedObject& object, const FieldStorage& field, std::span<const std::byte> bytes) override
	{
		if (object != Object())
			return;
		std::vector<std::byte>& live = Live[field.Name];
		if (ShortenRefused && bytes.size() < live.size())
			return;
		live.assign(bytes.begin(), bytes.end());
	}
};

} // namespace Vorna::TestSupport
