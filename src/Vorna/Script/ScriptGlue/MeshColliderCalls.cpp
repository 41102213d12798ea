#include "Vorna/Script/ScriptGlue/MeshColliderCalls.h"

#include "Vorna/Script/ScriptGlue/MeshColliderQueries.h"

namespace Vorna::InternalCalls {

bool MeshCollider_IsStaticMesh(uint64_t meshHandle)
{
	return IsKnownStaticMesh(meshHandle);
}

} // namespace Vorna::InternalCalls
