#pragma once

#include "Vorna/Script/ScriptTypeSource.h"

namespace Vorna {

// The script engine's loaded assemblies as the agent's type report sees them: type ids are the
// managed runtime's, and every query asks the engine afresh, so a reload or an unload shows at
// once. Main thread (the runtime's type cache is not locked).
class TesselTypeSource final : public ScriptTypeSource
{
public:
	std::optional<TypeId> FindType(const std::string& fullName) const override;
	std::vector<TypeId> GetAllLoadedTypes() const override;
	// Empty for an id the runtime does not know.
	std::string GetFullName(TypeId type) const override;
	// Only the full name for an id the runtime does not know.
	ReflectedType Describe(TypeId type) const override;

	// Makes this the process-wide source (the engine calls it once its core assembly is loaded).
	static void Install();
	// Puts the no-loaded-types source back.
	static void Uninstall();
};

} // namespace Vorna
