#pragma once

#include <filesystem>

namespace Vorna::TestSupport {

// The tests folder of the source tree, where data files (golden files, fixtures) live. Defined in a
// file the build generates, so that only that one file carries the checkout's path.
std::filesystem::path TestsSourceDirectory();

} // namespace Vorna::TestSupport
