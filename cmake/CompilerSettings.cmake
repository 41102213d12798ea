set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Source paths in verify messages and logs are relative to the repository root
# ("src/Vorna/Core/Buffer.h"), whatever folder the tree was checked out into.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
# A compiler cache with a base folder (ccache's CCACHE_BASEDIR) hands the compiler relative source
# paths ("../../src/...", from the build folder, where Ninja runs every compile), which the mapping
# above does not match; map that form too.
file(RELATIVE_PATH VORNA_SOURCE_FROM_BUILD "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/+$" "" VORNA_SOURCE_FROM_BUILD "${VORNA_SOURCE_FROM_BUILD}")
if(VORNA_SOURCE_FROM_BUILD AND NOT IS_ABSOLUTE "${VORNA_SOURCE_FROM_BUILD}")
  add_compile_options("-fmacro-prefix-map=${VORNA_SOURCE_FROM_BUILD}/=")
endif()

# Warnings for our own targets only; third-party code is included as system headers.
add_library(vorna_warnings INTERFACE)
target_compile_options(vorna_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wnon-virtual-dtor -Wno-missing-field-initializers)

# Every program links the whole engine statically, debug information included; compressed, the two dozen
# test and tool programs of a debug build take a fraction of the disk. Debuggers, the sanitizers'
# symbolizer and the crash reporter's libdw read compressed sections.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

if(VORNA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VORNA_TSAN)
  if(VORNA_SANITIZE)
    message(FATAL_ERROR "VORNA_TSAN and VORNA_SANITIZE cannot be combined; use two build folders")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
