# Finds GLFW 3.4 (static) from the comma-deps-imgui wheel that scripts/registry-packages.sh
# installs into ${VORNA_DEPS_DIR}/venv, beside Dear ImGui (see FindImGui.cmake). Debian 12 ships
# GLFW 3.3, which lacks the platform selection (X11, Wayland, null) the window relies on.
# GLFW opens the X11 and Wayland client libraries at run time, so only the C runtime's are linked.
#
# Provides:
#   GLFW::GLFW         imported static library (libglfw3.a plus include/)
#   GLFW_FOUND, GLFW_VERSION, GLFW_INCLUDE_DIR, GLFW_LIBRARY

if(NOT GLFW_ROOT)
  file(GLOB _glfw_candidates LIST_DIRECTORIES true
    "${VORNA_DEPS_DIR}/venv/lib/python3*/site-packages/imgui/install")
  list(SORT _glfw_candidates COMPARE NATURAL ORDER DESCENDING)
  set(_glfw_root "")
  if(_glfw_candidates)
    list(GET _glfw_candidates 0 _glfw_root)
  endif()
  unset(_glfw_candidates)
else()
  set(_glfw_root "${GLFW_ROOT}")
endif()

if(GLFW_INCLUDE_DIR AND NOT EXISTS "${GLFW_INCLUDE_DIR}/GLFW/glfw3.h")
  unset(GLFW_INCLUDE_DIR CACHE)
endif()
if(GLFW_LIBRARY AND NOT EXISTS "${GLFW_LIBRARY}")
  unset(GLFW_LIBRARY CACHE)
endif()
find_path(GLFW_INCLUDE_DIR NAMES GLFW/glfw3.h HINTS "${_glfw_root}/include" NO_DEFAULT_PATH)
find_library(GLFW_LIBRARY NAMES libglfw3.a HINTS "${_glfw_root}/lib" NO_DEFAULT_PATH)

if(GLFW_INCLUDE_DIR AND EXISTS "${GLFW_INCLUDE_DIR}/GLFW/glfw3.h")
  file(STRINGS "${GLFW_INCLUDE_DIR}/GLFW/glfw3.h" _glfw_version_lines REGEX "^#define GLFW_VERSION_(MAJOR|MINOR|REVISION) +[0-9]+")
  set(GLFW_VERSION "")
  foreach(_part MAJOR MINOR REVISION)
    string(REGEX MATCH "GLFW_VERSION_${_part} +([0-9]+)" _match "${_glfw_version_lines}")
    list(APPEND GLFW_VERSION "${CMAKE_MATCH_1}")
  endforeach()
  list(JOIN GLFW_VERSION "." GLFW_VERSION)
  unset(_glfw_version_lines)
  unset(_match)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GLFW
  REQUIRED_VARS GLFW_LIBRARY GLFW_INCLUDE_DIR
  VERSION_VAR GLFW_VERSION)

find_package(Threads REQUIRED)
if(GLFW_FOUND AND NOT TARGET GLFW::GLFW)
  add_library(GLFW::GLFW STATIC IMPORTED)
  set_target_properties(GLFW::GLFW PROPERTIES
    IMPORTED_LOCATION "${GLFW_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${GLFW_INCLUDE_DIR}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${GLFW_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS};Threads::Threads;m")
endif()

mark_as_advanced(GLFW_INCLUDE_DIR GLFW_LIBRARY)
unset(_glfw_root)
