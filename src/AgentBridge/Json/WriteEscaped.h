#pragma once

#include <iosfwd>
#include <string_view>

namespace Vorna::Json {

// Writes `text` as the body of a JSON string (the caller writes the quotes): a double quote and a
// backslash get a backslash, line feed, carriage return and tab their short escapes, every other
// byte below 0x20 the \u00XX form, and each ill-formed UTF-8 part \ufffd; everything else passes
// unchanged. Returns the stream. Any thread.
std::ostream& WriteEscaped(std::ostream& out, std::string_view text);

} // namespace Vorna::Json
