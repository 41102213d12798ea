#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The identifier, asset-handle and UUID internal calls of managed scripts. Any thread.
namespace Vorna::InternalCalls {

// The identifier hash of the text, as the engine names identifiers.
uint32_t Identifier_Get(Tessel::String name);
// Whether the active project's asset manager knows the handle; false without a project.
bool AssetHandle_IsValid(uint64_t assetHandle);
// A new random UUID.
uint64_t UUID_Generate();

} // namespace Vorna::InternalCalls
