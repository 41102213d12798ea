#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Transform internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void Transform_Multiply(const Transform* a, const Transform* b, Transform* outResult);
void Transform_Inverse(const Transform* transform, Transform* outResult);

} // namespace Vorna::InternalCalls
