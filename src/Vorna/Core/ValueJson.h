#pragma once

#include <string>

namespace Vorna {

class Value;

// The JSON text of a value, on one line: objects as {"name": value, ...} in member order (the
// class name is not written), vectors and arrays as [a, b], strings escaped, bools as true and
// false, numbers in the shortest form that reads back the same (non-finite floats, which JSON
// cannot hold, as null), void as null. Any thread.
std::string ToJsonText(const Value& value);

} // namespace Vorna
