# Finds MuJoCo from the mujoco wheel that scripts/setup.sh installs into ${VORNA_DEPS_DIR}/venv.
# The wheel is the only packaged build of the C library for Debian 12; its C API is what we use,
# never the Python module.
#
# Provides:
#   MuJoCo::MuJoCo      imported shared library (libmujoco.so.X.Y.Z plus include/)
#   MuJoCo_FOUND, MuJoCo_VERSION, MuJoCo_INCLUDE_DIR, MuJoCo_LIBRARY
#   MUJOCO_PLUGIN_DIR   folder of the first-party plugin libraries (SDF, elasticity, sensor,
#                       actuator) that the engine loads at run time with mj_loadAllPluginLibraries
#
# Set MuJoCo_ROOT to the wheel's "mujoco" package folder to use another copy.

if(NOT MuJoCo_ROOT)
  file(GLOB _mujoco_candidates LIST_DIRECTORIES true
    "${VORNA_DEPS_DIR}/venv/lib/python3*/site-packages/mujoco")
  # Newest Python folder first should setup.sh ever leave two behind.
  list(SORT _mujoco_candidates COMPARE NATURAL ORDER DESCENDING)
  set(_mujoco_root "")
  if(_mujoco_candidates)
    list(GET _mujoco_candidates 0 _mujoco_root)
  endif()
  unset(_mujoco_candidates)
else()
  set(_mujoco_root "${MuJoCo_ROOT}")
endif()

find_path(MuJoCo_INCLUDE_DIR NAMES mujoco/mujoco.h
  HINTS "${_mujoco_root}/include" NO_DEFAULT_PATH)

# The wheel ships only the fully versioned file (libmujoco.so.3.7.0, which is also its SONAME) and no
# libmujoco.so link, so find_library's usual names would miss it. A cached path that a new pin
# removed is looked up again.
if(MuJoCo_LIBRARY AND NOT EXISTS "${MuJoCo_LIBRARY}")
  unset(MuJoCo_LIBRARY CACHE)
endif()
if(NOT MuJoCo_LIBRARY AND _mujoco_root)
  file(GLOB _mujoco_libs "${_mujoco_root}/libmujoco.so.*")
  list(SORT _mujoco_libs COMPARE NATURAL ORDER DESCENDING)
  if(_mujoco_libs)
    list(GET _mujoco_libs 0 _mujoco_lib)
    set(MuJoCo_LIBRARY "${_mujoco_lib}" CACHE FILEPATH "MuJoCo shared library" FORCE)
  endif()
  unset(_mujoco_libs)
  unset(_mujoco_lib)
endif()

if(MuJoCo_INCLUDE_DIR AND EXISTS "${MuJoCo_INCLUDE_DIR}/mujoco/mujoco.h")
  file(STRINGS "${MuJoCo_INCLUDE_DIR}/mujoco/mujoco.h" _mujoco_version_line
    REGEX "^#define mjVERSION_HEADER [0-9]+")
  string(REGEX REPLACE "^#define mjVERSION_HEADER ([0-9]+).*" "\\1" _mujoco_version_num
    "${_mujoco_version_line}")
  # mjVERSION_HEADER is major*1000000 + minor*1000 + patch.
  math(EXPR _mujoco_major "${_mujoco_version_num} / 1000000")
  math(EXPR _mujoco_minor "(${_mujoco_version_num} / 1000) % 1000")
  math(EXPR _mujoco_patch "${_mujoco_version_num} % 1000")
  set(MuJoCo_VERSION "${_mujoco_major}.${_mujoco_minor}.${_mujoco_patch}")
  unset(_mujoco_version_line)
  unset(_mujoco_version_num)
  unset(_mujoco_major)
  unset(_mujoco_minor)
  unset(_mujoco_patch)
endif()

if(_mujoco_root AND IS_DIRECTORY "${_mujoco_root}/plugin")
  set(MUJOCO_PLUGIN_DIR "${_mujoco_root}/plugin" CACHE PATH "MuJoCo plugin library folder")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MuJoCo
  REQUIRED_VARS MuJoCo_LIBRARY MuJoCo_INCLUDE_DIR MUJOCO_PLUGIN_DIR
  VERSION_VAR MuJoCo_VERSION)

if(MuJoCo_FOUND AND NOT TARGET MuJoCo::MuJoCo)
  add_library(MuJoCo::MuJoCo SHARED IMPORTED)
  get_filename_component(_mujoco_soname "${MuJoCo_LIBRARY}" NAME)
  # A full-path shared library outside the build tree puts its folder into the build RPATH, so
  # programs run from build/ without LD_LIBRARY_PATH; INSTALL_RPATH of installed programs must
  # name the same folder (CMAKE_INSTALL_RPATH_USE_LINK_PATH does it).
  # Under -fsanitize=address mjsan.h swaps mj_markStack/mj_freeStack for mj__markStack/mj__freeStack
  # wrappers that only an ASan build of MuJoCo exports (and its inline definitions do not even
  # compile with GCC). The wheel is a release build, so its callers must see the plain declarations
  # in mujoco.h: marking mjsan.h as already included does that, and nothing else in the public
  # headers uses it. Set in every build type so sanitized and release builds see the same API.
  set_target_properties(MuJoCo::MuJoCo PROPERTIES
    IMPORTED_LOCATION "${MuJoCo_LIBRARY}"
    IMPORTED_SONAME "${_mujoco_soname}"
    INTERFACE_INCLUDE_DIRECTORIES "${MuJoCo_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS MUJOCO_INCLUDE_MJSAN_H_)
  unset(_mujoco_soname)
endif()

mark_as_advanced(MuJoCo_INCLUDE_DIR MuJoCo_LIBRARY MUJOCO_PLUGIN_DIR)
unset(_mujoco_root)
