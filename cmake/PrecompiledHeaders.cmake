# Precompiled headers: the standard library and third-party headers that most units include are
# parsed once per target instead of once per unit. Only heavy, stable headers belong here; a
# header of our own would rebuild the whole target on every edit of it.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off, which shows whether each file includes
# what it uses.

set(VORNA_PRECOMPILED_STANDARD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <span> <string>
  <string_view> <thread> <unordered_map> <unordered_set> <utility> <vector>)

set(VORNA_PRECOMPILED_THIRD_PARTY_HEADERS <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# vorna_precompile_headers(TARGET [EXTRA_HEADERS...])
# Gives TARGET the shared set plus the extra headers: those of libraries only some targets link
# (spdlog, yaml-cpp, the test framework), which must be compiled with their library's definitions.
function(vorna_precompile_headers target)
  target_precompile_headers(${target} PRIVATE
    ${VORNA_PRECOMPILED_STANDARD_HEADERS} ${VORNA_PRECOMPILED_THIRD_PARTY_HEADERS} ${ARGN})
endfunction()
