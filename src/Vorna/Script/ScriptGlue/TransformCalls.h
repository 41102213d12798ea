#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Transform internal calls of managed scripts. Main thread unless a call says otherwise.
// They work on values alone. Both read their inputs in full before writing, so the output may be
// one of the inputs; a result that has no translation-rotation-scale form is refused with an error
// and the output left as it was.
namespace Vorna::InternalCalls {

void Transform_Multiply(const Transform* a, const Transform* b, Transform* outResult);
void Transform_Inverse(const Transform* transform, Transform* outResult);

} // namespace Vorna::InternalCalls
