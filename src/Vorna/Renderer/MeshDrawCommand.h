#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vorna {

// One submesh draw as the scene renderer fills it.
struct MeshDrawCommand
{
	Ref<Vorna::MeshSource> MeshSource;
	Ref<Vorna::MaterialTable> MaterialTable; // per-slot overrides of the mesh's materials
	uint32_t SubmeshIndex = 0;
	uint32_t TransformOffset = 0; // push-constant word 0
	uint32_t InstanceCount = 1;
	uint32_t BoneTransformsBaseIndex = 0; // push-constant word 2 when rigged
	uint32_t BonesPerInstance = 0;        // push-constant word 3 when rigged
	bool IsRigged = false;
};

// The push constants of a mesh draw: the material's uniform bytes, zero-padded to at least 16,
// with the transform offset in word 0, the view index (when given) in word 1 and, for a rigged
// mesh, the bone words in words 2 and 3.
std::vector<uint8_t> BuildMeshPushConstants(Buffer materialStorage, const MeshDrawCommand& command, std::optional<int32_t> viewIndex);
// Two override blocks one after the other; empty when both are.
std::vector<uint8_t> ConcatenatePushConstants(Buffer first, Buffer second);

} // namespace Vorna
