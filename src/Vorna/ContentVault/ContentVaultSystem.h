#pragma once

#include "Vorna/Core/Ref.h"

#include <string>
#include <string_view>

namespace Vorna {

// A content pack's catalogue record, as far as the editor reads it so far: its name.
struct PackData
{
	std::string Name;
};

// The content-pack service (robot packs, templates and their installation). Only its identity
// exists so far: the agent tools and the editor layer hold a reference to it, and nothing creates
// one yet.
class ContentVaultSystem : public RefCounted
{
public:
	// The catalogue's pack named exactly `name`; null when there is none (the catalogue is empty
	// until the content vault is built).
	const PackData* FindPack(std::string_view) const { return nullptr; }
};

} // namespace Vorna
