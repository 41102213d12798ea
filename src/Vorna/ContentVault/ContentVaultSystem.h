#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

// The content-pack service (robot packs and their installation). Only its identity exists so far:
// the agent tools hold a reference to it, and nothing creates one yet.
class ContentVaultSystem : public RefCounted
{
};

} // namespace Vorna
