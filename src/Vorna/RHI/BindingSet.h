#pragma once

#include "Vorna/RHI/RefCountPtr.h"

namespace Vorna::RHI {

// The resources one draw binds (push constants, texture views, samplers) against a binding layout.
// A set keeps every resource it names alive for as long as it lives.
class IBindingSet : public IResource
{
};
using BindingSetHandle = RefCountPtr<IBindingSet>;

} // namespace Vorna::RHI
