#include "Vorna/Script/ScriptGlue/MeshColliderCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

bool MeshCollider_IsStaticMesh(uint64_t)
{
	ReportStandIn("MeshCollider_IsStaticMesh");
	return {};
}

} // namespace Vorna::InternalCalls
